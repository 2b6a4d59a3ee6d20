// The state of the main window, in groups by concern, and the small types
// and constants of the frame. CMainFrame (MainFrame.h) derives from every
// group; the two stroke groups and the text types live below the frame
// (quenda3/stroke), where the stroke logic and the lookups reach them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/WindowHost.h"
#include "quenda3/stroke/StrokeState.h"
#include "quenda3/stroke/TextTypes.h"

namespace korvane {

// Hit-test result for a point outside the searched key grid.
inline constexpr int OFF_GRID = -11;

// Internal key marks (the virtual keys of F22, F23, F24).
inline constexpr uint16_t FnKeyCode = 133;
inline constexpr uint16_t ZoomKeyCode = 134;
inline constexpr uint16_t PageSwitchKeyCode = 135;

// The pages of the main window, in the order of the frame's page table.
enum class PageId : int {
  StandardKeyboard,  // 标
  Keypad,            // 数
  StockKeypad,
  Radical,    // 形
  PinyinPY3,  // PY3
  Pinyin2,    // 拼2
  English2,   // 英2
  English1,   // 英1
  Pinyin1,    // 拼1
  NoPage,     // no page shown (before the first)
};
inline constexpr std::size_t kPageCount = static_cast<std::size_t>(PageId::NoPage);
inline constexpr std::size_t PageIndexOf(PageId page) { return static_cast<std::size_t>(page); }

// The page numbers of the start-page setting (KORVANE_START_PAGE): 0
// standard keyboard, 1 keypad, 2 stock keypad, 3 radical page, 5 PY3, 6 拼2,
// 7 英2, 8 英1, 9 拼1; None for any other number.
PageId PageOfNumber(int number);
// The page's name as the tests print it ("Pinyin1", ...).
const char* PageName(PageId page);
// Prints PageName (test messages).
std::ostream& operator<<(std::ostream& out, PageId page);

// An eighth of a cell of `cell` pixels, at least 1: the unit of the fine
// positions.
int FineUnitOf(int cell);

struct CellPos {
  int column = 0;
  int row = 0;
  bool operator==(const CellPos&) const = default;
};

// ---------------------------------------------------------------------------
// The frame's state, grouped by concern. Each group is a base of CMainFrame,
// so that code of the frame names its fields directly (StrokeCode, HitRow);
// a group that is reset as a whole is reset by assignment from its defaults
// (static_cast<StrokeState&>(*this) = StrokeState{}), so that a field added
// to it is reset with the others.

// The window: its page, place, size and key cells.
struct WindowState {
  PageId ShownPageId = PageId::NoPage;  // the page shown
  WindowHandle TargetWindow = 0;        // the window that typed input goes to
  int WindowX = 0;                      // the home position and size of the window
  int WindowY = 0;
  int WindowWidth = 0;
  int WindowHeight = 0;
  int SizePreset = 0;
  int CellWidth = 1;  // the key cells of the page shown
  int CellHeight = 1;
  int FineUnitX = 1;  // an eighth of a cell, at least 1 (TrackPointer)
  int FineUnitY = 1;
  CString CaptionText;
  bool operator==(const WindowState&) const = default;
};

// The pointer between events: the cell it is over, the button, and the
// window following it.
struct PointerState {
  int HitColumn = 200;  // the cell of the last event (TrackPointer)
  int HitRow = 100;
  // The pointer is on cell (column, row): the one test of it.
  bool PointerOn(int column, int row) const { return HitColumn == column && HitRow == row; }
  int ButtonDown = 0;
  int FollowPointer = 0;
  int FollowOffsetX = 0;
  CellPos AnchorCell{4, 0};
  bool operator==(const PointerState&) const = default;
};

// What a press armed until its release: reset when the release ends the
// stroke (EndStroke).
struct PressState {
  int StrokeOutside = 0;  // the stroke left the window over its frame
  int PointerMoved = 0;   // a move since the last release
  int RadicalStrokeArmed = 0;
  CString PressedLabel;
  CString PadLabel;
  CString RadicalLetters;
  bool operator==(const PressState&) const = default;
};

// The latches, faces and modes that the keys switch.
struct LatchState {
  uint16_t KeyHistory[3] = {0, 0, 0};
  const std::string* CurrentKeyLabel = nullptr;
  int CapsState = 0;
  int ShiftLatch = 0;
  int CtrlLatch = 0;
  int AltLatch = 0;
  int FnLatch = 0;
  int KeypadNumFace = 0;
  int StrokeArmed = 1;
  int SymbolFace = 0;
  int SymbolFacePrev = 0;
  int UnitEnterMode = 0;
  int ReturnToPinyin1 = 0;
  int ReturnToEnglish1 = 0;
  int StandardComposeChinese = 0;
  int StandardComposeEnglish = 0;
  int MenuBaseColumn = 0;  // the page menu's column about Space
  bool SystemMonitorMissingReported = false;  // said once a run
  bool operator==(const LatchState&) const = default;
};

}  // namespace korvane
