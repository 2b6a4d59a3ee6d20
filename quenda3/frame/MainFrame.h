// CMainFrame: the one main window of quenda3. Its members are the window's
// state; its methods are split over the files of quenda3/frame, stroke,
// lookup and pages, one file per page or concern. It reaches the desktop only
// through the platform interfaces handed to its constructor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/KeyOutput.h"
#include "platform/Launcher.h"
#include "platform/WindowHost.h"

namespace korvane {

using CString = std::string;               // GBK bytes
using CStringArray = std::vector<std::string>;
using CUIntArray = std::vector<unsigned>;

// Hit-test result for a point outside the searched key grid.
inline constexpr int OFF_GRID = -11;

// Internal key marks (the virtual keys of F22, F23, F24).
inline constexpr uint16_t FnKeyCode = 133;
inline constexpr uint16_t ZoomKeyCode = 134;
inline constexpr uint16_t PageSwitchKeyCode = 135;

struct CellPos {
  int column = 0;
  int row = 0;
};

class CMainFrame {
 public:
  CMainFrame(KeyOutput& keys, WindowHost& host, Launcher& launcher);
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;
  ~CMainFrame();

  // ---------------------------------------------------------------------
  // Window-wide state (one main window per program).
  int PageFlags[10] = {};
  WindowHandle TargetWindow = 0;
  int WindowX = 0;
  int WindowY = 0;
  int WindowWidth = 0;
  int WindowHeight = 0;
  const std::string* CurrentKeyLabel = nullptr;

  // ---------------------------------------------------------------------
  // Members, in declaration order, at their initial values.
  int StrokeOutside = 0;
  int HitColumn = 200;
  int HitRow = 100;
  int CellWidth = 1;
  int CellHeight = 1;
  int ButtonDown = 0;
  int PointerMoved = 0;
  int SizePreset = 0;
  uint16_t KeyHistory[3] = {0, 0, 0};
  uint16_t CurrentKey = 0;
  int CapsState = 0;
  int ShiftLatch = 0;
  int CtrlLatch = 0;
  int AltLatch = 0;
  int FnLatch = 0;
  int KeypadNumFace = 0;
  int StrokeArmed = 1;
  int SymbolFace = 0;
  int SymbolFacePrev = 0;
  CellPos AnchorCell{4, 0};
  int FollowPointer = 0;
  int RadicalStrokeArmed = 0;
  int FineRow = -1;
  int FineColumn = -1;
  int FineUnitY = 1;
  int FineUnitX = 1;
  int CandidateBarPressColumn = -1;
  int CandidateBarPressRow = -1;
  int ItemBarPressColumn = -1;
  int ItemBarPressRow = -1;
  int WordBarShown = 0;
  int WordBarPressed = 0;
  int ItemBarLine = 0;
  int CandidateBarLine = 0;
  int FollowOffsetX = 0;
  int UnitEnterMode = 0;
  int SyllableCount = 0;
  int CompositionEdited = 0;
  CString CaptionText;
  CString StrokeTraceX;
  CString StrokeTraceY;
  CString StepDirections;
  CString MoveDirections;
  CString StartKey;
  CString StrokeCode;
  CString ReleaseLetter;
  CString PressedLabel;
  CString PadLabel;
  CString RadicalLetters;
  CString Composition;
  CStringArray PickedParts;
  CString MarkedSyllableHistory;
  CString MarkedSyllableString;
  CString CompositionHistoryText;
  CString LookupLog;
  CUIntArray KeyRunLengths;
  CStringArray KeyRuns;
  CStringArray CompositionHistory;
  CStringArray CandidateBar;
  CStringArray WordBar;
  CStringArray PunctuationSymbolList;
  CStringArray MathSymbolList;
  CStringArray StockQuickList;
  CStringArray TypedLine;
  CStringArray SymbolBar;
  CStringArray SyllableCandidates[12];
  CStringArray WordCandidates[4];
  int MenuBaseColumn = 0;
  int CandidateBarShown = 0;
  int SymbolBarArmed = 0;
  CString PendingFinals;
  CString RemovedSyllable;
  int ReturnToPinyin1 = 0;
  int ReturnToEnglish1 = 0;
  int StandardComposeChinese = 0;
  int StandardComposeEnglish = 0;

  // ---------------------------------------------------------------------
  // Keystroke output (KeyOutput.cpp).
  void KeyChord(uint16_t modifier, uint16_t key);
  void TapKey(uint16_t key, int shift);
  void SendUnicodeChar(const char16_t* text);
  void TypeDigits(CString text);
  void TypeLettersUnshifted(CString text);
  void TypeLetters(CString text);
  void TypeWordWithShiftLatch(CString text);
  void TypeAsciiUnshifted(CString text);
  void TypeText(CString text);
  void EchoCode(CString code);
  void EchoCodeRef(const CString& code);

  // ---------------------------------------------------------------------
  // Frame: start-up, pages, geometry, dispatch, hit-testing, painting.

  // ---------------------------------------------------------------------
  // Stroke analysis and pinyin composition (quenda3/stroke).

  // ---------------------------------------------------------------------
  // Candidate lookup and bars (quenda3/lookup).

  // ---------------------------------------------------------------------
  // Keyboard pages (quenda3/pages).

  // ---------------------------------------------------------------------
  // The platform.
  KeyOutput& Keys;
  WindowHost& Host;
  Launcher& Programs;
};

}  // namespace korvane
