// PageHost: the frame as every page sees it, and all that a page may touch.
//   - the shared state, in the groups of FrameState.h: geometry and pointer,
//     the stroke, the latches;
//   - the composition, as a Composer (quenda3/composer/Composer.h): strokes
//     in, its text and editing steps, whether its bars are shown;
//   - the bars, as a BarSet (BarSet.h): their painters and press handlers,
//     the symbol bar's lines;
//   - the shared services: the page switch and the window's size, the
//     hit-tests and the key-cell painters, the keystroke output;
//   - the platform's keystroke output and window.
// The frame (CMainFrame) is the one PageHost; a page receives it in its
// handlers, and read-only (FrameView, Page.h) in its hit-test and painter.
// A page reaches nothing else of the frame: not the page table, not the
// dictionaries, not the program launcher.
//
// The services that need more than the shared state are virtual: the frame
// supplies them (quenda3/frame), and a test can stand in for one. The others are defined here once, over the state alone.
#pragma once

#include <cstdint>

#include "platform/Canvas.h"
#include "platform/KeyOutput.h"
#include "platform/WindowHost.h"
#include "quenda3/composer/Composer.h"
#include "quenda3/frame/BarSet.h"
#include "quenda3/frame/FrameState.h"
#include "quenda3/frame/Page.h"

namespace korvane {

// A key's label of one or two lines, from (x, y) in a key whose room for
// labels ends at x = right and y = bottom: the first line at the top and the
// second half the key lower, each within its half. Where either line would
// have to be drawn smaller than the font to stay within its half (a small
// key), or the second is empty, the first is drawn alone with the whole key
// for its room. `indent` moves the first line right.
void DrawLabelLines(Canvas& dc, int x, int y, int right, int bottom, const std::string& first,
                    const std::string& second, int indent = 0);

class PageHost : public WindowState,
                 public PointerState,
                 public StrokeState,
                 public StrokeResultState,
                 public PressState,
                 public LatchState {
 public:
  PageHost(KeyOutput& keys, WindowHost& host) : Keys(keys), Host(host) {}
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;
  virtual ~PageHost() = default;

  // ---------------------------------------------------------------------
  // Pages and the window (the frame: Pages.cpp, Dispatch.cpp). ShowPage is
  // the one page switch: the page's cells, then its own extras
  // (Page::Enter), then, unless InPlace, the window at its home position.
  virtual void ShowPage(PageId page, PageSwitch how = PageSwitch::InPlace) = 0;
  bool IsPage(PageId page) const { return ShownPageId == page; }
  PageId ShownPage() const { return ShownPageId; }
  // The traits of the page shown (the defaults while none is).
  virtual PageTraits ShownTraits() const = 0;
  virtual void ComputeKeyCells() = 0;
  virtual void CycleWindowSize() = 0;
  // The frame's own move handling: a page that switched pages hands the
  // pointer to the new page with it.
  virtual void OnMouseMove(unsigned flags, Point point) = 0;

  // Hit-testing (HitTest.cpp): (column output, row output, x, y).
  // AxisPosition is the rule they share: the position k of coordinate v on
  // an axis of count positions of unit pixels, k * unit < v <= (k + 1) * unit
  // (0 for v = 0), OFF_GRID below the axis or beyond its last position.
  // The hit-tests only classify; UpdateFineUnits sets FineUnitX/FineUnitY
  // from the cells.
  static int AxisPosition(int v, int unit, int count);
  void UpdateFineUnits();
  void HitTestCell(int& column, int& row, int x, int y) const;
  void HitTestFine(int& column, int& row, int x, int y) const;
  void HitTestFineColumn(int& column, int& row, int x, int y) const;

  // The anchor column kept where the ten- and eleven-column boards are
  // drawn about it (StrokeSteps.cpp).
  void ClampAnchorForTenColumns();
  void ClampAnchorForElevenColumns();

  // Key-cell and band painting (CellPainters.cpp). A label array is given by
  // a reference to the element that index 0 stands for.
  void DrawKeyCell(int dx, int dy, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                   const CString& label) const;
  void DrawKeyCellTwoLines(int dx, int dy, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                           const CString& labels) const;
  void DrawWideKeyCell(int dx, int dy, int extra, COLORREF fill, COLORREF text, int c, int r,
                       Canvas& dc, const CString& labels) const;
  void DrawKeyCellFromGrid(int r0, int stride, COLORREF fill, COLORREF text, int c, int r,
                           Canvas& dc, const CString& labels) const;
  void DrawKeyCellPair(int r0, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                       const CString& labels) const;
  void DrawKeyCellPairShifted(int r0, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                              const CString& labels) const;
  void FillKeyAreaBand(Canvas& dc) const;
  void FillTopRowBand(Canvas& dc) const;
  void FillMiddleRowsBand(Canvas& dc) const;
  void FillRow2Band(Canvas& dc) const;
  void FillBottomRowBand(Canvas& dc) const;
  void FillBottomRowBandWide(Canvas& dc) const;
  void FillBottomRowWhite(Canvas& dc) const;
  void FillBelowTheRows(Canvas& dc) const;
  // The grid lines between the rows, and the two guides of an English stroke
  // about the anchor column (Pages.cpp).
  void DrawGridLines(Canvas& dc) const;
  void DrawStrokeGuides(Canvas& dc) const;
  // The font of the bars: "Courier New", CellHeight - 4 high, width wide.
  Font BarFont(int width) const { return Font{"Courier New", CellHeight - 4, width, 0}; }

  // ---------------------------------------------------------------------
  // Keystroke output (Output.cpp): the only path to other programs.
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
  // The composition (the frame's StrokeComposer). The stroke just released
  // goes in as pinyin or as English; after a pinyin stroke the host types
  // and shows what the composer left (StrokeSteps.cpp). ResetComposition
  // ends the composition.
  virtual Composer& Composing() = 0;
  virtual const Composer& Composing() const = 0;
  // The stroke just released, with what the page shown asks of the
  // composition (its bars' line limits, whether it types syllables).
  ComposerStroke StrokeForComposer() {
    const PageTraits traits = ShownTraits();
    return {*this,        *this, FineUnitX, HitRow, {traits.candidateLineLimit, traits.itemLineLimit},
            traits.typesSyllables};
  }
  void BuildPinyinCandidates();
  void LookupEnglish() { Composing().LookupEnglish(StrokeForComposer()); }
  void ResetComposition() { Composing().Reset(); }

  // The bars: candidate, word, symbol and stock (the frame's CompositionBars,
  // quenda3/bars). Read-only where the host is.
  virtual BarSet& Bars() = 0;
  virtual const BarSet& Bars() const = 0;

  // Picks from the bars (the frame: Pages.cpp, StrokeSteps.cpp). A pick
  // that completes the phrase, typed and its composition ended: the Shift
  // latch ends as after any pick, and the page shown says where it goes next
  // (Page::PageAfterPhrase). After a bar typed a pick, a Shift latch ends
  // unless the key was Shift; after any release on a bar, a Shift latch
  // that a tap set (no pointer move since the last release) ends, unless the
  // key was Shift.
  virtual void CompletePhrase() = 0;
  void EndShiftLatchAfterPick();
  void EndShiftLatchAfterBarRelease();
  // A release on the symbol bar's row while a line is composed on the
  // standard keyboard (StandardComposeChinese or StandardComposeEnglish,
  // kept on the page its PY3 key leads to): both flags clear, and the letter
  // page the line was composed for shows in place (with its own symbols
  // while the symbol face is open). Nothing while no line is composed
  // (Pages.cpp).
  void LeaveStandardCompose();

  // Ctrl+Alt+Del on the keyboards starts the system monitor
  // (SystemMonitor.cpp).
  virtual void StartSystemMonitor() = 0;

  // ---------------------------------------------------------------------
  // The platform: the keystrokes sent and the main window.
  KeyOutput& Keys;
  WindowHost& Host;
};

}  // namespace korvane
