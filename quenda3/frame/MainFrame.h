// CMainFrame: the one main window of quenda3, and the one PageHost
// (PageHost.h: the state and services every page shares). The header reads
// as a table of contents:
//   - the frame's own methods, one group per file of quenda3/frame: start-up,
//     the page table and ShowPage, dispatch, the stroke's state;
//   - the composition, a StrokeComposer (quenda3/composer) whose state is
//     its own: strokes go in, and the frame types and shows what they
//     leave; the frame blanks the caption when the composition ends
//     (ComposerHost);
//   - the bars, a BarSet made by quenda3/bars (MakeBars) over the
//     frame and its composer, whose state is their own;
//   - the page table and the program launcher, which no page reaches.
//
// The pages (quenda3/pages) are objects of their own (Page.h), one per
// page, in the table Pages: the dispatch and the paint hand each event to the
// page shown, as a PageHost (read-only in the hit-test and the paint).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/KeyOutput.h"
#include "platform/Launcher.h"
#include "platform/WindowHost.h"
#include "quenda3/composer/StrokeComposer.h"
#include "quenda3/frame/BarSet.h"
#include "quenda3/frame/FrameState.h"
#include "quenda3/frame/Page.h"
#include "quenda3/frame/PageHost.h"

namespace korvane {

// The bars of a frame, over its page host and its composer's lines
// (quenda3/bars).
std::unique_ptr<BarSet> MakeBars(PageHost& host, ComposedLines& lines);

class CMainFrame : public PageHost, private ComposerHost {
 public:
  CMainFrame(KeyOutput& keys, WindowHost& host, Launcher& launcher);
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;
  virtual ~CMainFrame();

  // ---------------------------------------------------------------------
  // Frame: start-up, pages, geometry, dispatch, hit-testing, painting.

  // Start-up (Startup.cpp). PreCreateWindow gives the window its start size,
  // creates it and computes the key cells of the first page; false when the
  // window could not be created. LoadStockQuickList appends the lines of the
  // stock list file (GBK text) to the bars' stock list, or the built-in list
  // (LoadDefaultStockList) when the list is still empty.
  bool PreCreateWindow();
  void LoadStockQuickList(const std::string& fileName);

  // Pages, size presets and painting (Pages.cpp), and the page after a pick
  // that completed the phrase (CompletePhrase). ShowPage shows a page:
  // the page's cells, then its own extras (Page::Enter: the symbol bar it
  // fills, its first face or line), then, unless InPlace, the window at its
  // home position. OnEraseBkgnd paints the whole client area into dc, the
  // off-screen image of one paint (WindowWidth x WindowHeight), which the
  // window then copies in one step; it changes no state.
  void ShowPage(PageId page, PageSwitch how = PageSwitch::InPlace) override;
  // The page object of `page` (PageId::NoPage: none).
  Page* PageObject(PageId page) const;
  template <class P>
  P& PageAs(PageId page) const {
    return dynamic_cast<P&>(*PageObject(page));
  }
  PageTraits ShownTraits() const override;
  void CompletePhrase() override;
  // Puts `page` in the table in the place of its id's page (tests).
  void ReplacePage(std::unique_ptr<Page> page);
  void ComputeKeyCells() override;
  void CycleWindowSize() override;
  // The window's client area took another size (a size preset, or the window
  // system's own answer to a request): the cells follow it.
  void OnSize();
  bool OnEraseBkgnd(Canvas& dc);

  // Mouse input dispatch and the target window (Dispatch.cpp). Client points
  // for the button and move handlers, screen points for the others.
  void OnLButtonDown(unsigned flags, Point point);
  void OnLButtonDblClk(unsigned flags, Point point);
  void OnMouseMove(unsigned flags, Point point) override;
  // Where the window that follows the pointer stands for a pointer at half
  // the given client point: its home (and the offset) less that half, the
  // home kept where every client point can come under a pointer on the
  // frame's screen.
  Point FollowPlace(Point half);
  void OnLButtonUp(unsigned flags, Point point);
  // OnNcHitTest is the window's first step for each pointer event, before
  // the button and move handlers (not a query): the frame part under the
  // screen point; the pointer leaving the client area (LeavePointerToFrame)
  // ends or suspends the stroke.
  int OnNcHitTest(Point screen);
  void LeavePointerToFrame(Point screen);
  void OnNcLButtonUp(int hitTest, Point screen);
  void OnMoving(int side, Rect& proposed);
  // The window was put at `position` by someone else (the window manager or
  // another program): that place becomes its home, as after a caption drag.
  void OnMove(Point position);
  void PreTranslateMessage();
  void RestoreTargetFocus();
  // The hit of a client point on the page shown: its cell and fine position
  // (the fields a page's hit-tests do not judge keep their last values).
  PageHit HitTestPage(Point point) const;
  // The one step of each button or move event that changes the pointer's
  // state before the handlers run: the fine units follow the cells, and the
  // hit goes into HitColumn/HitRow and FineColumn/FineRow.
  void TrackPointer(Point point);

  // Stroke state (StrokeSteps.cpp). ClearCandidates blanks the caption and
  // has the composer clear its candidates.
  void BeginStroke(unsigned flags, Point point);
  void EndStroke(unsigned flags, Point point);
  void ClearCandidates();
  // The page shown keeps the anchor where its board is drawn about it
  // (Page::FitAnchor).
  void FitAnchorToBoard();

  // The built-in stock list (StockList.cpp), when the file gives none
  // (virtual, so that a test can stand in for it).
  virtual void LoadDefaultStockList();

  // ---------------------------------------------------------------------
  // The composition (quenda3/composer): its text, the candidates and words
  // it gathered, the lookups it makes through the dictionary libraries.
  StrokeComposer& Composing() override { return composer_; }
  const StrokeComposer& Composing() const override { return composer_; }

  // The bars (quenda3/bars).
  BarSet& Bars() override { return *bars_; }
  const BarSet& Bars() const override { return *bars_; }

  // Ctrl+Alt+Del on the keyboards starts the system monitor
  // (SystemMonitor.cpp): KORVANE_SYSTEM_MONITOR, else an installed monitor,
  // else a terminal running top.
  void StartSystemMonitor() override;

  // The pages, indexed by PageId (Page.h, quenda3/pages/PageTable.cpp).
  PageTable Pages;

  // ---------------------------------------------------------------------
  // The platform beside the PageHost's Keys and Host.
  Launcher& Programs;

 private:
  // ComposerHost: the caption at the composition's end (MainFrame.cpp).
  void ShowWindowCaption(const CString& text) override;

  StrokeComposer composer_{*this};
  std::unique_ptr<BarSet> bars_ = MakeBars(*this, composer_.LinesForBars());
};

}  // namespace korvane
