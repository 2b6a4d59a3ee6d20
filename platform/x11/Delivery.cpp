/*
 * Decides whether queued text may be typed, and turns text that was not into a report. TargetCheck
 * keeps the timing of a lost focus between calls, so it has to be asked again until its wait ends
 * one way or the other. DescribeUndelivered replays the head of the queue, tracking Shift, to
 * recover characters from key events. The resulting UndeliveredText words itself for stderr, and
 * UndeliveredParts can join several that come close together. The caller passes the time in; no
 * clock is read here.
 */
#include "platform/x11/Delivery.h"

#include <algorithm>
#include <cstdio>

#include "common/Utf8.h"
#include "platform/UsLayout.h"

namespace korvane {

namespace {

constexpr unsigned long kXkShiftL = 0xFFE1;
constexpr unsigned long kXkShiftR = 0xFFE2;

// The character a key of the US numbering types behind Shift (keys are sent
// by their unshifted symbol, with Shift pressed around them).
char32_t Shifted(char32_t base) {
  // The low byte of a scan tells the key and bit 0x100 that it needs Shift, so the loop looks for
  // the character with the same low byte and that bit set: from '1' it reaches '!'. A character
  // with no key, or one already behind Shift, comes back unchanged.
  const int16_t scan = UsLayoutKeyScan(static_cast<char16_t>(base));
  if (scan == -1 || (scan & 0x100) != 0) return base;
  for (char16_t c = 0x20; c < 0x7F; ++c) {
    if (UsLayoutKeyScan(c) == ((scan & 0xFF) | 0x100)) return c;
  }
  return base;
}

// The character a keysym types, 0 for a key that types none.
char32_t CharacterOf(unsigned long keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    return static_cast<char32_t>(keysym);
  // Keysyms for other Unicode characters are the code point plus 0x1000000, so 0x1000416 gives
  // U+0416.
  if (keysym >= 0x1000100 && keysym <= 0x110FFFF) return static_cast<char32_t>(keysym - 0x1000000);
  // The keys of the control characters text may hold.
  for (char32_t c : {U'\n', U'\t'}) {
    if (keysym == KeysymOfChar(c)) return c;
  }
  return 0;
}

}  // namespace

TargetCheck::Step TargetCheck::Check(unsigned long target, unsigned long active,
                                     Clock::time_point now) {
  if (target == 0) {
    waiting_ = false;
    return Step::Undelivered;
  }
  if (active == target) {
    waiting_ = false;
    return Step::Type;
  }
  // The grace runs from the first look that found this target away; later looks keep that start,
  // and a different target restarts it. With a grace of 500 ms, a look at 499 ms still waits and
  // one at 500 ms gives up.
  if (!waiting_ || awayTarget_ != target) {
    waiting_ = true;
    awayTarget_ = target;
    awaySince_ = now;
  }
  if (now - awaySince_ < grace_) return Step::Wait;
  waiting_ = false;
  return Step::Undelivered;
}

std::string UndeliveredText::Utf8() const {
  std::string out;
  for (char32_t c : characters) AppendUtf8(out, c);
  return out;
}

std::string UndeliveredText::Message() const {
  char window[32];
  std::snprintf(window, sizeof window, "0x%lx", this->window);
  std::string line = "korvane: ";
  switch (cause) {
    case Cause::Ended:
      line += "the program ended before the text for the window " + std::string(window) +
              " was typed: ";
      break;
    case Cause::FocusLost:
      line += this->window == 0
                  ? std::string("no window had the focus when the text was picked: ")
                  : "the window " + std::string(window) + " lost the focus before its text was typed: ";
      break;
    case Cause::Elsewhere:
      line += "the window " + std::string(window) + " lost the focus while its text was typed: ";
      break;
    case Cause::Unread:
      line += "the window " + std::string(window) + " went away before it read its text: ";
      break;
    case Cause::LayoutChanged:
      line += "the keyboard layout changed before the window " + std::string(window) +
              " read its text: ";
      break;
    case Cause::Grabbed:
      line += "another window took the keyboard before the window " + std::string(window) +
              " read its text: ";
      break;
    case Cause::WithModule:
      line += "the window " + std::string(window) +
              " went away while its input method may still have held its text: ";
      break;
  }
  line += std::to_string(characters.size()) + " characters";
  if (otherKeys > 0) line += " and " + std::to_string(otherKeys) + " other keys";
  switch (cause) {
    case Cause::Elsewhere:
      line += " went to the window that took the focus, or to none";
      break;
    case Cause::Unread:
      line += " were sent to it and not read";
      break;
    case Cause::LayoutChanged:
    case Cause::Grabbed:
    case Cause::WithModule:
      line += " may not have arrived as typed";
      break;
    default:
      line += " were not typed";
      break;
  }
  return line;
}

void UndeliveredParts::Add(const UndeliveredText& lost, Clock::time_point now) {
  // The gap is measured from the latest report, not the first, so a chain of close reports can
  // span longer than together_.
  if (!any_ || now - last_ > together_) {
    text_.clear();
    count_ = 0;
  }
  any_ = true;
  last_ = now;
  text_ += lost.Utf8();
  count_ += lost.characters.size();
}

size_t TargetRun(const std::deque<KeyEvent>& queue) {
  size_t n = 0;
  while (n < queue.size() && queue[n].target == queue.front().target) ++n;
  return n;
}

UndeliveredText DescribeUndelivered(unsigned long window, const std::deque<KeyEvent>& queue,
                                    size_t count, bool shiftHeld) {
  UndeliveredText out;
  out.window = window;
  int shifts = shiftHeld ? 1 : 0;
  for (size_t i = 0; i < count && i < queue.size(); ++i) {
    const unsigned long keysym = queue[i].keysym;
    if (keysym == kXkShiftL || keysym == kXkShiftR) {
      // Both Shift keys may be down, so presses are counted; the floor of zero absorbs a release
      // whose press came before these events.
      shifts = queue[i].down ? shifts + 1 : std::max(shifts - 1, 0);
      continue;
    }
    if (!queue[i].down) continue;
    const char32_t c = CharacterOf(keysym);
    if (c != 0) {
      out.characters += shifts > 0 && c < 0x7F ? Shifted(c) : c;
    } else {
      ++out.otherKeys;
    }
  }
  return out;
}

}  // namespace korvane
