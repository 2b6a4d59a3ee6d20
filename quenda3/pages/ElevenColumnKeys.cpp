// The key actions of the eleven-column board (pages 拼2 and 英2) at button up:
// from the label the press stored and the release cell, the key that fires is
// sent with the sticky modifier latches; the page menu switches pages; the
// tail keeps the key history (Ctrl, Alt, Del starts the system monitor), runs
// the Ctrl strokes and gestures, hands a letter stroke to the page's lookup and
// sets or ends the latches.
#include <chrono>
#include <thread>

#include "platform/VirtualKeys.h"
#include "quenda3/frame/PageHost.h"
#include "quenda3/pages/ElevenColumnBoard.h"
#include "quenda3/pages/ElevenColumnPage.h"
#include "quenda3/pages/SpaceRowMenu.h"
#include "quenda3/pages/TenColumnPage.h"
#include "quenda3/stroke/KeyRuns.h"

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
bool ReleasedOn(FrameView& f, int firstColumn, int lastColumn, int row) {
  return f.HitRow == row && f.HitColumn >= firstColumn && f.HitColumn <= lastColumn;
}

}  // namespace

bool ElevenColumnPage::ElevenColumnModifierKey(PageHost& m) {
  if (m.PressedLabel == "Ctrl" && ReleasedOn(m, 1, 1, 4)) {
    m.CurrentKey = kVkControl;
    m.TapKey(kVkControl, 0);
  } else if (m.PressedLabel == "Shift" && ReleasedOn(m, 0, 0, 2)) {
    letter_board::SendLatchedKey(m, kVkShift, 0);
  } else if (m.PressedLabel == "Alt" && ReleasedOn(m, 1, 1, 1)) {
    m.CurrentKey = kVkMenu;
    m.TapKey(kVkMenu, 0);
  } else if (m.PressedLabel == "Zoom" && ReleasedOn(m, 9, 9, 4)) {
    m.CurrentKey = ZoomKeyCode;
    m.CycleWindowSize();
  } else {
    return false;
  }
  return true;
}

bool ElevenColumnPage::ElevenColumnPageMenu(PageHost& m, PageId keepsKey) {
  if (m.PressedLabel != "Space" || m.HitRow != 3) return false;
  int saved = m.AnchorCell.column;
  m.AnchorCell.column = 2;
  int entry = m.HitColumn - (m.AnchorCell.column - 2);
  if (entry < 0 || entry > 7) {
    m.AnchorCell.column = saved;
    return false;
  }
  PageId page = kSpaceRowMenu[static_cast<size_t>(entry)];
  if (page != keepsKey) m.CurrentKey = PageSwitchKeyCode;
  m.ShowPage(page, PageSwitch::Menu);
  return true;
}

bool ElevenColumnPage::ElevenColumnKeyRow(PageHost& m, void (*plainEsc)(PageHost&), int& fired) {
  for (const KeyRow& k : kKeyRows) {
    if (!ReleasedOn(m, k.firstColumn, k.lastColumn, k.row)) continue;
    if (k.rule == Rule::Digit) {
      if (m.FnLatch == 1) {
        if (m.PressedLabel != k.fnLabel) continue;
        letter_board::SendLatchedKey(m, k.fnVk, 0);
      } else {
        if (m.PressedLabel != k.label) continue;
        letter_board::SendLatchedKey(m, k.vk, m.ShiftLatch);
      }
      fired = 1;
      return true;
    }
    if (m.PressedLabel != k.label) continue;
    fired = 1;
    switch (k.rule) {
      case Rule::Send:
        letter_board::SendLatchedKey(m, k.vk, 0);
        break;
      case Rule::SendShifted:
        letter_board::SendLatchedKey(m, k.vk, m.ShiftLatch);
        break;
      case Rule::Esc: {
        bool plain = m.CtrlLatch != 1 && m.AltLatch != 1;
        letter_board::SendLatchedKey(m, k.vk, 0);
        if (plain) plainEsc(m);
        break;
      }
      case Rule::Backspace:
        m.CurrentKey = kVkBack;
        if (m.CtrlLatch == 1 || m.AltLatch == 1 || m.Composing().Text().empty()) {
          letter_board::SendLatchedKey(m, kVkBack, 0);
        } else {
          // The last syllable comes off the composition and the lookup runs again.
          m.Composing().TakeBackSyllable();
          fired = 0;
        }
        break;
      case Rule::Enter:
        m.CurrentKey = kVkReturn;
        if (!m.Composing().Text().empty()) {
          CString text;
          for (char c : m.Composing().Text()) {
            if (c != '-') text += c;
          }
          m.TypeLetters(text);
          m.ResetComposition();
          fired = 0;
        } else {
          letter_board::SendLatchedKey(m, kVkReturn, 0);
        }
        break;
      case Rule::PrintScreen:
        if (m.CtrlLatch == 1 || m.AltLatch == 1) {
          letter_board::SendLatchedKey(m, kVkSnapshot, 0);
        } else {
          // The window steps aside while the screen is taken.
          m.CurrentKey = kVkSnapshot;
          m.Host.ShowMinimized(true);
          std::this_thread::sleep_for(std::chrono::milliseconds(250));
          m.TapKey(kVkSnapshot, 0);
          m.Host.ShowMinimized(false);
        }
        break;
      case Rule::SymbolFaceOn:
        m.SymbolFace = 1;
        break;
      case Rule::SymbolFaceOff:
        m.SymbolFace = 0;
        break;
      case Rule::Digit:
        break;
    }
    return true;
  }
  return false;
}

bool ElevenColumnPage::SystemMonitorChord(PageHost& m) {
  m.KeyHistory[2] = m.CurrentKey;
  bool ctrlThenAlt = m.KeyHistory[0] == kVkControl && m.KeyHistory[1] == kVkMenu;
  bool altThenCtrl = m.KeyHistory[0] == kVkMenu && m.KeyHistory[1] == kVkControl;
  if (!((ctrlThenAlt || altThenCtrl) && m.KeyHistory[2] == kVkDelete)) return false;
  m.StartSystemMonitor();
  m.CtrlLatch = 0;
  m.AltLatch = 0;
  return true;
}

bool ElevenColumnPage::ElevenColumnGesture(PageHost& m) {
  for (const Gesture& g : kGestures) {
    if (m.PressedLabel != g.label || !ReleasedOn(m, g.firstColumn, g.lastColumn, g.row)) continue;
    if (g.ctrlChord) {
      m.KeyChord(kVkControl, g.vk);
    } else {
      m.TapKey(g.vk, 0);
      if (g.vk == kVkEscape) m.ResetComposition();
    }
    return true;
  }
  return false;
}

void ElevenColumnPage::OnPinyin2ButtonUp(PageHost& m) {
  int fired = 0;
  const bool pending = pinyin::IsCodePending(m.StartKey, m.StrokeCode) == 1;
  // Esc empties only the composition; the bars stay.
  auto plainEsc = [](PageHost& host) { host.Composing().ClearText(); };

  if (m.Composing().CandidateBarShown() && m.HitRow == 0) {
    // The bar's own release handler acts on its row.
    fired = 1;
  } else if (ElevenColumnModifierKey(m) || ElevenColumnPageMenu(m, PageId::PinyinPY3)) {
    fired = 1;
  } else if (ElevenColumnKeyRow(m, plainEsc, fired)) {
    // fired as the row's rule left it
  } else if (!pending && m.StartKey == eleven::kFinalUeR && m.StrokeCode.empty() &&
             ReleasedOn(m, 6, 6, 0)) {
    // A click on the uür final without a move types V.
    letter_board::SendLatchedKey(m, 0x56, m.ShiftLatch);
    fired = 1;
  }
  if (SystemMonitorChord(m)) fired = 1;

  // A release that fired no key is a gesture or a stroke to look up.
  if (fired == 0 && !ElevenColumnGesture(m) && m.SymbolFace != 1) {
    m.BuildPinyinCandidates();
  }
  letter_board::EndLetterBoardRelease(m, m.HitRow == 0 && m.Composing().CandidateBarShown());
}

void ElevenColumnPage::OnEnglish2ButtonUp(PageHost& m) {
  int fired = 0;
  const bool pending = pinyin::IsCodePending(m.StartKey, m.StrokeCode) == 1;
  auto plainEsc = [](PageHost& host) { host.ResetComposition(); };

  // While a stroke's code is pending, only the page menu acts among the keys.
  if (m.Composing().WordBarShown() && m.HitRow == 0) {
    // The bar's own release handler acts on its row.
    fired = 1;
  } else if (!pending && ElevenColumnModifierKey(m)) {
    fired = 1;
  } else if (ElevenColumnPageMenu(m, PageId::NoPage)) {
    fired = 1;
  } else if (!pending && ElevenColumnKeyRow(m, plainEsc, fired)) {
    // fired as the row's rule left it
  }
  if (SystemMonitorChord(m)) fired = 1;

  // A gesture is tried after any key, but not on the shown word bar's row;
  // a pending code is looked up even after a key fired.
  const bool onBar = m.Composing().WordBarShown() && m.HitRow == 0;
  if (!onBar && !ElevenColumnGesture(m) && m.SymbolFace != 1 && (fired == 0 || pending)) {
    m.LookupEnglish();
  }
  letter_board::EndLetterBoardRelease(m, m.HitRow == 0 && m.Composing().WordBarShown());
}

}  // namespace korvane
