// Keystroke output: the only path by which quenda3 sends input to other
// programs. Every routine sends records through KeyOutput, one call per send,
// and goes to whatever window has the keyboard focus.
#include <string>

#include "common/ByteString.h"
#include "platform/Gbk.h"
#include "platform/UsLayout.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {

namespace {

// The key the layout gives a 7-bit character, or 0 when it has none (such a
// character is not typed: tapping the low byte of -1 would send a bogus key).
uint16_t LayoutKey(KeyOutput& keys, unsigned char c) {
  int16_t scan = keys.KeyScan(static_cast<char16_t>(c));
  if (scan == -1) return 0;
  return static_cast<uint16_t>(scan & 0xFF);
}

bool IsSevenBit(unsigned char c) { return c < 0x80; }

bool NoShift(unsigned char, size_t) { return false; }

// The core of the byte typers: taps the layout key of every byte of text
// that `typed` accepts, with Shift where `shifted` (the byte and its index)
// says so. A byte the layout has no dependable key for (none, or one that
// gives another character in the keyboard's other layout) is tapped on the
// US layout's key: the key output types what that key gives with the Shift
// and Caps Lock, as it does on a layout of one group.
template <class Typed, class Shifted>
void TypeBytes(PageHost& frame, const CString& text, Typed typed, Shifted shifted) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!typed(c)) continue;
    const bool shift = shifted(c, i);
    if (uint16_t key = LayoutKey(frame.Keys, c)) {
      frame.TapKey(key, shift ? 1 : 0);
    } else if (const int16_t us = UsLayoutKeyScan(c); us != -1 && (us & 0x200) == 0) {
      frame.TapKey(static_cast<uint16_t>(us & 0xFF), shift ? 1 : 0);
    }
  }
}

}  // namespace

void PageHost::KeyChord(uint16_t modifier, uint16_t key) {
  Keys.Send({{modifier, 0, 0}});
  Keys.Send({{key, 0, 0}});
  Keys.Send({{key, 0, kKeyEventKeyUp}});
  Keys.Send({{modifier, 0, kKeyEventKeyUp}});
}

void PageHost::TapKey(uint16_t key, int shift) {
  if (shift != 0) Keys.Send({{kVkShift, 0, 0}});
  Keys.Send({{key, 0, 0}, {key, 0, kKeyEventKeyUp}});
  if (shift != 0) Keys.Send({{kVkShift, 0, kKeyEventKeyUp}});
}

void PageHost::SendUnicodeChar(const char16_t* text) {
  if (text == nullptr || *text == u'\0') return;
  Keys.Send({{0, static_cast<uint16_t>(*text), kKeyEventUnicode}});
  Keys.Send({{0, static_cast<uint16_t>(*text), kKeyEventUnicode | kKeyEventKeyUp}});
}

// Digits typed here are amounts and codes Korvane has decided: finished text.
void PageHost::TypeDigits(CString text) {
  FinishedText finished(Keys);
  TypeBytes(
      *this, text, [](unsigned char c) { return c >= '0' && c <= '9'; }, NoShift);
}

void PageHost::TypeLettersUnshifted(CString text) {
  TypeBytes(
      *this, text, [](unsigned char c) { return IsAsciiLetter(c); }, NoShift);
}

// The letters of a composition spelled out (Enter) are what the user asked
// to be typed as letters: finished text, never composed again by the
// receiver's input method. The letters EchoCode types are keys for it.
void PageHost::TypeLetters(CString text) {
  FinishedText finished(Keys);
  TypeBytes(
      *this, text, [](unsigned char c) { return IsAsciiLetter(c); },
      [](unsigned char c, size_t) { return c >= 'A' && c <= 'Z'; });
}

// With the Shift latch on, the second byte goes with Shift.
void PageHost::TypeWordWithShiftLatch(CString text) {
  FinishedText finished(Keys);
  const bool latched = ShiftLatch == 1;
  TypeBytes(*this, text, IsSevenBit,
            [latched](unsigned char, size_t i) { return latched && i == 1; });
}

void PageHost::TypeAsciiUnshifted(CString text) {
  FinishedText finished(Keys);
  TypeBytes(*this, text, IsSevenBit, NoShift);
}

void PageHost::TypeText(CString text) {
  FinishedText finished(Keys);
  // The text is GBK whatever the locale; convert it explicitly.
  const std::u16string wide = Cp936ToUtf16(text);
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t unit = wide[i];
    if (unit == u'\0') break;
    if (unit < 0x100) {
      int16_t scan = Keys.KeyScan(unit);
      if (scan == -1) {
        SendUnicodeChar(wide.c_str() + i);
        continue;
      }
      int shift = (scan & 0x100) ? 1 : 0;
      if (Keys.CapsLockOn() && IsAsciiLetter(unit)) shift = !shift;
      TapKey(static_cast<uint16_t>(scan & 0xFF), shift);
    } else {
      SendUnicodeChar(wide.c_str() + i);
    }
  }
}

void PageHost::EchoCode(CString code) {
  if (code.empty()) return;
  TypeLettersUnshifted(code);
  Host.SetCaption(code);
}

void PageHost::EchoCodeRef(const CString& code) { EchoCode(code); }

}  // namespace korvane
