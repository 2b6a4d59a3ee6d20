// The standard keyboard page: an on-screen PC keyboard whose keys are sent
// at the press, with one-shot Shift, Ctrl, Alt and FN latches, a compose mode
// that collects the typed text in the sixth row, the page menu on a stroke
// from the space bar and Ctrl chords on strokes from a Ctrl key.
#include "quenda3/pages/StandardKeyboardPage.h"

#include <chrono>
#include <thread>

#include "platform/VirtualKeys.h"
#include "quenda3/frame/PageHost.h"
#include "quenda3/pages/SpaceRowMenu.h"
#include "quenda3/pages/StandardKeyboardLayout.h"

namespace korvane {

namespace standard_keyboard {

int KeyIndex(int column, int row) {
  if (row < 0 || row >= kRows) return -1;
  if (column < 0 || column >= kRowKeys[row]) return -1;
  return kRowBase[row] + column;
}

namespace {

// The bounds (left, right] of cell i of a row; false when the row has no cells.
bool CellBounds(int row, int i, int w, int& left, int& right) {
  const int h = w / 2;
  const int q = w / 4;
  switch (row) {
    case 0:  // Backspace 1½ keys wide
      if (i <= 13) {
        left = i * w, right = (i + 1) * w;
      } else if (i == 14) {
        left = 14 * w, right = 15 * w + h;
      } else {
        left = i * w + h, right = (i + 1) * w + h;
      }
      return true;
    case 1:  // Tab 1½
      if (i == 0) {
        left = 0, right = w + h;
      } else {
        left = i * w + h, right = (i + 1) * w + h;
      }
      return true;
    case 2: {  // Caps 1¾, Enter 3; Insert begins inside Enter, which is tried first
      const int o = h + q;
      if (i == 0) {
        left = 0, right = w + o;
      } else if (i <= 11) {
        left = i * w + o, right = (i + 1) * w + o;
      } else if (i == 12) {
        left = 12 * w + o, right = 15 * w + o;
      } else {
        left = (i + 1) * w + 2 * o, right = (i + 2) * w + 2 * o;
      }
      return true;
    }
    case 3:  // left Shift 2¼, right Shift 1¼
      if (i == 0) {
        left = 0, right = 2 * w + q;
      } else if (i <= 10) {
        left = (i + 1) * w + q, right = (i + 2) * w + q;
      } else if (i == 11) {
        left = 12 * w + q, right = 13 * w + 2 * q;
      } else {
        left = (i + 1) * w + 2 * q, right = (i + 2) * w + 2 * q;
      }
      return true;
    case 4:  // the space bar 6½
      if (i <= 2) {
        left = i * w, right = (i + 1) * w;
      } else if (i == 3) {
        left = 3 * w, right = 9 * w + h;
      } else {
        left = (i + 5) * w + h, right = (i + 6) * w + h;
      }
      return true;
    default:
      return false;
  }
}

// The key labels "c", "v", "x", "z", "a" that some targets show, lower case
// whatever the latches.
// clang-format off
constexpr CtrlTarget kCtrlTargets[] = {
    {1, 4, 'C', true, false, "c", 0x808000},       {7, 4, 'C', false, true, "c", 0x808000},
    {2, 4, 'V', true, false, "v", 0x408040},       {8, 4, 'V', false, true, "v", 0x408040},
    {0, 3, kVkShift, true, false, nullptr, 0},     {11, 3, kVkShift, false, true, "Shift", 0x408040},
    {2, 3, 'X', true, false, nullptr, 0x808000},   {12, 3, 'X', false, true, "x", 0x808000},
    {1, 3, 'Z', true, false, nullptr, 0x408040},   {4, 4, 'Z', false, true, "z", 0x408040},
    {1, 2, 'A', true, false, nullptr, 0x808000},   {5, 4, 'A', false, true, "a", 0x808000},
    {3, 4, 0x20, true, true, nullptr, 0x808000},
};
// clang-format on

}  // namespace

int ColumnAt(int row, int x, int w) {
  if (x < 0 || x > 19 * w) return OFF_GRID;
  if (row < 0 || row >= kRows) return OFF_GRID;
  if (x == 0) return 0;
  for (int i = 0; i <= 18; ++i) {
    int left = 0, right = 0;
    if (CellBounds(row, i, w, left, right) && left < x && x <= right) return i;
  }
  return OFF_GRID;
}

const CtrlTarget* CtrlTargetAt(int column, int row) {
  for (const CtrlTarget& t : kCtrlTargets) {
    if (t.column == column && t.row == row) return &t;
  }
  return nullptr;
}

}  // namespace standard_keyboard

namespace {

namespace sk = standard_keyboard;

constexpr auto kPrintScreenDelay = std::chrono::milliseconds(250);

bool IsCell(FrameView& f, int column, int row) { return f.PointerOn(column, row); }

// The character pairs (plain, shifted) of the punctuation keys.
struct PunctuationKey {
  uint16_t vk;
  char plain;
  char shifted;
};
constexpr PunctuationKey kPunctuationKeys[] = {
    {0xC0, '`', '~'}, {0xBD, '-', '_'}, {0xBB, '=', '+'}, {0xDC, '\\', '|'},
    {0xDB, '[', '{'}, {0xDD, ']', '}'}, {0xBA, ';', ':'}, {0xDE, '\'', '"'},
    {0xBC, ',', '<'}, {0xBE, '.', '>'}, {0xBF, '/', '?'},
};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

void RemoveBlanks(CString& s) { std::erase(s, ' '); }

// Drops the last character, both bytes of a double-byte one.
void DropLastCharacter(CString& s) {
  size_t last = 0;
  for (size_t i = 0; i < s.size();) {
    last = i;
    auto lead = static_cast<unsigned char>(s[i]);
    i += (lead >= 0x81 && lead <= 0xFE && i + 1 < s.size()) ? 2 : 1;
  }
  if (!s.empty()) s.erase(last);
}

}  // namespace

// clang-format off
const uint16_t StandardKeyboardPage::VkLayoutTable[2][80] = {
    {
        // Row 0: Esc, ` 1 2 3 4 5 6 7 8 9 0 - =, Backspace, PgUp, PgDn
        0x1B, 0xC0, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0xBD, 0xBB, 0x08, 0x21, 0x22,
        // Row 1: Tab, Q … P, [ ] \, Del, Home, End
        0x09, 0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49, 0x4F, 0x50, 0xDB, 0xDD, 0xDC, 0x2E, 0x24, 0x23,
        // Row 2: Caps, A … L, ; ', Enter, Ins, PrtS, F19
        0x14, 0x41, 0x53, 0x44, 0x46, 0x47, 0x48, 0x4A, 0x4B, 0x4C, 0xBA, 0xDE, 0x0D, 0x2D, 0x2C, 0x82,
        // Row 3: Shift, Z … M, , . /, Shift, Up, FN, Pause, Scroll Lock, F20
        0x10, 0x5A, 0x58, 0x43, 0x56, 0x42, 0x4E, 0x4D, 0xBC, 0xBE, 0xBF, 0x10, 0x26, FnKeyCode, 0x13, 0x91, 0x83,
        // Row 4: Ctrl, Start, Alt, Space, Alt, menu, Ctrl, Left, Down, Right, Zoom, PY3, F21
        0x11, 0x5B, 0x12, 0x20, 0x12, 0x5D, 0x11, 0x25, 0x28, 0x27, ZoomKeyCode, PageSwitchKeyCode, 0x84,
    },
    {
        // Row 0 on the FN layer: F1 … F12 on the number keys, - on the = key.
        0x1B, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0xBD, 0x08, 0x21, 0x22,
        0x09, 0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49, 0x4F, 0x50, 0xDB, 0xDD, 0xDC, 0x2E, 0x24, 0x23,
        0x14, 0x41, 0x53, 0x44, 0x46, 0x47, 0x48, 0x4A, 0x4B, 0x4C, 0xBA, 0xDE, 0x0D, 0x2D, 0x2C, 0x82,
        0x10, 0x5A, 0x58, 0x43, 0x56, 0x42, 0x4E, 0x4D, 0xBC, 0xBE, 0xBF, 0x10, 0x26, FnKeyCode, 0x13, 0x91, 0x83,
        0x11, 0x5B, 0x12, 0x20, 0x12, 0x5D, 0x11, 0x25, 0x28, 0x27, ZoomKeyCode, PageSwitchKeyCode, 0x84,
    },
};
// clang-format on

void StandardKeyboardPage::HitTestStandardKeyboard(FrameView& m, int& column, int& row, int x,
                                                   int y) const {
  // Six rows in both modes: the sixth, the typed line, has no keys.
  row = m.AxisPosition(y, m.CellHeight, 6);
  column = sk::ColumnAt(row, x, m.CellWidth);
}

void StandardKeyboardPage::VirtualKeyText(PageHost& m, uint16_t key, CString& text) {
  text = " ";
  if (m.HitRow == 5) return;
  const bool shifted = m.ShiftLatch == 1;
  if (key >= 'A' && key <= 'Z') {
    bool upper = shifted || m.CapsState == 1;
    text = CString(1, static_cast<char>(upper ? key : key - 'A' + 'a'));
    return;
  }
  if (key >= '0' && key <= '9') {
    text = CString(1, shifted ? kShiftedDigits[key - '0'] : static_cast<char>(key));
    return;
  }
  for (const PunctuationKey& p : kPunctuationKeys) {
    if (p.vk == key) {
      text = CString(1, shifted ? p.shifted : p.plain);
      return;
    }
  }
  if (key == kVkBack && !m.Composing().Text().empty()) {
    CString text = m.Composing().Text();
    RemoveBlanks(text);
    DropLastCharacter(text);
    m.Composing().SetText(text);
    ShowComposedLine(m);
  } else if (key == kVkEscape) {
    m.Composing().ClearText();
  }
}

void StandardKeyboardPage::ShowComposedLine(PageHost& m) {
  // Only printable text reaches the line: a control byte, however it got into
  // the composition, would show as a box or move the caret of the receiver.
  CString line;
  for (char c : m.Composing().Text()) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) line += c;
  }
  line += ' ';
  m.Bars().SetTypedLine(line);
  m.Bars().ShowTypedLine();
}

void StandardKeyboardPage::OnStandardKeyboardButtonDown(PageHost& m, unsigned flags, Point point,
                                                        const uint16_t* layer) {
  // A cell without a key of its own (the sixth row, the margin below the
  // rows, right of a row's last key) does nothing.
  const int index = sk::KeyIndex(m.HitColumn, m.HitRow);
  if (index < 0 || layer == nullptr) return;
  const uint16_t key = layer[index];
  // The bars' release ends a Shift latch unless the current key is Shift: a
  // Shift clicked without moving the pointer keeps its latch.
  if (key == kVkShift) m.CurrentKey = key;
  m.KeyHistory[2] = key;

  bool composed = false;
  const bool afterCtrlAlt = (m.KeyHistory[0] == kVkControl && m.KeyHistory[1] == kVkMenu) ||
                            (m.KeyHistory[0] == kVkMenu && m.KeyHistory[1] == kVkControl);
  if (afterCtrlAlt && key == kVkDelete) {
    m.StartSystemMonitor();
    m.CtrlLatch = 0;
    m.AltLatch = 0;
  } else if (key == PageSwitchKeyCode) {
    m.ShowPage(PageId::PinyinPY3);
    m.ComputeKeyCells();
    m.Host.MoveWindow(m.WindowX, m.WindowY, m.WindowWidth, m.WindowHeight, true);
  } else if (key == ZoomKeyCode) {
    m.CycleWindowSize();
    m.OnMouseMove(flags, point);
  } else if (key == kVkSnapshot) {
    m.Host.ShowMinimized(true);
    std::this_thread::sleep_for(kPrintScreenDelay);
    m.TapKey(kVkSnapshot, 0);
    m.Host.ShowMinimized(false);
  } else {
    if (key == FnKeyCode) m.FnLatch = 1;
    CString text;
    VirtualKeyText(m, key, text);
    if (m.StandardComposeChinese == 1 || m.StandardComposeEnglish == 1) {
      composed = true;
      CString line = m.Composing().Text() + text;
      RemoveBlanks(line);
      m.Composing().SetText(line);
      ShowComposedLine(m);
      if (m.Composing().Text().empty() && key != kVkShift) m.TapKey(key, 0);
    } else if (m.CtrlLatch == 1) {
      m.KeyChord(kVkControl, key);
      m.CtrlLatch = 0;
    } else if (m.AltLatch == 1) {
      m.KeyChord(kVkMenu, key);
      m.AltLatch = 0;
    } else if (key == kVkShift) {
      // Shift only latches (below): it reaches the receiver held around the
      // next key, never alone, since a lone Shift press and release is an
      // input method's switch key (fcitx5, IBus's pinyin engines).
      if (m.ShiftLatch == 1) m.ShiftLatch = 0;
    } else if (m.ShiftLatch == 1) {
      m.TapKey(key, 1);
      m.ShiftLatch = 0;
    } else if (IsCell(m, 3, 4)) {
      m.PressedLabel = "Space";  // sent at the release, or the page menu
    } else if (IsCell(m, 0, 4) || IsCell(m, 6, 4)) {
      m.PressedLabel = "Ctrl";  // a Ctrl tap at the release, or a Ctrl chord
    } else {
      m.TapKey(key, 0);
    }
  }

  // An on-screen Shift or Ctrl used while the physical key is down latches
  // nothing, and the press ends here.
  if (key == kVkShift) {
    if (m.Keys.ShiftKeyDown()) return;
    m.ShiftLatch = 1 - m.ShiftLatch;
  } else if (key == kVkControl) {
    if (m.Keys.ControlKeyDown()) return;
    m.CtrlLatch = 1 - m.CtrlLatch;
  } else if (key == kVkMenu) {
    m.AltLatch = 1;
  } else if (key == kVkCapital) {
    m.CapsState = 1 - m.CapsState;
  }
  if (key != FnKeyCode) m.FnLatch = 0;
  if (key != kVkShift) m.ShiftLatch = 0;
  if (!composed) m.CapsState = m.Keys.CapsLockOn() ? 1 : 0;
  m.KeyHistory[0] = m.KeyHistory[1];
  m.KeyHistory[1] = m.KeyHistory[2];
}

void StandardKeyboardPage::OnStandardKeyboardButtonUp(PageHost& m, unsigned, Point) {
  // The pages of the menu cells (1,3) … (8,3).
  if (m.PressedLabel == "Space" && IsCell(m, 3, 4)) {
    m.TapKey(kVkSpace, 0);
  } else if (m.PressedLabel == "Ctrl" && (IsCell(m, 0, 4) || IsCell(m, 6, 4))) {
    m.TapKey(kVkControl, 0);
  } else if (m.PressedLabel == "Space" && m.HitRow == 3 && m.HitColumn >= 1 && m.HitColumn <= 8) {
    m.ShowPage(kSpaceRowMenu[static_cast<size_t>(m.HitColumn - 1)], PageSwitch::Menu);
  } else if (m.PressedLabel == "Ctrl") {
    // A stroke from either Ctrl key may end on the targets of both sides.
    if (const sk::CtrlTarget* target = sk::CtrlTargetAt(m.HitColumn, m.HitRow))
      m.KeyChord(kVkControl, target->key);
    m.CtrlLatch = 0;
  }
}

CellSize StandardKeyboardPage::CellSizeFor(FrameView& m, int clientWidth, int clientHeight) const {
  const bool composing = m.StandardComposeChinese == 1 || m.StandardComposeEnglish == 1;
  int width = clientWidth / 17;
  if (width >= 30) width -= m.SizePreset == 0 ? 1 : 2;
  return {width, composing ? clientHeight / 6 : clientHeight / 5};
}

void StandardKeyboardPage::HitTest(FrameView& m, Point point, PageHit& hit) const {
  HitTestStandardKeyboard(m, hit.column, hit.row, point.x, point.y);
  m.HitTestFine(hit.fineColumn, hit.fineRow, point.x, point.y);
}

void StandardKeyboardPage::Press(PageHost& m, unsigned flags, Point point) {
  m.AnchorCell = {m.HitColumn, m.HitRow};
  const bool fnLayer = m.FnLatch == 1;
  OnStandardKeyboardButtonDown(m, flags, point, VkLayoutTable[fnLayer ? 1 : 0]);
  if (fnLayer) m.FnLatch = 0;
  m.Bars().OnSymbolBarButtonDown();
}

void StandardKeyboardPage::Move(PageHost& m, unsigned, Point) { m.Bars().OnSymbolBarMouseMove(); }

void StandardKeyboardPage::Release(PageHost& m, unsigned flags, Point point) {
  OnStandardKeyboardButtonUp(m, flags, point);
  m.Bars().ShowTypedLine();
  m.Bars().OnSymbolBarButtonUp();
}

void StandardKeyboardPage::Paint(FrameView& m, Canvas& dc) const {
  DrawStandardKeyboardPage(m, dc);
  m.FillBottomRowBandWide(dc);
  m.Bars().PaintSymbolBar(dc);
}

// The sixth row shows the typed line.
void StandardKeyboardPage::Enter(PageHost& m, PageSwitch) { m.Bars().ShowTypedLine(); }

}  // namespace korvane
