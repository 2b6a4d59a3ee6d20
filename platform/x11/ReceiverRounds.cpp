// Rounds of typed keys and how the receiver answers for them: pings, fetches
// of the key map's rows, an Xt client's rebuild, or time.
#include "platform/x11/ReceiverRounds.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/x11/ClaimRecords.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

namespace {

// Adds the text of keys typed into window to the reports of cause in out
// (the rounds of one window one after another are one report).
void Describe(unsigned long window, const std::vector<KeyEvent>& typed, bool shiftBefore,
              UndeliveredText::Cause cause, std::vector<UndeliveredText>& out) {
  const std::deque<KeyEvent> keys(typed.begin(), typed.end());
  UndeliveredText text = DescribeUndelivered(window, keys, keys.size(), shiftBefore);
  if (text.characters.empty() && text.otherKeys == 0) return;
  text.cause = cause;
  if (!out.empty() && out.back().window == window && out.back().cause == cause) {
    out.back().characters += text.characters;
    out.back().otherKeys += text.otherKeys;
  } else {
    out.push_back(std::move(text));
  }
}

// What a key-map change did to the key pressed as a: whether it gives now
// another keysym than a.reads (in any group of it), none at all (a receiver
// then passes over it, as a key it cannot compose with either), and the
// presses after it that it may now combine with (one after a dead key, two
// after the compose key).
struct Alteration {
  bool altered = false;
  bool silent = false;
  int combines = 0;
};
Alteration KeyAltered(XkbDescPtr now, const ReceiverRounds::KeyAt& a) {
  Alteration out;
  if (a.keycode == 0) return out;  // not typed
  if (now == nullptr || now->map == nullptr || a.keycode < now->min_key_code ||
      a.keycode > now->max_key_code) {
    out.altered = true;
    return out;
  }
  const auto kc = static_cast<KeyCode>(a.keycode);
  const int groups = std::max(1, static_cast<int>(XkbKeyNumGroups(now, kc)));
  for (int group = 0; group < groups; ++group) {
    KeySym sym = NoSymbol;
    unsigned consumed = 0;
    XkbTranslateKeyCode(now, kc, XkbBuildCoreState(a.mods, group), &consumed, &sym);
    if (sym == a.reads) continue;
    out.altered = true;
    out.silent = out.silent || sym == NoSymbol;
    const bool dead = sym >= XK_dead_grave && sym <= 0xfe9f;  // the dead keys' range
    out.combines = std::max(out.combines, sym == XK_Multi_key ? 2 : dead ? 1 : 0);
  }
  return out;
}

// An answer to one of our pings (a ClientMessage on the root window).
Bool IsOurAnswer(Display*, XEvent* e, XPointer arg) {
  const auto& link = *reinterpret_cast<const ReceiverRounds::Link*>(arg);
  return e->type == ClientMessage && e->xclient.window == DefaultRootWindow(link.display) &&
                 e->xclient.message_type == link.protocolsAtom &&
                 static_cast<unsigned long>(e->xclient.data.l[0]) == link.pingAtom &&
                 static_cast<unsigned long>(e->xclient.data.l[3]) == link.owner
             ? True
             : False;
}

// Takes the answers to our pings already in the connection's queue (those
// that came ahead of a reply just read) out of it: the windows, and the
// rounds they answer for.
std::vector<std::pair<unsigned long, SparePool::Round>> QueuedAnswers(
    const ReceiverRounds::Link& link) {
  std::vector<std::pair<unsigned long, SparePool::Round>> out;
  XEvent e;
  while (XCheckIfEvent(link.display, &e, IsOurAnswer,
                       reinterpret_cast<XPointer>(const_cast<ReceiverRounds::Link*>(&link))))
    out.emplace_back(static_cast<unsigned long>(e.xclient.data.l[2]),
                     static_cast<SparePool::Round>(e.xclient.data.l[4]));
  return out;
}

// The key presses of keys.
size_t Presses(const std::vector<KeyEvent>& keys) {
  return static_cast<size_t>(
      std::count_if(keys.begin(), keys.end(), [](const KeyEvent& k) { return k.down; }));
}

// The process a window names as its own (_NET_WM_PID), 0 when it names none.
long WindowPid(Display* display, unsigned long window) {
  XErrorTrap trap(display);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, static_cast<Window>(window),
                         XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_CARDINAL && format == 32 && count == 1)
      pid = static_cast<long>(*reinterpret_cast<const unsigned long*>(data));
    XFree(data);
  }
  return trap.Failed() ? 0 : pid;
}

// Whether process pid has an input-method module loaded that hands keys to
// its framework on a connection of its own (GTK's and Qt's modules of IBus
// and fcitx, GTK's X input method module); nullopt when its maps cannot be
// read (another host's, or gone).
std::optional<bool> ModuleLoaded(long pid) {
  // Read whole, and only each mapping's file name looked at: a toolkit's
  // process maps hundreds of files, and this is looked at while text is typed.
  const int fd = open(("/proc/" + std::to_string(pid) + "/maps").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string maps;
  char chunk[16384];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
    maps.append(chunk, static_cast<size_t>(n));
  close(fd);
  static constexpr std::string_view kModules[] = {"im-ibus", "im-fcitx", "im-xim"};
  static constexpr std::string_view kPlugins[] = {
      "ibusplatforminputcontext", "fcitx5platforminputcontext", "fcitxplatforminputcontext"};
  std::string_view rest = maps;
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const size_t slash = line.rfind('/');
    if (slash == std::string_view::npos) continue;
    const std::string_view name = line.substr(slash + 1);
    for (std::string_view module : kModules) {
      if (name.starts_with(module)) return true;
    }
    for (std::string_view plugin : kPlugins) {
      if (name.find(plugin) != std::string_view::npos) return true;
    }
  }
  return false;
}

}  // namespace

ReceiverRounds::ReceiverRounds(SparePool& pool, const CoreKeymap& keymap)
    : pool_(pool), keymap_(keymap), reads_(keymap) {}

unsigned long ReceiverRounds::ActiveWindow() {
  return ActiveWindowOf(link_.display, link_.activeAtom);
}

void ReceiverRounds::TypeInto(unsigned long window) {
  typingInto_ = window;
  // A round is read by one window: the keys of another begin a new one.
  if (roundTyped_ && roundWindow_ != typingInto_) EndRound();
}

void ReceiverRounds::Typed() {
  if (!roundTyped_) roundWindow_ = typingInto_;
  roundTyped_ = true;
}

void ReceiverRounds::KeysSent(const std::vector<KeyEvent>& batch, size_t sent,
                              const std::vector<bool>& away, bool shiftBefore,
                              const std::vector<KeyAt>& at, const std::vector<Cut>& cuts) {
  sent = std::min(sent, batch.size());
  int shifts = shiftBefore ? 1 : 0;
  size_t e = 0;
  // The keys of events up to end into keys, and where they went into
  // where (Shift followed from shiftBefore).
  auto take = [&](size_t end, std::vector<KeyEvent>& keys, std::vector<KeyAt>& where) {
    for (; e < std::min(end, sent); ++e) {
      const KeyEvent& k = batch[e];
      if (IsShiftKeysym(k.keysym)) shifts = k.down ? shifts + 1 : std::max(shifts - 1, 0);
      // Its Shift keys stay, wherever they went: they give its letters their case.
      if (e < away.size() && away[e] && !IsShiftKeysym(k.keysym)) continue;
      keys.push_back(k);
      if (at.empty()) continue;
      KeyAt a = e < at.size() ? at[e] : KeyAt{};
      if (a.keycode != 0 && !a.spare && shifts > 0) {
        // A key of the layout's own, read on its Shift level.
        a.mods |= ShiftMask;
        a.reads = keymap_.Sym(a.keycode, 1);
      } else {
        a.reads = k.keysym;
      }
      where.push_back(a);
    }
  };
  for (const Cut& c : cuts) {
    auto p = std::find_if(pending_.rbegin(), pending_.rend(),
                          [&](const Pending& q) { return q.round == c.round; });
    std::vector<KeyEvent> unused;
    std::vector<KeyAt> unusedAt;
    if (p != pending_.rend()) p->shiftBefore = shifts > 0;
    take(c.end, p != pending_.rend() ? p->keys : unused, p != pending_.rend() ? p->at : unusedAt);
  }
  if (!cuts.empty()) twins_.MovedTo(round_);
  if (!roundTyped_) return;
  if (openKeys_.empty()) openShift_ = shifts > 0;
  take(sent, openKeys_, openAt_);
}

void ReceiverRounds::EndOpenRound(bool flush) {
  if (roundTyped_) EndRound(flush);
}

void ReceiverRounds::Answered(unsigned long window, SparePool::Round round) {
  // The window has read everything typed before this round's ping.
  for (Pending& p : pending_) {
    if (p.round <= round && p.pinged == window) p.pinged = ~0ul;
  }
  for (Pending& p : givenUp_) {
    if (p.round <= round && p.pinged == window) p.pinged = ~0ul;
  }
}

ReceiverRounds::Clock::time_point ReceiverRounds::WakeBy(Clock::time_point wake) const {
  for (const Pending& p : pending_) {
    // A window that answers wakes the thread itself; it is checked for being gone now and then.
    if (p.pinged != 0 || reads_.RebuildsTables(p.window)) {
      wake = std::min(wake, std::max(p.sent, lastGoneCheck_) + kGoneCheck);
    } else {
      wake = std::min(wake, p.sent + kUnpingedHold);
    }
    if (p.readBy != Clock::time_point{}) wake = std::min(wake, p.readBy);
  }
  if (!givenUp_.empty()) wake = std::min(wake, lastGoneCheck_ + kGoneCheck);
  // A window that keeps rounds for its module and has none unanswered is
  // asked again once the module has had its time.
  for (const Pending& k : handed_) {
    if (std::none_of(pending_.begin(), pending_.end(),
                     [&](const Pending& p) { return p.window == k.window; }))
      wake = std::min(wake, k.answered + kModuleHandBack);
  }
  return wake;
}

bool ReceiverRounds::TextReadBy(unsigned long window) {
  if (std::any_of(pending_.begin(), pending_.end(),
                  [window](const Pending& p) { return p.window == window; }))
    return false;
  return !reads_.HandBackAwaited(window);
}

bool ReceiverRounds::TwinWaits(unsigned keycode) {
  const SparePool::Round first = twins_.Awaits(keycode);
  if (first == 0) return false;
  if (first == round_) {
    // The first press's round is still open: it is ended after this batch
    // and the receiver asked to answer for it.
    Typed();
    return true;
  }
  if (std::any_of(pending_.begin(), pending_.end(),
                  [&](const Pending& p) { return p.window == typingInto_ && p.round <= first; }))
    return true;
  twins_.Clear();
  return false;
}

void ReceiverRounds::TwinPressed(unsigned keycode, bool answers) {
  if (answers) {
    twins_.Pressed(keycode, round_);
  } else {
    twins_.Clear();
  }
}

void ReceiverRounds::ChangeSent(unsigned first, unsigned count) {
  KeymapChangeMade();
  reads_.ChangeSent(first, count, round_);
}

bool ReceiverRounds::AnswersPings(unsigned long window) {
  auto known = answersPings_.find(window);
  if (known != answersPings_.end()) return known->second;
  bool answers = false;
  {
    XErrorTrap trap(link_.display);
    Atom* protocols = nullptr;
    int n = 0;
    if (XGetWMProtocols(link_.display, static_cast<Window>(window), &protocols, &n) != 0) {
      answers =
          std::find(protocols, protocols + n, static_cast<Atom>(link_.pingAtom)) != protocols + n;
      XFree(protocols);
    }
    if (trap.Failed()) answers = false;
  }
  answersPings_[window] = answers;
  return answers;
}

size_t ReceiverRounds::Room(unsigned long window) {
  if (window == 0 || !AnswersPings(window)) return SIZE_MAX;
  size_t unanswered = 0;
  for (const Pending& p : pending_) {
    if (p.window == window && p.pinged != ~0ul) unanswered += p.presses;
  }
  if (roundTyped_ && roundWindow_ == window) unanswered += Presses(openKeys_);
  return unanswered >= kUnansweredCharacters ? 0 : kUnansweredCharacters - unanswered;
}

bool ReceiverRounds::HandsKeysToModule(unsigned long window) {
  const auto now = Clock::now();
  ModuleLook& look = modules_[window];
  if (look.at != Clock::time_point{} && now - look.at < kKeymapMaxAge) return look.hands;
  look.at = now;
  // The framework is asked first: a few round trips, where the process's
  // maps are hundreds of lines for the kernel to write and for us to read.
  look.hands = FrameworkServes();
  if (!look.hands || look.moduleSeen) return look.hands;
  auto [pid, fresh] = pids_.try_emplace(window, 0);
  if (fresh) pid->second = WindowPid(link_.display, window);
  // A window whose process is not known is taken to have one; a module once
  // loaded is not unloaded.
  look.moduleSeen = pid->second <= 0 || ModuleLoaded(pid->second).value_or(true);
  look.hands = look.moduleSeen;
  return look.hands;
}

bool ReceiverRounds::FrameworkServes() {
  // A module hands keys to a framework only while one runs: IBus and fcitx5
  // serve X input method clients too, and name their servers on the root
  // window (a module loaded by default while none runs passes keys on at
  // once).
  if (ximServersAtom_ == 0) ximServersAtom_ = XInternAtom(link_.display, "XIM_SERVERS", True);
  if (ximServersAtom_ == 0) return false;
  XErrorTrap trap(link_.display);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool serves = false;
  if (XGetWindowProperty(link_.display, DefaultRootWindow(link_.display), ximServersAtom_, 0, 64,
                         False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_ATOM && format == 32) {
      const auto* servers = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count && !serves; ++i)
        serves = XGetSelectionOwner(link_.display, servers[i]) != None;
    }
    XFree(data);
  }
  return serves;
}

void ReceiverRounds::KeepForModule(Pending& p, Clock::time_point now) {
  p.answered = now;
  p.pingSerial = 0;
  handed_.push_back(std::move(p));
}

void ReceiverRounds::HandedBack(unsigned long window, Clock::time_point sent) {
  std::erase_if(handed_, [&](const Pending& k) {
    return k.window == window && k.answered + kModuleHandBack <= sent;
  });
}

void ReceiverRounds::PingForModules(Clock::time_point now) {
  // Not while a round is being typed: its number is in use.
  if (handed_.empty() || roundTyped_) return;
  std::map<unsigned long, Clock::time_point> last;
  for (const Pending& k : handed_) last[k.window] = std::max(last[k.window], k.answered);
  for (const auto& [window, answered] : last) {
    if (now < answered + kModuleHandBack ||
        std::any_of(pending_.begin(), pending_.end(),
                    [window](const Pending& p) { return p.window == window; }))
      continue;
    roundWindow_ = window;
    roundTyped_ = true;
    EndRound();
  }
}

void ReceiverRounds::EndRound(bool flush) {
  Pending p;
  p.round = round_;
  p.sent = Clock::now();
  p.running = stall_.Running(p.sent);
  unsigned long window = roundTyped_ && roundWindow_ != 0 ? roundWindow_
                         : typingInto_ != 0               ? typingInto_
                                                          : ActiveWindow();
  p.window = window;
  p.fetchable = Fetchable(window);
  p.keys.swap(openKeys_);
  p.presses = Presses(p.keys);
  p.at.swap(openAt_);
  p.shiftBefore = openShift_;
  openKeys_.clear();
  openAt_.clear();
  if (window != 0 && AnswersPings(window)) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(window);
    e.xclient.message_type = static_cast<Atom>(link_.protocolsAtom);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(link_.pingAtom);
    e.xclient.data.l[1] = static_cast<long>(round_);
    e.xclient.data.l[2] = static_cast<long>(window);
    // Our own marks, carried back in the answer.
    e.xclient.data.l[3] = static_cast<long>(link_.owner);
    e.xclient.data.l[4] = static_cast<long>(round_);
    SelectPingAnswers(true);
    // A window gone meanwhile cannot be asked: its error is looked at after
    // the next round trip (AcknowledgeByTime), not waited for here.
    p.pinged = window;
    p.pingSerial = KeepErrorOfNext(link_.display);
    XSendEvent(link_.display, static_cast<Window>(window), False, NoEventMask, &e);
  } else if (window != 0 && reads_.watch()) {
    reads_.SendMappingNotify(link_.display, window, round_);
  }
  if (flush) XFlush(link_.display);
  pending_.push_back(std::move(p));
  ++round_;
  roundTyped_ = false;
}

bool ReceiverRounds::Fetchable(unsigned long window) {
  return window != 0 && reads_.watch() != nullptr && !AnswersPings(window);
}

void ReceiverRounds::ReadFetches() {
  const auto now = Clock::now();
  // The key map after the changes seen, read once for them all.
  XkbDescPtr changed = nullptr;
  for (const RecordedReads::Seen& seen : reads_.Take()) {
    switch (seen.kind) {
      case RecordedReads::Seen::Kind::Loaded:
        // A window that answers no ping translates each key it reads with the
        // layout of then: what it has not read of the keys the change
        // altered may not arrive as typed. (Without the map read, all it has
        // not read.)
        if (changed == nullptr)
          changed = XkbGetMap(link_.display, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd);
        for (UndeliveredText& t : TakeUncertain(0, UndeliveredText::Cause::LayoutChanged, changed))
          unread_.push_back(std::move(t));
        break;
      case RecordedReads::Seen::Kind::Fetched:
        for (Pending& p : pending_) {
          if (p.fetchable && p.round < seen.round && p.readBy == Clock::time_point{} &&
              reads_.ClientOf(p.window) == seen.client)
            p.readBy = now + kFetchGrace;
        }
        break;
      case RecordedReads::Seen::Kind::Translated:
        for (Pending& p : pending_) {
          if (p.round <= seen.round && p.window != 0 && reads_.ClientOf(p.window) == seen.client)
            p.translated = true;
        }
        break;
    }
  }
  if (changed != nullptr) XkbFreeKeyboard(changed, 0, True);
}

void ReceiverRounds::NotifyWaitingXtClients() {
  if (!reads_.watch()) return;
  std::set<unsigned long> asked;
  for (const Pending& p : pending_) {
    if (p.translated || p.pinged != 0 || p.window == 0) continue;
    const unsigned long client = reads_.ClientOf(p.window);
    if (asked.count(client) != 0 || !reads_.NeedsNotify(p.window)) continue;
    asked.insert(client);
    reads_.SendMappingNotify(link_.display, p.window, round_ - 1);
    XFlush(link_.display);
  }
}

void ReceiverRounds::SelectPingAnswers(bool on) {
  if (on == rootSelected_) return;
  rootSelected_ = on;
  // Answers to our pings come to the root window (Qt sends them to the
  // root's structure listeners, GTK to its substructure listeners).
  XSelectInput(
      link_.display, DefaultRootWindow(link_.display),
      PropertyChangeMask | (on ? StructureNotifyMask | SubstructureNotifyMask : NoEventMask));
}

bool ReceiverRounds::AwaitingAnswers() const {
  // Rounds typed into a fetching window since the last change are answered
  // only once another change is made: waiting would not free them.
  // Only the window typed into now: another one may have stopped reading.
  return std::any_of(pending_.begin(), pending_.end(), [this](const Pending& p) {
    return p.window == typingInto_ &&
           (!p.fetchable || p.round < reads_.lastChangeRound() || reads_.RebuildsTables(p.window));
  });
}

void ReceiverRounds::AcknowledgeByTime(bool queued) {
  const auto now = Clock::now();
  stall_.Look(now);
  if (pending_.empty()) stall_.Progress(now);
  // The rounds the receiver answers for in this call count as one read.
  bool answered = false;
  // Whether the window last looked at has the input focus (looked up when needed).
  unsigned long lookedAt = ~0ul;
  bool hasFocus = false;
  // Windows that keep rounds unanswered are looked for now and then, each
  // once in a look.
  const bool lookForGone = now - lastGoneCheck_ >= kGoneCheck;
  std::map<unsigned long, bool> gone;
  auto isGone = [&](unsigned long window) {
    auto [it, fresh] = gone.try_emplace(window, false);
    if (fresh) {
      lastGoneCheck_ = now;
      it->second = !WindowExists(link_.display, window);
      // Its answers sent before it went came ahead of that reply.
      if (it->second) {
        for (const auto& [from, round] : QueuedAnswers(link_)) Answered(from, round);
      }
    }
    return it->second;
  };
  std::vector<Pending> lost;
  // Rounds given up on: read once answered, lost with their window.
  for (auto it = givenUp_.begin(); it != givenUp_.end();) {
    bool without = it->pinged != ~0ul && lookForGone && isGone(it->window);
    // An answer to it was still queued.
    if (without && it->pinged == ~0ul) without = false;
    const bool read = it->pinged == ~0ul;
    if (without) lost.push_back(std::move(*it));
    if (read && HandsKeysToModule(it->window)) KeepForModule(*it, now);
    it = read || without ? givenUp_.erase(it) : it + 1;
  }
  // Each window reads its rounds in order; the windows apart from each other.
  for (auto it = pending_.begin(); it != pending_.end();) {
    Pending& p = *it;
    if (p.pingSerial != 0) {
      if (const std::optional<int> error = KeptError(link_.display, p.pingSerial)) {
        p.pingSerial = 0;
        if (*error != 0 && p.pinged != ~0ul) {
          // The window was gone when the ping came: it reads no more.
          p.pinged = 0;
          p.pingFailed = true;
        }
      }
    }
    // A window that answers (a ping, or an Xt client's rebuild) is waited
    // for; one that cannot is given time.
    const bool answers = p.pinged != 0 || reads_.RebuildsTables(p.window);
    bool read = p.pinged == ~0ul || p.translated;
    if (!read && !answers) {
      read = now - p.sent >= kUnpingedHold;
      if (!read && p.readBy != Clock::time_point{}) read = now >= p.readBy;
    }
    // A window closed before it answered reads nothing more.
    bool without = p.pingFailed;
    if (!read && answers && now - p.sent >= kGoneCheck && lookForGone) {
      read = without = isGone(p.window);
      // An answer to it was still queued.
      if (without && p.pinged == ~0ul) without = false;
    }
    const auto waiting = stall_.Waited(p.running);
    if (!read && !answered) {
      const std::string line = stall_.Check(
          p.window, p.running, [&] { return UnreadCharacters(p.window); }, queued, kStallReport);
      if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
    }
    // When the key output is destroyed, a receiver that has stopped reading
    // holds the end up for a while only.
    bool givenUp = false;
    if (!read && !answered && stopSeen_ && waiting >= kStopPatience) read = givenUp = true;
    // A window that answers pings took in the key map of every key typed
    // into it before they were typed (KeymapTakenIn.cpp), and translates them
    // with it whatever changes later: once it has stopped reading and lost
    // the focus, its keycodes go to the window that has the focus.
    if (!read && p.pinged != 0 && now - p.sent >= kStallReport) {
      if (p.window != lookedAt) {
        lookedAt = p.window;
        hasFocus = FocusHolder(link_.display, p.window) == p.window;
      }
      if (!hasFocus) read = givenUp = true;
    }
    if (!read) {
      ++it;
      continue;
    }
    pool_.AcknowledgeOne(p.round);
    if (p.pingSerial != 0) DropKeptError(link_.display, p.pingSerial);
    if (without) {
      lost.push_back(std::move(p));
    } else if (givenUp && p.pinged != 0 && p.pinged != ~0ul && !p.keys.empty()) {
      // It may still read them once it goes on: its answer is awaited still.
      p.pingSerial = 0;
      givenUp_.push_back(std::move(p));
    } else if (p.pinged == ~0ul) {
      // It ran when the ping came: its module has handed back what it had
      // for long enough before. Its answer says only that it read these keys.
      HandedBack(p.window, p.sent);
      if (!p.keys.empty() && HandsKeysToModule(p.window)) KeepForModule(p, now);
    }
    it = pending_.erase(it);
    answered = answered || !givenUp;
  }
  Lose(std::move(lost));
  // Every round before the oldest unread one (or before this one) is read.
  SparePool::Round oldest = round_;
  for (const Pending& p : pending_) oldest = std::min(oldest, p.round);
  pool_.Acknowledge(oldest - 1);
  if (answered) stall_.Progress(now);
  PingForModules(now);
  SelectPingAnswers(
      std::any_of(pending_.begin(), pending_.end(),
                  [](const Pending& p) { return p.pinged != 0 && p.pinged != ~0ul; }) ||
      !givenUp_.empty());
}

void ReceiverRounds::CheckGone(unsigned long window) {
  const auto of = [window](const Pending& p) { return p.window == window && p.pinged != ~0ul; };
  if (window == 0 ||
      (std::none_of(pending_.begin(), pending_.end(), of) &&
       std::none_of(givenUp_.begin(), givenUp_.end(), of) &&
       std::none_of(handed_.begin(), handed_.end(),
                    [window](const Pending& p) { return p.window == window; })) ||
      WindowExists(link_.display, window))
    return;
  // Its answers sent before it went came ahead of that reply.
  for (const auto& [from, round] : QueuedAnswers(link_)) Answered(from, round);
  std::vector<Pending> lost;
  for (auto it = givenUp_.begin(); it != givenUp_.end();) {
    if (!of(*it)) {
      ++it;
      continue;
    }
    lost.push_back(std::move(*it));
    it = givenUp_.erase(it);
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (!of(*it)) {
      ++it;
      continue;
    }
    pool_.AcknowledgeOne(it->round);
    if (it->pingSerial != 0) DropKeptError(link_.display, it->pingSerial);
    lost.push_back(std::move(*it));
    it = pending_.erase(it);
  }
  Lose(std::move(lost), window);
}

void ReceiverRounds::Lose(std::vector<Pending> lost, unsigned long gone) {
  const auto byRound = [](const Pending& a, const Pending& b) { return a.round < b.round; };
  // What the modules of the windows gone may have held came before.
  std::vector<Pending> held;
  for (auto it = handed_.begin(); it != handed_.end();) {
    const unsigned long window = it->window;
    if (window != gone && std::none_of(lost.begin(), lost.end(),
                                       [window](const Pending& p) { return p.window == window; })) {
      ++it;
      continue;
    }
    held.push_back(std::move(*it));
    it = handed_.erase(it);
  }
  std::sort(held.begin(), held.end(), byRound);
  for (const Pending& p : held)
    Describe(p.window, p.keys, p.shiftBefore, UndeliveredText::Cause::WithModule, unread_);
  std::sort(lost.begin(), lost.end(), byRound);
  for (const Pending& p : lost)
    Describe(p.window, p.keys, p.shiftBefore, UndeliveredText::Cause::Unread, unread_);
}

std::vector<UndeliveredText> ReceiverRounds::TakeUncertain(unsigned long window,
                                                           UndeliveredText::Cause cause,
                                                           XkbDescPtr now) {
  std::vector<Pending*> rounds;
  for (auto* list : {&givenUp_, &pending_}) {
    for (Pending& p : *list) {
      const bool unsure = window != 0 ? p.window == window && p.pinged != ~0ul && !p.translated
                                      : p.pinged == 0 && !p.pingFailed && !p.translated;
      if (unsure && !p.keys.empty()) rounds.push_back(&p);
    }
  }
  std::sort(rounds.begin(), rounds.end(),
            [](const Pending* a, const Pending* b) { return a->round < b->round; });
  // The open round's keys were sent after every round's, to its window.
  Pending open;
  const bool withOpen = roundTyped_ && !openKeys_.empty() &&
                        (window != 0 ? roundWindow_ == window : !AnswersPings(roundWindow_));
  if (withOpen) {
    open.window = roundWindow_;
    open.keys.swap(openKeys_);
    open.at.swap(openAt_);
    open.shiftBefore = openShift_;
    rounds.push_back(&open);
  }
  std::vector<UndeliveredText> out;
  // Per window: the presses still to come that a key which now composes
  // may combine with.
  std::map<unsigned long, int> composing;
  for (Pending* p : rounds) {
    if (now == nullptr) {
      Describe(p->window, p->keys, p->shiftBefore, cause, out);
      p->keys.clear();
      p->presses = 0;
      p->at.clear();
      continue;
    }
    // The altered presses are told (with the Shift keys, for their case);
    // the rest stay in the round.
    std::vector<KeyEvent> told, kept;
    std::vector<KeyAt> keptAt;
    int& combines = composing[p->window];
    for (size_t i = 0; i < p->keys.size(); ++i) {
      const KeyEvent& k = p->keys[i];
      const KeyAt a = i < p->at.size() ? p->at[i] : KeyAt{};
      const bool shift = IsShiftKeysym(k.keysym);
      bool altered = false;
      if (k.down && !shift) {
        const Alteration change = KeyAltered(now, a);
        altered = change.altered || combines > 0 || i >= p->at.size();
        // A key that gives nothing leaves a composition where it was.
        if (a.keycode != 0 && !change.silent) combines = std::max(combines - 1, 0);
        combines = std::max(combines, change.combines);
      }
      if (shift || altered) told.push_back(k);
      if (!altered) {
        kept.push_back(k);
        keptAt.push_back(a);
      }
    }
    Describe(p->window, told, p->shiftBefore, cause, out);
    p->keys.swap(kept);
    p->presses = Presses(p->keys);
    p->at.swap(keptAt);
  }
  if (withOpen) {
    openKeys_.swap(open.keys);
    openAt_.swap(open.at);
  }
  return out;
}

std::vector<UndeliveredText> ReceiverRounds::TakeUnread() {
  std::vector<UndeliveredText> out;
  out.swap(unread_);
  return out;
}

size_t ReceiverRounds::UnreadCharacters(unsigned long window) const {
  size_t n = 0;
  for (const Pending& p : pending_) {
    if (p.window != window || p.pinged == ~0ul) continue;
    const std::deque<KeyEvent> keys(p.keys.begin(), p.keys.end());
    n += DescribeUndelivered(window, keys, keys.size(), p.shiftBefore).characters.size();
  }
  return n;
}

}  // namespace korvane
