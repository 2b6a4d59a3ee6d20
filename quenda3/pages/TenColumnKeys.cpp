// The key actions of the ten-column board (pages PY3, 英1 and 拼1) at the
// release of a stroke: the key pressed and the release cell name a key, or
// the stroke goes to the page's lookup; then the latches and the key history.
#include "common/ByteString.h"
#include "platform/VirtualKeys.h"
#include "quenda3/pages/TenColumnBoard.h"

namespace korvane {

using namespace ten_column;

namespace {

// The chords of the Ctrl strokes (symbol face): release cell and key.
struct CtrlStroke {
  int column;
  int row;
  uint16_t key;
};
constexpr CtrlStroke kCtrlStrokes[] = {
    {1, 3, kVkShift}, {0, 2, 'A'}, {0, 3, 'Z'},      {2, 3, 'X'},
    {3, 3, 'C'},      {4, 3, 'V'}, {2, 4, kVkSpace},
};

}  // namespace

void CMainFrame::SendLatchedKey(uint16_t key, int shift) {
  CurrentKey = key;
  if (CtrlLatch == 1) {
    KeyChord(kVkControl, key);
    CtrlLatch = 0;
  } else if (AltLatch == 1) {
    KeyChord(kVkMenu, key);
    AltLatch = 0;
  } else {
    TapKey(key, shift);
  }
}

void CMainFrame::SwitchLetterBoardPage(int page) {
  SetPage(page);
  if (page == Pinyin1Page || page == English1Page) RebuildSymbolBar();
  ComputeKeyCells();
  Host.MoveWindow(WindowX, WindowY, WindowWidth, WindowHeight, true);
}

void CMainFrame::EndLetterBoardRelease(bool onShownBar) {
  KeyHistory[2] = CurrentKey;
  // An on-screen Shift or Ctrl used while the physical one is down latches
  // nothing, and the release ends here.
  if (CurrentKey == kVkShift) {
    if (Keys.ShiftKeyDown()) return;
    ShiftLatch = 1;
  } else if (CurrentKey == kVkControl) {
    if (Keys.ControlKeyDown()) return;
    CtrlLatch = 1;
  } else if (CurrentKey == kVkMenu) {
    AltLatch = 1;
  }
  if (CurrentKey != FnKeyCode) FnLatch = 0;
  if (CurrentKey != kVkShift && !onShownBar) ShiftLatch = 0;
  CapsState = Keys.CapsLockOn() ? 1 : 0;
  KeyHistory[0] = KeyHistory[1];
  KeyHistory[1] = KeyHistory[2];
}

bool CMainFrame::TenColumnKeyAction() {
  const bool english = IsPage(English1Page);
  auto pressed = [this](std::string_view label) { return PressedLabel == label; };
  auto group = [this](int k, int row) { return OnGroupKey(*this, k, row); };

  // 1 Shift.
  if (pressed("Shift") && OnCell(*this, 0, 4)) {
    SendLatchedKey(kVkShift, 0);
    return true;
  }
  // 2 Zoom.
  if (pressed("Zoom") && group(4, 0)) {
    CurrentKey = ZoomKeyCode;
    CycleWindowSize();
    return true;
  }
  // 3 The page menu about Space.
  MenuBaseColumn = 7;
  if (pressed("Space")) {
    for (const MenuCell& cell : kPageMenu) {
      if (!OnCell(*this, MenuBaseColumn + cell.column - 7, cell.row)) continue;
      if (cell.page != PinyinPY3Page) CurrentKey = PageSwitchKeyCode;
      if (cell.page == Pinyin1Page) ReturnToPinyin1 = 0;
      if (cell.page == KeypadPage) KeypadNumFace = 0;
      if (cell.page == English1Page) ReturnToEnglish1 = 1;
      SwitchLetterBoardPage(cell.page);
      return true;
    }
  }
  // 4 Esc: a plain Esc also cancels the composition.
  if (pressed("Esc") && group(0, 0)) {
    const bool plain = CtrlLatch == 0 && AltLatch == 0;
    SendLatchedKey(kVkEscape, 0);
    if (plain) ResetComposition();
    return true;
  }
  if (SymbolFace == 1) {
    // 5 The digits, or F1-F10 under the Fn latch.
    for (int c = 0; c < kColumns; ++c) {
      if (!OnCell(*this, c, 2)) continue;
      if (FnLatch == 0 && pressed(kDigitSymbols[static_cast<size_t>(c)])) {
        SendLatchedKey(static_cast<uint16_t>(c == 9 ? '0' : '1' + c), ShiftLatch);
        return true;
      }
      if (FnLatch == 1 && pressed(kFunctionKeys[static_cast<size_t>(c)])) {
        SendLatchedKey(static_cast<uint16_t>(kVkF1 + c), 0);
        return true;
      }
    }
    // 6, 7 "_" and "+", or the F11 and F12 drawn on their cells.
    for (int c = 7; c <= 8; ++c) {
      if (!OnCell(*this, c, 3)) continue;
      if (pressed(kRow3Symbols[static_cast<size_t>(c)].shifted)) {
        SendLatchedKey(kRow3Symbols[static_cast<size_t>(c)].vk, ShiftLatch);
        return true;
      }
      if (pressed(kFunctionKeys[static_cast<size_t>(c + 3)])) {
        SendLatchedKey(static_cast<uint16_t>(kVkF1 + c + 3), 0);
        return true;
      }
    }
  }
  // 8 Space.
  if (pressed("Space") && OnCell(*this, 8, 4)) {
    SendLatchedKey(kVkSpace, ShiftLatch);
    return true;
  }
  // 9 Enter: a composition is typed as the caption spells it; only an empty
  // one sends the key.
  if (pressed("Enter") && OnCell(*this, 9, 4)) {
    CurrentKey = kVkReturn;
    if (!Composition.empty()) {
      CString text = Composition;
      if (!english) ExpandPinyin(text);
      text = MakeLower(text);
      Replace(text, "-", "");
      TypeLetters(text);
      ResetComposition();
      return false;
    }
    SendLatchedKey(kVkReturn, 0);
    return true;
  }
  // 10 Backspace: the latches first, then the composition, then the key.
  if (pressed("Backspace") && OnCell(*this, 9, 3)) {
    CurrentKey = kVkBack;
    if (CtrlLatch == 1) {
      KeyChord(kVkControl, kVkBack);
      CtrlLatch = 0;
      return true;
    }
    if (AltLatch == 1) {
      KeyChord(kVkMenu, kVkBack);
      AltLatch = 0;
      return true;
    }
    if (!Composition.empty()) {
      BackspaceSyllable(RemovedSyllable);
      CompositionEdited = 1;
      return false;
    }
    TapKey(kVkBack, 0);
    return true;
  }
  // 11 The symbol keys of row 3.
  if (SymbolFace == 1) {
    for (int c = 0; c <= 6; ++c) {
      const SymbolKey& key = kRow3Symbols[static_cast<size_t>(c)];
      if (pressed(key.shifted) && OnCell(*this, c, 3)) {
        SendLatchedKey(key.vk, ShiftLatch);
        return true;
      }
    }
  }
  // 12 The face key.
  if (group(1, 1) && (pressed(kSymbolFaceKey) || pressed(kLetterFaceKey))) {
    SymbolFace = pressed(kSymbolFaceKey) ? 1 : 0;
    if (SymbolFace == 1) RebuildSymbolBar();
    return true;
  }
  // 13 The language key: 拼1 and 英1 switch to each other; PY3 swallows it.
  if (group(1, 0) && (pressed(kChineseLanguageKey) || pressed(kEnglishLanguageKey))) {
    if (english) {
      ReturnToEnglish1 = 1;
      SwitchLetterBoardPage(Pinyin1Page);
    } else if (IsPage(Pinyin1Page)) {
      ReturnToPinyin1 = 1;
      SwitchLetterBoardPage(English1Page);
    }
    return true;
  }
  // 14 The standard keyboard, to compose a line for 拼1 or 英1.
  if (group(2, 0) && (pressed(kStandardChineseKey) || pressed(kStandardEnglishKey))) {
    StandardComposeChinese = pressed(kStandardChineseKey) ? 1 : 0;
    StandardComposeEnglish = StandardComposeChinese == 1 ? 0 : 1;
    Composition.clear();
    ShowTypedLine();
    SwitchLetterBoardPage(StandardKeyboardPage);
    return true;
  }
  // 15, 16 "<" and ">".
  if (pressed("<") && group(2, 1)) {
    SendLatchedKey(kVkOemComma, ShiftLatch);
    return true;
  }
  if (pressed(">") && group(3, 1)) {
    SendLatchedKey(kVkOemPeriod, ShiftLatch);
    return true;
  }
  return false;
}

bool CMainFrame::TenColumnStrokeAction() {
  if (SymbolFace == 1 && PressedLabel == "Ctrl") {
    for (const CtrlStroke& stroke : kCtrlStrokes) {
      if (OnCell(*this, stroke.column, stroke.row)) {
        KeyChord(kVkControl, stroke.key);
        return true;
      }
    }
  }
  if (PressedLabel == "Backspace") {
    if (OnCell(*this, 9, 2)) {
      TapKey(kVkDelete, 0);
      return true;
    }
    if (OnCell(*this, 8, 2)) {
      TapKey(kVkEscape, 0);
      ResetComposition();
      return true;
    }
  }
  return false;
}

void CMainFrame::OnTenColumnButtonUp(unsigned, Point) {
  const bool barShown = CandidateBarShown == 1 || WordBarShown == 1;
  // A release on row 0 belongs to the bar shown there (not on PY3, whose
  // row-0 keys always act).
  if ((IsPage(English1Page) || IsPage(Pinyin1Page)) && barShown && HitRow == 0) {
    EndLetterBoardRelease(true);
    return;
  }
  const bool english = IsPage(English1Page);
  bool fired = TenColumnKeyAction();
  if (!fired) fired = TenColumnStrokeAction();
  if (!fired && SymbolFace == 0) {
    KeyRuns.clear();
    if (english) {
      LookupEnglish(&StrokeCode, &KeyRuns, &KeyRunLengths);
    } else {
      BuildPinyinCandidates(StrokeCode, KeyRuns, KeyRunLengths);
    }
  }
  EndLetterBoardRelease((CandidateBarShown == 1 || WordBarShown == 1) && HitRow == 0);
}

}  // namespace korvane
