// The key actions of the eleven-column board (pages 拼2 and 英2) at button up:
// from the label the press stored and the release cell, the key that fires is
// sent with the sticky modifier latches; the page menu switches pages; the
// tail keeps the key history (Ctrl, Alt, Del starts the system monitor), runs
// the Ctrl strokes and gestures, hands a letter stroke to the page's lookup and
// sets or ends the latches.
#include <chrono>
#include <thread>

#include "platform/VirtualKeys.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/pages/ElevenColumnBoard.h"

namespace korvane {

namespace {

// How a key of the key rows is sent.
enum class Rule {
  Send,         // the send rule, Shift 0
  SendShifted,  // the send rule with the latched Shift (printing keys)
  Digit,        // a digit key: the digit with the latched Shift, or its F-key under Fn
  Esc,          // the send rule, then the page's Esc reset after a plain tap
  Backspace,
  Enter,
  PrintScreen,
  SymbolFaceOn,
  SymbolFaceOff,
};

struct KeyRow {
  const char* label;
  int firstColumn;
  int lastColumn;
  int row;
  uint16_t vk;
  Rule rule;
  const char* fnLabel = nullptr;  // Digit: the F-key label and key
  uint16_t fnVk = 0;
};

const KeyRow kKeyRows[] = {
    {"Esc", 0, 0, 0, kVkEscape, Rule::Esc},
    {"!", 0, 0, 0, 0x31, Rule::Digit, "F1", 0x70},
    {"@", 1, 1, 0, 0x32, Rule::Digit, "F2", 0x71},
    {"#", 0, 0, 1, 0x33, Rule::Digit, "F3", 0x72},
    {"$", 1, 1, 1, 0x34, Rule::Digit, "F4", 0x73},
    {"%", 7, 7, 0, 0x35, Rule::Digit, "F5", 0x74},
    {"^", 8, 8, 0, 0x36, Rule::Digit, "F6", 0x75},
    {"&", 9, 9, 0, 0x37, Rule::Digit, "F7", 0x76},
    {"*", 10, 10, 0, 0x38, Rule::Digit, "F8", 0x77},
    {"(", 8, 8, 1, 0x39, Rule::Digit, "F9", 0x78},
    {")", 9, 9, 1, 0x30, Rule::Digit, "F10", 0x79},
    {"~", 2, 2, 0, 0xC0, Rule::SendShifted},
    {"|", 3, 3, 0, 0xDC, Rule::SendShifted},
    {"_", 4, 4, 0, 0xBD, Rule::SendShifted},
    {"+", 5, 5, 0, 0xBB, Rule::SendShifted},
    {":", 2, 2, 1, 0xBA, Rule::SendShifted},
    {"\"", 3, 3, 1, 0xDE, Rule::SendShifted},
    {"{", 4, 4, 1, 0xDB, Rule::SendShifted},
    {"}", 5, 5, 1, 0xDD, Rule::SendShifted},
    {"?", 10, 10, 1, 0xBF, Rule::SendShifted},
    {"<", 7, 7, 4, 0xBC, Rule::SendShifted},
    {">", 8, 8, 4, 0xBE, Rule::SendShifted},
    {"Tab", 0, 0, 1, kVkTab, Rule::SendShifted},
    {"Space", 2, 4, 4, kVkSpace, Rule::SendShifted},
    {"Caps", 1, 1, 0, kVkCapital, Rule::Send},
    {"Home", 6, 6, 0, 0x24, Rule::Send},
    {"End", 6, 6, 1, 0x23, Rule::Send},
    {"Del", 9, 9, 0, kVkDelete, Rule::Send},
    {"PgUp", 10, 10, 0, 0x21, Rule::Send},
    {"PgDn", 10, 10, 1, 0x22, Rule::Send},
    {eleven::kArrowUp, 7, 7, 0, 0x26, Rule::Send},
    {eleven::kArrowDown, 8, 8, 0, 0x28, Rule::Send},
    {eleven::kArrowLeft, 7, 7, 1, 0x25, Rule::Send},
    {eleven::kArrowRight, 8, 8, 1, 0x27, Rule::Send},
    {"Backspace", 10, 10, 4, kVkBack, Rule::Backspace},
    {"Enter", 5, 6, 4, kVkReturn, Rule::Enter},
    {"PrtS", 9, 9, 1, kVkSnapshot, Rule::PrintScreen},
    {"!@#", 0, 0, 4, 0, Rule::SymbolFaceOn},
    {"abc", 0, 0, 4, 0, Rule::SymbolFaceOff},
};

// The Ctrl strokes and gestures of the tail: pressed label, release cells,
// then a chord with Ctrl or a plain tap.
struct Gesture {
  const char* label;
  int firstColumn;
  int lastColumn;
  int row;
  bool ctrlChord;
  uint16_t vk;
};
const Gesture kGestures[] = {
    {"Ctrl", 0, 0, 2, true, kVkShift},
    {"Ctrl", 1, 1, 2, true, 0x41},
    {"Ctrl", 0, 0, 3, true, 0x5A},
    {"Ctrl", 1, 1, 3, true, 0x58},
    {"Ctrl", 2, 2, 3, true, 0x43},
    {"Ctrl", 3, 3, 3, true, 0x56},
    {"Ctrl", 2, 4, 4, true, kVkSpace},
    {"Backspace", 10, 10, 3, false, kVkDelete},
    {"Backspace", 9, 9, 3, false, kVkEscape},
    {"Shift", 0, 0, 1, false, kVkCapital},
};

// The page menu on row 3, columns 0-7 (anchor column 2), in menu order.
constexpr int kMenuPages[8] = {PinyinPY3Page,        English2Page, English1Page, Pinyin2Page,
                               StandardKeyboardPage, Pinyin1Page,  RadicalPage,  KeypadPage};

bool ReleasedOn(const CMainFrame& f, int firstColumn, int lastColumn, int row) {
  return f.HitRow == row && f.HitColumn >= firstColumn && f.HitColumn <= lastColumn;
}

}  // namespace

bool CMainFrame::ElevenColumnModifierKey() {
  if (PressedLabel == "Ctrl" && ReleasedOn(*this, 1, 1, 4)) {
    CurrentKey = kVkControl;
    TapKey(kVkControl, 0);
  } else if (PressedLabel == "Shift" && ReleasedOn(*this, 0, 0, 2)) {
    SendLatchedKey(kVkShift, 0);
  } else if (PressedLabel == "Alt" && ReleasedOn(*this, 1, 1, 1)) {
    CurrentKey = kVkMenu;
    TapKey(kVkMenu, 0);
  } else if (PressedLabel == "Zoom" && ReleasedOn(*this, 9, 9, 4)) {
    CurrentKey = ZoomKeyCode;
    CycleWindowSize();
  } else {
    return false;
  }
  return true;
}

bool CMainFrame::ElevenColumnPageMenu(bool pinyin) {
  if (PressedLabel != "Space" || HitRow != 3) return false;
  int saved = AnchorCell.column;
  AnchorCell.column = 2;
  int entry = HitColumn - (AnchorCell.column - 2);
  if (entry < 0 || entry > 7) {
    AnchorCell.column = saved;
    return false;
  }
  int page = kMenuPages[entry];
  if (!(pinyin && page == PinyinPY3Page)) CurrentKey = PageSwitchKeyCode;
  SwitchPageFromMenu(page);
  return true;
}

bool CMainFrame::ElevenColumnKeyRow(bool pinyin, int& fired) {
  for (const KeyRow& k : kKeyRows) {
    if (!ReleasedOn(*this, k.firstColumn, k.lastColumn, k.row)) continue;
    if (k.rule == Rule::Digit) {
      if (FnLatch == 1) {
        if (PressedLabel != k.fnLabel) continue;
        SendLatchedKey(k.fnVk, 0);
      } else {
        if (PressedLabel != k.label) continue;
        SendLatchedKey(k.vk, ShiftLatch);
      }
      fired = 1;
      return true;
    }
    if (PressedLabel != k.label) continue;
    fired = 1;
    switch (k.rule) {
      case Rule::Send:
        SendLatchedKey(k.vk, 0);
        break;
      case Rule::SendShifted:
        SendLatchedKey(k.vk, ShiftLatch);
        break;
      case Rule::Esc: {
        bool plain = CtrlLatch != 1 && AltLatch != 1;
        SendLatchedKey(k.vk, 0);
        if (plain) {
          // Page 拼2 empties only the composition; its bars stay.
          if (pinyin) {
            Composition.clear();
          } else {
            ResetComposition();
          }
        }
        break;
      }
      case Rule::Backspace:
        CurrentKey = kVkBack;
        if (CtrlLatch == 1 || AltLatch == 1 || Composition.empty()) {
          SendLatchedKey(kVkBack, 0);
        } else {
          // The last syllable comes off the composition and the lookup runs again.
          BackspaceSyllable(RemovedSyllable);
          CompositionEdited = 1;
          fired = 0;
        }
        break;
      case Rule::Enter:
        CurrentKey = kVkReturn;
        if (!Composition.empty()) {
          CString text;
          for (char c : Composition) {
            if (c != '-') text += c;
          }
          TypeLetters(text);
          ResetComposition();
          fired = 0;
        } else {
          SendLatchedKey(kVkReturn, 0);
        }
        break;
      case Rule::PrintScreen:
        if (CtrlLatch == 1 || AltLatch == 1) {
          SendLatchedKey(kVkSnapshot, 0);
        } else {
          // The window steps aside while the screen is taken.
          CurrentKey = kVkSnapshot;
          Host.ShowMinimized(true);
          std::this_thread::sleep_for(std::chrono::milliseconds(250));
          TapKey(kVkSnapshot, 0);
          Host.ShowMinimized(false);
        }
        break;
      case Rule::SymbolFaceOn:
        SymbolFace = 1;
        break;
      case Rule::SymbolFaceOff:
        SymbolFace = 0;
        break;
      case Rule::Digit:
        break;
    }
    return true;
  }
  return false;
}

void CMainFrame::ElevenColumnButtonUp(bool pinyin) {
  int fired = 0;
  const int& barShown = pinyin ? CandidateBarShown : WordBarShown;
  bool pending = IsCodePending(StrokeCode) == 1;

  if (barShown == 1 && HitRow == 0) {
    // The bar's own release handler acts on its row.
    fired = 1;
  } else {
    bool keysTested = pinyin || !pending;
    if (keysTested && ElevenColumnModifierKey()) {
      fired = 1;
    } else if (ElevenColumnPageMenu(pinyin)) {
      fired = 1;
    } else if (keysTested && ElevenColumnKeyRow(pinyin, fired)) {
      // fired as the row's rule left it
    } else if (pinyin && !pending && StartKey == eleven::kFinalUeR && StrokeCode.empty() &&
               ReleasedOn(*this, 6, 6, 0)) {
      // A click on the uür final without a move types V.
      SendLatchedKey(0x56, ShiftLatch);
      fired = 1;
    }
  }

  // Tail.
  KeyHistory[2] = CurrentKey;
  bool ctrlThenAlt = KeyHistory[0] == kVkControl && KeyHistory[1] == kVkMenu;
  bool altThenCtrl = KeyHistory[0] == kVkMenu && KeyHistory[1] == kVkControl;
  if ((ctrlThenAlt || altThenCtrl) && KeyHistory[2] == kVkDelete) {
    StartSystemMonitor();
    CtrlLatch = 0;
    AltLatch = 0;
    fired = 1;
  }

  bool skipToLatches = false;
  if (pinyin) {
    skipToLatches = fired == 1;
  } else if (WordBarShown == 1 && HitRow == 0) {
    fired = 1;
    skipToLatches = true;
  }

  if (!skipToLatches) {
    for (const Gesture& g : kGestures) {
      if (PressedLabel != g.label || !ReleasedOn(*this, g.firstColumn, g.lastColumn, g.row))
        continue;
      if (g.ctrlChord) {
        KeyChord(kVkControl, g.vk);
      } else {
        TapKey(g.vk, 0);
        if (g.vk == kVkEscape) ResetComposition();
      }
      fired = 1;
      skipToLatches = true;
      break;
    }
  }

  if (!skipToLatches && SymbolFace != 1 && (fired == 0 || (!pinyin && pending))) {
    KeyRuns.clear();
    if (pinyin) {
      BuildPinyinCandidates(StrokeCode, KeyRuns, KeyRunLengths);
    } else {
      LookupEnglish(&StrokeCode, &KeyRuns, &KeyRunLengths);
    }
  }

  EndLetterBoardRelease(HitRow == 0 && barShown == 1);
}

void CMainFrame::OnPinyin2ButtonUp() { ElevenColumnButtonUp(true); }
void CMainFrame::OnEnglish2ButtonUp() { ElevenColumnButtonUp(false); }

}  // namespace korvane
