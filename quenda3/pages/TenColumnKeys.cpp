// The key actions of the ten-column board (pages PY3, 英1 and 拼1) at the
// release of a stroke: the key pressed and the release cell name a key, or
// the stroke goes to the page's lookup; then the latches and the key history.
#include "common/ByteString.h"
#include "platform/VirtualKeys.h"
#include "quenda3/pages/TenColumnBoard.h"
#include "quenda3/pages/TenColumnPage.h"

namespace korvane {

using namespace ten_column;

void letter_board::SendLatchedKey(PageHost& m, uint16_t key, int shift) {
  m.CurrentKey = key;
  if (m.CtrlLatch == 1) {
    m.KeyChord(kVkControl, key);
    m.CtrlLatch = 0;
  } else if (m.AltLatch == 1) {
    m.KeyChord(kVkMenu, key);
    m.AltLatch = 0;
  } else if (key != kVkShift) {
    // A Shift alone only latches: it reaches the receiver held around the
    // next key. A lone Shift press and release is an input method's switch
    // key (fcitx5, IBus's pinyin engines).
    m.TapKey(key, shift);
  }
}

void letter_board::EndLetterBoardRelease(PageHost& m, bool onShownBar) {
  m.KeyHistory[2] = m.CurrentKey;
  // An on-screen Shift or Ctrl used while the physical one is down latches
  // nothing, and the release ends here.
  if (m.CurrentKey == kVkShift) {
    if (m.Keys.ShiftKeyDown()) return;
    m.ShiftLatch = 1;
  } else if (m.CurrentKey == kVkControl) {
    if (m.Keys.ControlKeyDown()) return;
    m.CtrlLatch = 1;
  } else if (m.CurrentKey == kVkMenu) {
    m.AltLatch = 1;
  }
  if (m.CurrentKey != FnKeyCode) m.FnLatch = 0;
  if (m.CurrentKey != kVkShift && !onShownBar) m.ShiftLatch = 0;
  m.CapsState = m.Keys.CapsLockOn() ? 1 : 0;
  m.KeyHistory[0] = m.KeyHistory[1];
  m.KeyHistory[1] = m.KeyHistory[2];
}

bool TenColumnPage::TenColumnKeyAction(PageHost& m) {
  const bool english = English();
  auto pressed = [&m](std::string_view label) { return m.PressedLabel == label; };
  auto group = [&m](int k, int row) { return OnGroupKey(m, k, row); };

  // 1 Shift.
  if (pressed("Shift") && OnCell(m, 0, 4)) {
    letter_board::SendLatchedKey(m, kVkShift, 0);
    return true;
  }
  // 2 Zoom.
  if (pressed("Zoom") && group(4, 0)) {
    m.CurrentKey = ZoomKeyCode;
    m.CycleWindowSize();
    return true;
  }
  // 3 The page menu about Space.
  m.MenuBaseColumn = 7;
  if (pressed("Space")) {
    for (const MenuCell& cell : kPageMenu) {
      if (!OnCell(m, m.MenuBaseColumn + cell.column - 7, cell.row)) continue;
      if (cell.page != PageId::PinyinPY3) m.CurrentKey = PageSwitchKeyCode;
      m.ShowPage(cell.page, PageSwitch::Menu);
      return true;
    }
  }
  // 4 Esc: a plain Esc also cancels the composition.
  if (pressed("Esc") && group(0, 0)) {
    const bool plain = m.CtrlLatch == 0 && m.AltLatch == 0;
    letter_board::SendLatchedKey(m, kVkEscape, 0);
    if (plain) m.ResetComposition();
    return true;
  }
  if (m.SymbolFace == 1) {
    // 5 The digits, or F1-F10 under the Fn latch.
    for (int c = 0; c < kColumns; ++c) {
      if (!OnCell(m, c, 2)) continue;
      if (m.FnLatch == 0 && pressed(kDigitSymbols[static_cast<size_t>(c)])) {
        letter_board::SendLatchedKey(m, static_cast<uint16_t>(c == 9 ? '0' : '1' + c),
                                     m.ShiftLatch);
        return true;
      }
      if (m.FnLatch == 1 && pressed(kFunctionKeys[static_cast<size_t>(c)])) {
        letter_board::SendLatchedKey(m, static_cast<uint16_t>(kVkF1 + c), 0);
        return true;
      }
    }
    // 6, 7 "_" and "+", or the F11 and F12 drawn on their cells.
    for (int c = 7; c <= 8; ++c) {
      if (!OnCell(m, c, 3)) continue;
      if (pressed(kRow3Symbols[static_cast<size_t>(c)].shifted)) {
        letter_board::SendLatchedKey(m, kRow3Symbols[static_cast<size_t>(c)].vk, m.ShiftLatch);
        return true;
      }
      if (pressed(kFunctionKeys[static_cast<size_t>(c + 3)])) {
        letter_board::SendLatchedKey(m, static_cast<uint16_t>(kVkF1 + c + 3), 0);
        return true;
      }
    }
  }
  // 8 Space.
  if (pressed("Space") && OnCell(m, 8, 4)) {
    letter_board::SendLatchedKey(m, kVkSpace, m.ShiftLatch);
    return true;
  }
  // 9 Enter: a composition is typed as the caption spells it; only an empty
  // one sends the key.
  if (pressed("Enter") && OnCell(m, 9, 4)) {
    m.CurrentKey = kVkReturn;
    if (!m.Composing().Text().empty()) {
      CString text = english ? m.Composing().Text() : m.Composing().SpelledText();
      text = MakeLower(text);
      Replace(text, "-", "");
      m.TypeLetters(text);
      m.ResetComposition();
      return false;
    }
    letter_board::SendLatchedKey(m, kVkReturn, 0);
    return true;
  }
  // 10 Backspace: the latches first, then the composition, then the key.
  if (pressed("Backspace") && OnCell(m, 9, 3)) {
    m.CurrentKey = kVkBack;
    if (m.CtrlLatch == 1) {
      m.KeyChord(kVkControl, kVkBack);
      m.CtrlLatch = 0;
      return true;
    }
    if (m.AltLatch == 1) {
      m.KeyChord(kVkMenu, kVkBack);
      m.AltLatch = 0;
      return true;
    }
    if (!m.Composing().Text().empty()) {
      m.Composing().TakeBackSyllable();
      return false;
    }
    m.TapKey(kVkBack, 0);
    return true;
  }
  // 11 The symbol keys of row 3.
  if (m.SymbolFace == 1) {
    for (int c = 0; c <= 6; ++c) {
      const SymbolKey& key = kRow3Symbols[static_cast<size_t>(c)];
      if (pressed(key.shifted) && OnCell(m, c, 3)) {
        letter_board::SendLatchedKey(m, key.vk, m.ShiftLatch);
        return true;
      }
    }
  }
  // 12 The face key.
  if (group(1, 1) && (pressed(kSymbolFaceKey) || pressed(kLetterFaceKey))) {
    m.SymbolFace = pressed(kSymbolFaceKey) ? 1 : 0;
    if (m.SymbolFace == 1) m.Bars().RebuildSymbolBar();
    return true;
  }
  // 13 The language key: 拼1 and 英1 switch to each other; PY3 swallows it.
  if (group(1, 0) && (pressed(kChineseLanguageKey) || pressed(kEnglishLanguageKey))) {
    SwitchLanguage(m);
    return true;
  }
  // 14 The standard keyboard, to compose a line for 拼1 or 英1.
  if (group(2, 0) && (pressed(kStandardChineseKey) || pressed(kStandardEnglishKey))) {
    m.StandardComposeChinese = pressed(kStandardChineseKey) ? 1 : 0;
    m.StandardComposeEnglish = m.StandardComposeChinese == 1 ? 0 : 1;
    m.Composing().ClearText();
    m.Bars().ShowTypedLine();
    m.ShowPage(PageId::StandardKeyboard, PageSwitch::Key);
    return true;
  }
  // 15, 16 "<" and ">".
  if (pressed("<") && group(2, 1)) {
    letter_board::SendLatchedKey(m, kVkOemComma, m.ShiftLatch);
    return true;
  }
  if (pressed(">") && group(3, 1)) {
    letter_board::SendLatchedKey(m, kVkOemPeriod, m.ShiftLatch);
    return true;
  }
  return false;
}

bool TenColumnPage::TenColumnStrokeAction(PageHost& m) {
  if (m.SymbolFace == 1 && m.PressedLabel == "Ctrl") {
    for (const CtrlTarget& stroke : kCtrlTargets) {
      if (OnCell(m, stroke.column, stroke.row)) {
        m.KeyChord(kVkControl, stroke.key);
        return true;
      }
    }
  }
  if (m.PressedLabel == "Backspace") {
    if (OnCell(m, 9, 2)) {
      m.TapKey(kVkDelete, 0);
      return true;
    }
    if (OnCell(m, 8, 2)) {
      m.TapKey(kVkEscape, 0);
      m.ResetComposition();
      return true;
    }
  }
  return false;
}

void TenColumnPage::OnTenColumnButtonUp(PageHost& m, unsigned, Point) {
  const bool barShown = m.Composing().CandidateBarShown() || m.Composing().WordBarShown();
  // A release on row 0 belongs to the bar shown there (not on PY3, whose
  // row-0 keys always act).
  if (BarOnRow0() && barShown && m.HitRow == 0) {
    letter_board::EndLetterBoardRelease(m, true);
    return;
  }
  const bool english = English();
  bool fired = TenColumnKeyAction(m);
  if (!fired) fired = TenColumnStrokeAction(m);
  if (!fired && m.SymbolFace == 0) {
    if (english) {
      m.LookupEnglish();
    } else {
      m.BuildPinyinCandidates();
    }
  }
  letter_board::EndLetterBoardRelease(
      m, (m.Composing().CandidateBarShown() || m.Composing().WordBarShown()) && m.HitRow == 0);
}

}  // namespace korvane
