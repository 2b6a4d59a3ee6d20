/*
 * Turns queued key events into key steps, in stages that share only what the caller passes in. A
 * run is cut off the queue, virtual-key presses get their final keysyms, keysyms without a key are
 * listed for mapping, and the run becomes presses and releases. ResolveVirtualKeys rewrites the
 * events in place and must come first, since the later stages look up keysym and not vk. StepsAway
 * looks back at the sending, by request serials.
 */
#include "platform/x11/BatchPlan.h"

#include <algorithm>
#include <iterator>

#include "platform/UsLayout.h"

namespace korvane {

namespace {

constexpr unsigned long kXkShiftL = 0xFFE1;
constexpr unsigned long kXkShiftR = 0xFFE2;

}  // namespace

size_t BatchRun(const std::vector<KeyEvent>& ahead) {
  if (ahead.empty()) return 0;
  const auto other = std::find_if(ahead.begin(), ahead.end(), [&](const KeyEvent& e) {
    return e.text != ahead.front().text || e.target != ahead.front().target;
  });
  return static_cast<size_t>(other - ahead.begin());
}

void ResolveVirtualKeys(std::vector<KeyEvent>& ahead,
                        const std::function<bool(unsigned long)>& sameKey,
                        const std::map<uint16_t, unsigned long>& pressed, KeyModifiers held) {
  // A copy, so that presses within ahead join those typed before while the caller's map stays as
  // it was.
  std::map<uint16_t, unsigned long> down = pressed;
  for (KeyEvent& e : ahead) {
    if (e.vk == 0 || e.keysym <= 0x20 || e.keysym >= 0x7F) continue;
    if (!e.down) {
      // The release takes the keysym its press became, even if Shift or Caps Lock has changed in
      // between; without a known press it keeps its own.
      if (auto it = down.find(e.vk); it != down.end()) {
        e.keysym = it->second;
        down.erase(it);
      }
      continue;
    }
    if (!sameKey(e.keysym)) {
      const auto base = static_cast<char16_t>(e.keysym);
      // For a letter with both Shift and Caps Lock on, true != true gives false, so the unshifted
      // character is asked for.
      bool shift = e.textShift || held.userShift;
      // A letter's key takes Caps Lock as Shift, and Shift with it back.
      if (base >= u'a' && base <= u'z') shift = shift != held.capsLock;
      if (const char16_t c = UsLayoutCharOnKeyOf(base, shift); c != 0) e.keysym = c;
    }
    down[e.vk] = e.keysym;
  }
}

unsigned LevelsFor(unsigned long keysym, unsigned levels) {
  // 0xFF0D has page 0xFF00 and gets bit 0 alone, the level without Shift; 0x1000416 has page
  // 0x1000400 and may take all the levels offered.
  const unsigned long page = keysym & ~0xFFul;
  return page == 0xFF00 || page == 0xFE00 ? 1u : levels;
}

KeysymsToMap PlanKeysymsToMap(const std::vector<KeyEvent>& ahead, size_t limit,
                              const std::function<bool(unsigned long)>& hasKey, unsigned levels) {
  KeysymsToMap out;
  for (const KeyEvent& e : ahead) {
    if (out.keysyms.size() >= limit) break;
    if (!e.down || hasKey(e.keysym)) continue;
    if (std::find(out.keysyms.begin(), out.keysyms.end(), e.keysym) != out.keysyms.end()) continue;
    out.keysyms.push_back(e.keysym);
    out.levels.push_back(LevelsFor(e.keysym, levels));
  }
  return out;
}

bool ChangeWaits(const std::vector<KeyEvent>& ahead,
                 const std::function<bool(unsigned long)>& mapped, size_t maps, size_t batch) {
  const auto press =
      std::find_if(ahead.begin(), ahead.end(), [](const KeyEvent& e) { return e.down; });
  if (press != ahead.end() && !mapped(press->keysym)) return false;
  // With a batch of 10, 4 new keysyms wait (8 < 10) and 5 do not. An ahead without a press is
  // judged by this count alone.
  return 2 * maps < batch;
}

KeySteps PlanKeySteps(const std::vector<KeyEvent>& ahead,
                      const std::function<KeyPlace(unsigned long)>& find,
                      const std::function<bool(unsigned)>& isSpare, bool poolEmpty, HeldKeys held) {
  KeySteps out;
  for (size_t index = 0; index < ahead.size(); ++index) {
    // The steps made since the event before are that event's.
    if (index > 0) out.eventOf.resize(out.steps.size(), index - 1);
    const KeyEvent& e = ahead[index];
    KeyPlace place = find(e.keysym);
    if (e.down) {
      if (place.keycode == 0) {
        if (!poolEmpty) {
          // This press is not counted in done, which then names the events before it.
          out.blocked = true;
          break;
        }
        // Counted as done although nothing is sent; its release later finds no key either and adds
        // no step.
        out.keyless.push_back(e.keysym);
        ++out.done;
        continue;
      }
      // Pressed again while down: released first.
      if (auto down = held.keycodes.find(e.keysym); down != held.keycodes.end())
        out.steps.push_back({down->second, false, false, 0, {}});
      KeyStep press{place.keycode, true, place.spare, place.level, {}};
      if (place.spare) {
        for (const auto& [keysym, keycode] : held.keycodes) {
          if (keysym == kXkShiftL || keysym == kXkShiftR) press.shifts.push_back(keycode);
        }
      }
      out.steps.push_back(press);
      // HeldKeys holds references, so this updates the caller's maps, and a later batch can
      // release the key at this keycode.
      held.keycodes[e.keysym] = place.keycode;
      if (place.spare) held.levels[e.keysym] = place.level;
    } else if (auto down = held.keycodes.find(e.keysym); down != held.keycodes.end()) {
      // Released where it was pressed, whatever the key map says now.
      KeyStep release{down->second, false, isSpare(down->second), 0, {}};
      if (auto level = held.levels.find(e.keysym); level != held.levels.end()) {
        release.level = level->second;
        held.levels.erase(level);
      }
      held.keycodes.erase(down);
      out.steps.push_back(release);
      // done does not count this release yet, hence the + 1.
      if (held.keycodes.empty()) out.breaks.push_back({out.steps.size(), out.done + 1});
    } else if (!place.spare && place.keycode != 0) {
      // A key of its own pressed before (by the user, or before a restart).
      out.steps.push_back({place.keycode, false, false, 0, {}});
    }
    ++out.done;
  }
  // The last event's steps (after a stop, there are none left to name).
  if (!ahead.empty()) out.eventOf.resize(out.steps.size(), ahead.size() - 1);
  return out;
}

std::vector<bool> StepsAway(const std::vector<unsigned long>& serials,
                            const std::vector<FocusChange>& changes) {
  std::vector<FocusChange> ordered = changes;
  // Stable, so that of several changes with one serial the last reported stays last and decides.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const FocusChange& a, const FocusChange& b) { return a.serial < b.serial; });
  std::vector<bool> away(serials.size(), false);
  for (size_t i = 0; i < serials.size(); ++i) {
    if (serials[i] == 0) continue;
    // A change made after request n is handled before request n + 1.
    const auto after = std::lower_bound(
        ordered.begin(), ordered.end(), serials[i],
        [](const FocusChange& c, unsigned long serial) { return c.serial < serial; });
    // With the focus leaving at serial 5 and coming back at 8, request 8 still counts as away,
    // since only changes with a smaller serial precede it; request 9 does not.
    away[i] = after != ordered.begin() && std::prev(after)->left;
  }
  return away;
}

}  // namespace korvane
