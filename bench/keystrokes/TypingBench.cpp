// Typing a 1,000-character Chinese text (613 distinct characters) into the
// three receiving programs, as a user's desktop would see it:
//  - ms per character and characters per second, exact every run (a run that
//    does not arrive exactly is an error), also under 8 busy loops;
//  - key-map changes made, the map notices a client of the core keyboard
//    gets for them (one each), and the window manager's CPU time during the
//    typing and after it, until it has been idle for a second;
//  - `xdotool type` into the same receiver at the smallest delay at which it
//    arrives exactly (searched on a 200-character prefix, whose rate is
//    reported), then the whole text at that delay (exact or not);
//  - the time the window's thread spends in TypeText for 200 new characters
//    (the typing itself runs on the key output's own thread);
//  - against the XTest ceiling, measured in the same run on the same
//    receiver: 1,000 taps of keys the keyboard has (a to z in turn, one
//    character each, as the text has 1,000), sent as plain XTest events on a
//    connection of their own, written out every 32 taps, timed until the
//    receiver shows them all: the fastest the server and the receiver take
//    that many keys. of_ceiling is the typing's rate over that one;
//    cjk_ceiling the same with Chinese characters mapped once on spare
//    keycodes (a receiver draws those slower than letters), of_cjk_ceiling
//    the typing's rate over it;
//  - the CPU time of the threads the key output started (its typing
//    thread), from the start of the text until the receiver shows it
//    (typist_cpu_ms), and of the X server and the receiver over the same
//    time (server_cpu_ms, receiver_cpu_ms) and over each XTest ceiling's
//    taps (ceiling_..., cjk_ceiling_server_cpu_ms and _receiver_cpu_ms);
//  - the typing program's round trips (the reply waits of its connections,
//    by the Xlib call that waited: rt_<call>, those inside a server grab
//    rtg_<call>), its server grabs, and how long the server was grabbed:
//    from the moment a grab was written out to the moment its release was
//    (a grab written out together with its release counts no time); on
//    stderr, each call's round trips with the time spent waiting for their
//    replies (all of them, reply_wait_ms).
// Budgets: at most one key-map change per 18 characters on every receiver;
// window manager CPU at most 3 s for the whole text, during and after
// together; xterm at least 300 characters a second idle and 150 under load,
// Qt and GTK no slower than xterm's targets either, and at least twice
// xdotool's exact rate; the window's thread free again within 50 ms.
// Run: scripts/with-display.sh build/bench/keystrokes/typing_bench
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string_view>
#include <thread>

#include "platform/FakeWindowHost.h"
#include "platform/Gbk.h"
#include "platform/Launcher.h"
#include "platform/x11/KeyEvents.h"
#include "platform/x11/XTestKeyOutput.h"
#include "bench/keystrokes/XRoundTrips.h"
#include <X11/extensions/XTest.h>
#include "quenda3/frame/MainFrame.h"
#include "tests/support/e2e/TypingText.h"
#include "tests/support/e2e/X11Session.h"

namespace {

using namespace korvane;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string& Text1000() {
  static const std::string text = e2e::ChineseText(1000, 613);
  return text;
}

// A process named one of names (its comm) that has an entry of its file
// ("environ" or "cmdline", NUL-separated) equal to entry; -1 when none.
pid_t ProcessWith(std::initializer_list<std::string_view> names, const std::string& file,
                  const std::string& entry) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  pid_t found = -1;
  while (dirent* dirEntry = readdir(proc)) {
    const pid_t pid = std::atoi(dirEntry->d_name);
    if (pid <= 0) continue;
    const std::string dir = std::string("/proc/") + dirEntry->d_name;
    std::string comm;
    std::getline(std::ifstream(dir + "/comm"), comm);
    if (std::find(names.begin(), names.end(), comm) == names.end()) continue;
    std::istringstream entries(e2e::ReadFile(dir + "/" + file));
    std::string each;
    while (std::getline(entries, each, '\0')) {
      if (each == entry) found = pid;
    }
  }
  closedir(proc);
  return found;
}

// The window manager's process: openbox on our display.
pid_t WindowManagerPid() {
  const char* display = std::getenv("DISPLAY");
  return ProcessWith({"openbox"}, "environ", std::string("DISPLAY=") + (display ? display : ""));
}

// The X server's process: the Xvfb (or Xorg) serving our display.
pid_t ServerPid() {
  const char* display = std::getenv("DISPLAY");
  return display == nullptr ? -1 : ProcessWith({"Xvfb", "Xorg"}, "cmdline", display);
}

double CpuSeconds(pid_t pid) {
  if (pid <= 0) return 0;
  std::string stat = e2e::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The threads of a process (this one's by default).
std::vector<std::string> Threads(const std::string& process = "self") {
  std::vector<std::string> tids;
  DIR* tasks = opendir(("/proc/" + process + "/task").c_str());
  if (tasks == nullptr) return tids;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') tids.emplace_back(entry->d_name);
  }
  closedir(tasks);
  std::sort(tids.begin(), tids.end());
  return tids;
}

// The CPU time of the threads named, in ms (the scheduler's count, in ns:
// the typing thread's few ms a run are below the tick of /proc's stat).
double ThreadsCpuMs(const std::vector<std::string>& tids, const std::string& process = "self") {
  double ns = 0;
  for (const std::string& tid : tids) {
    std::istringstream stat(e2e::ReadFile("/proc/" + process + "/task/" + tid + "/schedstat"));
    double onCpu = 0;
    if (stat >> onCpu) ns += onCpu;
  }
  return ns / 1e6;
}

// The CPU time of every thread of a process, in ms (0 for none).
double ProcessCpuMs(pid_t pid) {
  if (pid <= 0) return 0;
  const std::string process = std::to_string(pid);
  return ThreadsCpuMs(Threads(process), process);
}

// The CPU time of the X server and of the receiver, summed over runs.
struct PeerCpu {
  double serverMs = 0, receiverMs = 0;
};

// Adds their CPU time from its making to its end to sum.
class PeerCpuSpan {
 public:
  PeerCpuSpan(pid_t server, pid_t receiver, PeerCpu& sum)
      : server_(server), receiver_(receiver), sum_(sum),
        server0_(ProcessCpuMs(server)), receiver0_(ProcessCpuMs(receiver)) {}
  ~PeerCpuSpan() {
    sum_.serverMs += ProcessCpuMs(server_) - server0_;
    sum_.receiverMs += ProcessCpuMs(receiver_) - receiver0_;
  }
  PeerCpuSpan(const PeerCpuSpan&) = delete;
  PeerCpuSpan& operator=(const PeerCpuSpan&) = delete;

 private:
  pid_t server_, receiver_;
  PeerCpu& sum_;
  double server0_, receiver0_;
};

// After the typing: until the window manager has been idle for a second (at
// most the limit given); its CPU time then.
double WaitForIdleWindowManager(pid_t wm, double cpu, std::chrono::seconds limit = 60s) {
  double last = cpu;
  for (int quiet = 0, i = 0; quiet < 2 && i < 2 * limit.count(); ++i) {
    std::this_thread::sleep_for(500ms);
    const double now = CpuSeconds(wm);
    quiet = now - last < 0.02 ? quiet + 1 : 0;
    last = now;
  }
  return last;
}

bool NeedDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") != nullptr) return true;
  state.SkipWithError("no X display: run under scripts/with-display.sh");
  return false;
}

void TypeUtf8(XTestKeyOutput& keys, const std::string& utf8) {
  for (char16_t u : Cp936ToUtf16(Utf8ToCp936(utf8))) {
    keys.Send({{0, u, kKeyEventUnicode}});
    keys.Send({{0, u, kKeyEventUnicode | kKeyEventKeyUp}});
  }
}

// Clears the receiver's text (Ctrl+A, BackSpace; in the terminal Ctrl+U) and
// waits until it is empty.
bool ClearReceiver(e2e::X11Session& x, e2e::Receiver& receiver, e2e::ReceiverKind kind) {
  const bool terminal = kind == e2e::ReceiverKind::Xterm;
  for (int attempt = 0; attempt < 5 && !receiver.Text().empty(); ++attempt) {
    x.Key(XK_Control_L, true);
    x.TapKeysym(terminal ? XK_u : XK_a);
    x.Key(XK_Control_L, false);
    if (!terminal) x.TapKeysym(XK_BackSpace);
    e2e::WaitUntil([&] { return receiver.Text().empty(); }, 3s);
  }
  return receiver.Text().empty();
}

// Types n letters a to z in turn as plain XTest taps, written out every 32
// taps, and waits until the receiver shows them; the seconds it took (0 when
// they did not arrive exactly). The CPU time of the server and the receiver
// over the taps is added to cpu.
double XTestCeiling(e2e::X11Session& x, e2e::Receiver& receiver, e2e::ReceiverKind kind, int n,
                    pid_t server, PeerCpu& cpu) {
  if (!ClearReceiver(x, receiver, kind)) return 0;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  KeyCode codes[26];
  std::string expect;
  for (int i = 0; i < 26; ++i) codes[i] = XKeysymToKeycode(display, XK_a + i);
  for (int i = 0; i < n; ++i) expect.push_back(static_cast<char>('a' + i % 26));
  XSync(display, False);
  const auto start = Clock::now();
  bool exact = false;
  {
    const PeerCpuSpan span(server, receiver.pid(), cpu);
    for (int i = 0; i < n; ++i) {
      XTestFakeKeyEvent(display, codes[i % 26], True, CurrentTime);
      XTestFakeKeyEvent(display, codes[i % 26], False, CurrentTime);
      if (i % 32 == 31) XFlush(display);
    }
    XFlush(display);
    exact = receiver.WaitForText(expect, 120s);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  XCloseDisplay(display);
  return exact ? seconds : 0;
}

// The same for n taps of Chinese characters: the text's first distinct
// characters (26, or as many as there are keycodes with no symbols; at
// least 8), each mapped once on such a keycode before the taps and taken in
// by the receiver (a tap of each is shown first). What the receiver itself
// takes to show that many of the text's characters, with no key-map change
// among them; 0 when they did not arrive exactly. The CPU time of the
// server and the receiver over the timed taps is added to cpu.
double XTestCjkCeiling(e2e::X11Session& x, e2e::Receiver& receiver, e2e::ReceiverKind kind, int n,
                       pid_t server, PeerCpu& cpu) {
  if (!ClearReceiver(x, receiver, kind)) return 0;
  std::u16string chars;
  for (char16_t c : Cp936ToUtf16(Utf8ToCp936(Text1000()))) {
    if (chars.size() < 26 && c >= 0x100 && chars.find(c) == std::u16string::npos) chars += c;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  int lo = 0, hi = 0, per = 0;
  XDisplayKeycodes(display, &lo, &hi);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(lo), hi - lo + 1, &per);
  std::vector<KeyCode> codes;
  for (int kc = hi; kc >= lo && codes.size() < chars.size(); --kc) {
    bool empty = true;
    for (int l = 0; l < per; ++l) empty = empty && map[(kc - lo) * per + l] == NoSymbol;
    if (empty) codes.push_back(static_cast<KeyCode>(kc));
  }
  XFree(map);
  chars.resize(std::min(chars.size(), codes.size()));
  if (chars.size() < 8) {
    XCloseDisplay(display);
    return 0;
  }
  std::vector<std::string> shown;  // each character as the receiver shows it
  for (size_t i = 0; i < chars.size(); ++i) {
    KeySym sym = KeysymOfChar(chars[i]);
    XChangeKeyboardMapping(display, codes[i], 1, &sym, 1);
    shown.push_back(Cp936ToUtf8(Utf16ToCp936(chars.substr(i, 1))));
  }
  XSync(display, False);
  auto tap = [&](int count, std::string* expect) {
    for (int i = 0; i < count; ++i) {
      XTestFakeKeyEvent(display, codes[i % chars.size()], True, CurrentTime);
      XTestFakeKeyEvent(display, codes[i % chars.size()], False, CurrentTime);
      *expect += shown[i % chars.size()];
      if (i % 32 == 31) XFlush(display);
    }
    XFlush(display);
  };
  std::string warm;
  tap(static_cast<int>(chars.size()), &warm);
  double seconds = 0;
  const bool warmed = receiver.WaitForText(warm, 60s);
  if (warmed && ClearReceiver(x, receiver, kind)) {
    std::string expect;
    XSync(display, False);
    const auto start = Clock::now();
    bool exact = false;
    {
      const PeerCpuSpan span(server, receiver.pid(), cpu);
      tap(n, &expect);
      exact = receiver.WaitForText(expect, 120s);
    }
    seconds = exact ? std::chrono::duration<double>(Clock::now() - start).count() : 0;
  }
  for (KeyCode kc : codes) {
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display, kc, 1, &none, 1);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return seconds;
}

// args: receiver kind, busy loops.
void BM_TypeChineseText(benchmark::State& state) {
  if (!NeedDisplay(state)) return;
  const auto kind = static_cast<e2e::ReceiverKind>(state.range(0));
  const int loops = static_cast<int>(state.range(1));
  e2e::X11Session x;
  const pid_t wm = WindowManagerPid();
  const std::string& text = Text1000();
  const pid_t server = ServerPid();
  double changes = 0, wmDuring = 0, wmAfter = 0, notifies = 0, typistCpu = 0;
  PeerCpu typingPeers, ceilingPeers, cjkCeilingPeers;
  int runs = 0;
  std::vector<double> times, ceilings, cjkCeilings;
  bench::RoundTripCounts trips;
  for (auto _ : state) {
    state.PauseTiming();
    bench::ForgetConnections();
    e2e::Receiver receiver(x, "korvane-bench", kind);
    if (receiver.window() == 0) {
      state.SkipWithError("the receiving program did not start");
      return;
    }
    auto load = std::make_unique<e2e::BusyLoops>(loops);
    e2e::KeyMapNotices counter;
    bench::StartCapturing();
    const std::vector<std::string> threadsBefore = Threads();
    XTestKeyOutput keys;
    // The key output's own threads (the typing thread): those it started.
    std::vector<std::string> typist;
    std::ranges::set_difference(Threads(), threadsBefore, std::back_inserter(typist));
    bench::StopCapturing();
    bench::TakeRoundTrips();
    const double wm0 = CpuSeconds(wm);
    const double typist0 = ThreadsCpuMs(typist);
    state.ResumeTiming();
    const auto start = Clock::now();
    bool exact = false;
    {
      const PeerCpuSpan cpu(server, receiver.pid(), typingPeers);
      TypeUtf8(keys, text);
      exact = receiver.WaitForText(text, 300s);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    times.push_back(seconds);
    state.PauseTiming();
    typistCpu += ThreadsCpuMs(typist) - typist0;
    trips.Add(bench::TakeRoundTrips());
    const double wm1 = CpuSeconds(wm);
    load.reset();
    const double last = WaitForIdleWindowManager(wm, wm1);
    wmDuring += wm1 - wm0;
    wmAfter += last - wm1;
    changes += keys.KeymapChanges();
    notifies += counter.Count();
    ++runs;
    if (exact) {
      auto ceilingLoad = std::make_unique<e2e::BusyLoops>(loops);
      ceilings.push_back(XTestCeiling(x, receiver, kind, 1000, server, ceilingPeers));
      cjkCeilings.push_back(XTestCjkCeiling(x, receiver, kind, 1000, server, cjkCeilingPeers));
    }
    state.ResumeTiming();
    if (!exact) {
      state.SkipWithError("the text did not arrive exactly");
      return;
    }
  }
  std::sort(times.begin(), times.end());
  std::sort(ceilings.begin(), ceilings.end());
  const double median = times.empty() ? 0 : times[times.size() / 2];
  const double ceiling = ceilings.empty() ? 0 : ceilings[ceilings.size() / 2];
  const double ceilingRate = ceiling > 0 ? 1000.0 / ceiling : 0;
  state.counters["ceiling_chars_per_s"] = ceilingRate;
  std::sort(cjkCeilings.begin(), cjkCeilings.end());
  const double cjk = cjkCeilings.empty() ? 0 : cjkCeilings[cjkCeilings.size() / 2];
  state.counters["cjk_ceiling_chars_per_s"] = cjk > 0 ? 1000.0 / cjk : 0;
  state.counters["of_cjk_ceiling"] = cjk > 0 && median > 0 ? cjk / median : 0;
  state.counters["of_ceiling"] = ceilingRate > 0 && median > 0 ? 1000.0 / median / ceilingRate : 0;
  state.counters["grabs"] = static_cast<double>(trips.grabs) / runs;
  state.counters["grabbed_ms"] = 1000 * trips.grabbedSeconds / runs;
  state.counters["reply_wait_ms"] = 1000 * trips.WaitSeconds() / runs;
  state.counters["round_trips"] = static_cast<double>(trips.Total(false)) / runs;
  state.counters["round_trips_in_grabs"] = static_cast<double>(trips.Total(true)) / runs;
  // Each call's round trips per run (the rt_ and rtg_ counters), and on
  // stderr with the milliseconds spent waiting for their replies.
  const auto perRun = [&](const std::map<std::string, bench::ReplyWaits>& calls,
                          const std::string& counter) {
    std::string line;
    for (const auto& [name, waits] : calls) {
      state.counters[counter + name] = static_cast<double>(waits.count) / runs;
      char ms[32];
      std::snprintf(ms, sizeof ms, "%.1f", 1000 * waits.seconds / runs);
      line += " " + name + "=" + std::to_string(waits.count / runs) + " (" + ms + " ms)";
    }
    return line;
  };
  const std::string all = perRun(trips.all, "rt_"), inGrab = perRun(trips.inGrab, "rtg_");
  std::fprintf(stderr, "%s, %d busy: round trips per run:%s; inside grabs:%s\n",
               e2e::ReceiverKindName(kind), loops, all.c_str(), inGrab.c_str());
  state.counters["ms_per_char"] = median;  // seconds per 1,000 characters
  state.counters["chars_per_s"] = median > 0 ? 1000.0 / median : 0;
  state.counters["keymap_changes"] = changes / runs;
  state.counters["mapping_notifies"] = notifies / runs;
  state.counters["wm_cpu_during_s"] = wmDuring / runs;
  state.counters["wm_cpu_after_s"] = wmAfter / runs;
  // The budget's figure: during and after together, per 1,000 characters.
  state.counters["wm_cpu_s"] = (wmDuring + wmAfter) / runs;
  state.counters["typist_cpu_ms"] = typistCpu / runs;
  state.counters["server_cpu_ms"] = typingPeers.serverMs / runs;
  state.counters["receiver_cpu_ms"] = typingPeers.receiverMs / runs;
  state.counters["ceiling_server_cpu_ms"] = ceilingPeers.serverMs / runs;
  state.counters["ceiling_receiver_cpu_ms"] = ceilingPeers.receiverMs / runs;
  state.counters["cjk_ceiling_server_cpu_ms"] = cjkCeilingPeers.serverMs / runs;
  state.counters["cjk_ceiling_receiver_cpu_ms"] = cjkCeilingPeers.receiverMs / runs;
}

// xdotool type at the smallest exact delay, args: receiver kind.
void BM_XdotoolType(benchmark::State& state) {
  if (!NeedDisplay(state)) return;
  const auto kind = static_cast<e2e::ReceiverKind>(state.range(0));
  e2e::X11Session x;
  const std::string& text = Text1000();
  const std::string prefix = text.substr(0, 600);  // 200 characters
  double seconds = 0;
  auto typeWith = [&](e2e::Receiver& receiver, const std::string& what, int delay) {
    ClearReceiver(x, receiver, kind);
    const auto start = Clock::now();
    e2e::Process xdotool("/usr/bin/xdotool", {"type", "--delay", std::to_string(delay), what});
    while (xdotool.Running()) std::this_thread::sleep_for(10ms);
    const bool exact = receiver.WaitForText(what, 2s);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return exact;
  };
  const pid_t wm = WindowManagerPid();
  int delay = -1;
  double prefixSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    e2e::Receiver receiver(x, "korvane-xdotool", kind);
    if (receiver.window() == 0) {
      state.SkipWithError("the receiving program did not start");
      return;
    }
    if (delay < 0) {
      for (int d : {1, 2, 5, 10, 20, 30, 50, 80, 120, 200}) {
        if (typeWith(receiver, prefix, d)) {
          prefixSeconds = seconds;
          delay = d;
          break;
        }
      }
      if (delay < 0) {
        state.SkipWithError("xdotool type never arrived exactly");
        return;
      }
    }
    ClearReceiver(x, receiver, kind);
    const double wm0 = WaitForIdleWindowManager(wm, CpuSeconds(wm));
    state.ResumeTiming();
    const auto start = Clock::now();
    e2e::Process xdotool("/usr/bin/xdotool", {"type", "--delay", std::to_string(delay), text});
    while (xdotool.Running()) std::this_thread::sleep_for(10ms);
    const bool exact = receiver.WaitForText(text, 5s);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    // The window manager works through xdotool's key-map changes long after
    // it ends; the next receiver's window waits for it.
    const double wm1 = CpuSeconds(wm);
    state.counters["wm_cpu_during_s"] = wm1 - wm0;
    state.counters["wm_cpu_after_s"] = WaitForIdleWindowManager(wm, wm1, 600s) - wm1;
    state.ResumeTiming();
    state.counters["whole_text_exact"] = exact ? 1 : 0;
  }
  // The rate of the exact 200-character run: the whole text at that delay
  // is exact only where whole_text_exact says so.
  state.counters["delay_ms"] = delay;
  state.counters["chars_per_s"] = prefixSeconds > 0 ? 200.0 / prefixSeconds : 0;
}

// The window's thread in TypeText of 200 characters it has not typed before.
void BM_WindowThreadInTypeText(benchmark::State& state) {
  if (!NeedDisplay(state)) return;
  XTestKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMainFrame frame{keys, host, launcher};
  e2e::X11Session x;
  e2e::Receiver receiver(x, "korvane-window-thread");
  uint32_t seed = 100;
  double worstMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string gbk = Utf8ToCp936(e2e::ChineseText(200, 200, ++seed));
    state.ResumeTiming();
    const auto start = Clock::now();
    frame.TypeText(gbk);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.PauseTiming();
    worstMs = std::max(worstMs, ms);
    keys.WaitTyped();
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worstMs;
}

void Receivers(benchmark::internal::Benchmark* b, bool withLoad) {
  for (int kind = 0; kind < 3; ++kind) {
    b->Args({kind, 0});
    if (withLoad) b->Args({kind, 8});
  }
}

BENCHMARK(BM_TypeChineseText)
    ->Apply([](benchmark::internal::Benchmark* b) { Receivers(b, true); })
    ->ArgNames({"receiver", "busy"})
    ->Iterations(3)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XdotoolType)
    ->DenseRange(0, 2)
    ->ArgName("receiver")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowThreadInTypeText)->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("KORVANE_BINARY_DIR", KORVANE_BUILD_DIR, 0);
  setenv("KORVANE_SOURCE_DIR", KORVANE_SOURCE_ROOT, 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
