// Keystroke output: the only path by which quenda3 sends input to other
// programs. Every routine sends records through KeyOutput, one call per send,
// and goes to whatever window has the keyboard focus.
#include <string>

#include "platform/Gbk.h"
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

bool IsAsciiLetter(unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void CMainFrame::KeyChord(uint16_t modifier, uint16_t key) {
  Keys.Send({{modifier, 0, 0}});
  Keys.Send({{key, 0, 0}});
  Keys.Send({{key, 0, kKeyEventKeyUp}});
  Keys.Send({{modifier, 0, kKeyEventKeyUp}});
}

void CMainFrame::TapKey(uint16_t key, int shift) {
  if (shift != 0) Keys.Send({{kVkShift, 0, 0}});
  Keys.Send({{key, 0, 0}, {key, 0, kKeyEventKeyUp}});
  if (shift != 0) Keys.Send({{kVkShift, 0, kKeyEventKeyUp}});
}

void CMainFrame::SendUnicodeChar(const char16_t* text) {
  if (text == nullptr || *text == u'\0') return;
  Keys.Send({{0, static_cast<uint16_t>(*text), kKeyEventUnicode}});
  Keys.Send({{0, static_cast<uint16_t>(*text), kKeyEventUnicode | kKeyEventKeyUp}});
}

void CMainFrame::TypeDigits(CString text) {
  for (unsigned char c : text) {
    if (c < '0' || c > '9') continue;
    if (uint16_t key = LayoutKey(Keys, c)) TapKey(key, 0);
  }
}

void CMainFrame::TypeLettersUnshifted(CString text) {
  for (unsigned char c : text) {
    if (!IsAsciiLetter(c)) continue;
    if (uint16_t key = LayoutKey(Keys, c)) TapKey(key, 0);
  }
}

void CMainFrame::TypeLetters(CString text) {
  for (unsigned char c : text) {
    if (!IsAsciiLetter(c)) continue;
    if (uint16_t key = LayoutKey(Keys, c)) TapKey(key, c >= 'A' && c <= 'Z' ? 1 : 0);
  }
}

void CMainFrame::TypeWordWithShiftLatch(CString text) {
  size_t start = 0;
  if (ShiftLatch == 1) {
    // The first byte plainly, the second with Shift; only the bytes present.
    for (size_t i = 0; i < 2 && i < text.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c >= 0x80) continue;
      if (uint16_t key = LayoutKey(Keys, c)) TapKey(key, i == 1 ? 1 : 0);
    }
    start = 2;
  }
  for (size_t i = start; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) continue;
    if (uint16_t key = LayoutKey(Keys, c)) TapKey(key, 0);
  }
}

void CMainFrame::TypeAsciiUnshifted(CString text) {
  for (unsigned char c : text) {
    if (c >= 0x80) continue;
    if (uint16_t key = LayoutKey(Keys, c)) TapKey(key, 0);
  }
}

void CMainFrame::TypeText(CString text) {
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

void CMainFrame::EchoCode(CString code) {
  if (code.empty()) return;
  TypeLettersUnshifted(code);
  Host.SetCaption(code);
}

void CMainFrame::EchoCodeRef(const CString& code) { EchoCode(code); }

}  // namespace korvane
