// Mouse input dispatch: press, move and release handed to the page shown and
// to its bars; the pointer over the frame; the caption drag; the window that
// follows the pointer; and the target window that typed input goes to.
#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {

namespace {

bool IsLetterPage(int page) { return page >= 5 && page <= 9; }

}  // namespace

// Runs for every event the window system delivers: the window check, which
// asks the window system, comes last, so that it is made only when the
// foreground has changed.
void CMainFrame::PreTranslateMessage() {
  WindowHandle foreground = Host.ForegroundWindow();
  if (foreground != 0 && foreground != TargetWindow && foreground != Host.MainWindowHandle() &&
      Host.IsWindow(foreground)) {
    TargetWindow = foreground;
  }
}

void CMainFrame::RestoreTargetFocus() {
  if (TargetWindow == 0 || !Host.IsWindow(TargetWindow)) return;
  if (Host.ForegroundWindow() == TargetWindow) return;
  Host.SetForegroundWindow(TargetWindow);
}

void CMainFrame::HitTestPage(Point point) {
  switch (ShownPage()) {
    case 0:
      HitTestStandardKeyboard(HitColumn, HitRow, point.x, point.y);
      HitTestFine(FineColumn, FineRow, point.x, point.y);
      break;
    case 1:
      HitTestKeypad(HitColumn, HitRow, point.x, point.y);
      break;
    case 2:
      HitTestStockKeypad(HitColumn, HitRow, point.x, point.y);
      HitTestFineColumn(FineColumn, FineRow, point.x, point.y);
      break;
    case 3:
      HitTestRadicalCell(HitColumn, HitRow, point.x, point.y);
      break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      HitTestCell(HitColumn, HitRow, point.x, point.y);
      HitTestFine(FineColumn, FineRow, point.x, point.y);
      break;
    default:
      break;
  }
}

void CMainFrame::OnLButtonDown(unsigned flags, Point point) {
  RestoreTargetFocus();
  int page = ShownPage();
  // A stroke that left the window over its frame goes on with this press.
  if (!(StrokeOutside == 1 && ButtonDown == 1 && IsLetterPage(page))) BeginStroke(flags, point);
  HitTestPage(point);

  if (page >= 0 && page <= 3) {
    AnchorCell = {HitColumn, HitRow};
  } else if (page == 6 || page == 7) {
    if (HitRow == 2 || HitRow == 3 || (HitRow == 4 && HitColumn >= 2 && HitColumn <= 4)) {
      AnchorCell = {HitColumn, HitRow};
    }
    if (HitRow == 0 || HitRow == 1) AnchorCell.column = 4;
  } else if (page == 5 || page == 8 || page == 9) {
    if (HitRow == 2 || HitRow == 3 || (HitRow == 4 && HitColumn >= 1 && HitColumn <= 7)) {
      AnchorCell = {HitColumn, HitRow};
    }
  }

  switch (page) {
    case 0: {
      bool fnLayer = FnLatch == 1;
      OnStandardKeyboardButtonDown(flags, point, VkLayoutTable[fnLayer ? 1 : 0]);
      if (fnLayer) FnLatch = 0;
      OnSymbolBarButtonDown(flags, point);
      break;
    }
    case 1:
      OnKeypadButtonDown(flags, point);
      break;
    case 2:
      OnStockKeypadButtonDown(flags, point);
      OnStockBarButtonDown(flags, point);
      break;
    case 3:
      if ((HitColumn == 1 && HitRow == 1) || (HitColumn >= 2 && HitColumn <= 7)) RadicalStrokeArmed = 1;
      OnRadicalPageButtonDown(flags, point);
      break;
    case 5:
      CompositionEdited = 0;
      StartPinyinTenColumnStroke(flags, point);
      PickTenColumnLabel(flags, point);
      if (SymbolFace == 1) OnSymbolBarButtonDown(flags, point);
      break;
    case 6:
      CompositionEdited = 0;
      StartPinyin2Stroke(flags, point);
      PickPinyin2Label(flags, point);
      OnCandidateBarButtonDown(flags, point);
      break;
    case 7:
      StartEnglish2Stroke(flags, point);
      PickEnglish2Label(flags, point);
      OnWordBarButtonDown(flags, point);
      if (!WordBar.empty() && HitRow != 0) WordBarShown = 0;
      break;
    case 8:
      StartEnglish1Stroke(flags, point);
      PickTenColumnLabel(flags, point);
      OnWordBarButtonDown(flags, point);
      if (SymbolFace == 1) OnSymbolBarButtonDown(flags, point);
      if (!WordBar.empty() && HitRow != 0) WordBarShown = 0;
      break;
    case 9:
      CompositionEdited = 0;
      StartPinyinTenColumnStroke(flags, point);
      PickTenColumnLabel(flags, point);
      OnCandidateBarButtonDown(flags, point);
      if (SymbolFace == 1) OnSymbolBarButtonDown(flags, point);
      break;
    default:
      break;
  }
  Host.Invalidate();
}

void CMainFrame::OnLButtonDblClk(unsigned flags, Point point) { OnLButtonDown(flags, point); }

void CMainFrame::OnMouseMove(unsigned flags, Point point) {
  int halfX = point.x >> 1;
  int halfY = point.y >> 1;
  PointerMoved = 1;
  HitTestPage(point);
  int page = ShownPage();

  if (page == 6 || page == 7) {
    if (StrokeArmed == 1 && (HitRow == 2 || HitRow == 3)) {
      if (HitColumn - AnchorCell.column >= 3) AnchorCell.column = 7;
      if (AnchorCell.column - HitColumn >= 3) AnchorCell.column = 3;
      ClampAnchorForElevenColumns();
    }
  } else if (page == 5 || page == 8 || page == 9) {
    if (StrokeArmed == 1 && ButtonDown == 1 &&
        (HitRow == 2 || HitRow == 3 || (HitRow == 4 && HitColumn >= 1 && HitColumn <= 7))) {
      if (HitColumn - AnchorCell.column >= 3) AnchorCell.column = 6;
      if (AnchorCell.column - HitColumn >= 3) AnchorCell.column = 4;
      ClampAnchorForTenColumns();
    }
  }

  if (page == 2 && SymbolFace == 0) {
    OnStockBarMouseMove(flags, point);
  } else if (page == 7 && SymbolFace == 0) {
    TrackEnglish2Stroke(flags, point);
    OnWordBarMouseMove(flags, point);
  } else if (page == 6 && ButtonDown == 1) {
    TrackPinyin2Stroke(flags, point);
    OnCandidateBarMouseMove(flags, point);
  } else if (page == 5 && SymbolFace == 0) {
    CandidateBarShown = 0;
    TrackPinyinStroke(flags, point);
    OnSymbolBarMouseMove(flags, point);
  } else if (page == 8 && SymbolFace == 0) {
    TrackEnglish1Stroke(flags, point);
    OnWordBarMouseMove(flags, point);
    OnSymbolBarMouseMove(flags, point);
  } else if (page == 9 && SymbolFace == 0) {
    TrackPinyinStroke(flags, point);
    OnCandidateBarMouseMove(flags, point);
    OnSymbolBarMouseMove(flags, point);
  } else if (page == 0) {
    OnSymbolBarMouseMove(flags, point);
  }

  // The window follows the pointer; its home position stays where it was.
  if (FollowPointer == 1) {
    Host.MoveWindow(WindowX + FollowOffsetX - halfX, WindowY - halfY, WindowWidth, WindowHeight, true);
  }
  Host.Invalidate();
}

void CMainFrame::OnLButtonUp(unsigned flags, Point point) {
  ButtonDown = 0;
  HitTestPage(point);

  // The page is taken once: every handler of its line runs, even after one
  // of them switched the page.
  switch (ShownPage()) {
    case 0:
      OnStandardKeyboardButtonUp(flags, point);
      ShowTypedLine();
      OnSymbolBarButtonUp(flags, point);
      break;
    case 1:
      OnKeypadButtonUp(flags, point);
      break;
    case 2:
      OnStockKeypadButtonUp(flags, point);
      OnStockBarButtonUp(flags, point);
      break;
    case 3:
      if (RadicalStrokeArmed == 1) OnRadicalPageButtonUp(flags, point);
      break;
    case 5:
      CandidateBarShown = 0;
      ReleasePinyinLetter(flags, point);
      OnTenColumnButtonUp(flags, point);
      if (SymbolFace == 1) OnSymbolBarButtonUp(flags, point);
      break;
    case 6:
      if (!CandidateBar.empty()) CandidateBarShown = 1;
      ReleasePinyinLetter(flags, point);
      OnPinyin2ButtonUp();
      OnCandidateBarButtonUp(flags, point);
      break;
    case 7:
      if (!WordBar.empty()) WordBarShown = 1;
      ReleaseEnglish2Letter(flags, point);
      OnEnglish2ButtonUp();
      OnWordBarButtonUp(flags, point);
      break;
    case 8:
      if (!WordBar.empty()) WordBarShown = 1;
      ReleaseEnglish1Letter(flags, point);
      OnTenColumnButtonUp(flags, point);
      OnWordBarButtonUp(flags, point);
      OnSymbolBarButtonUp(flags, point);
      break;
    case 9:
      if (!CandidateBar.empty()) CandidateBarShown = 1;
      ReleasePinyinLetter(flags, point);
      OnTenColumnButtonUp(flags, point);
      OnCandidateBarButtonUp(flags, point);
      if (SymbolFace == 1) OnSymbolBarButtonUp(flags, point);
      break;
    default:
      break;
  }

  EndStroke(flags, point);

  // The caption follows the page shown now.
  int page = ShownPage();
  if (page >= 6 && page <= 9) {
    if (Composition.empty()) {
      ClearCandidates();
    } else {
      CaptionText = Composition;
      if (page == 6 || page == 9) {
        ExpandPinyin(CaptionText);
      } else {
        CaptionText = MakeLower(CaptionText);
      }
      Host.SetCaption(CaptionText);
    }
  }

  if (SymbolFacePrev == 1 && HitRow == 5) SymbolFace = 0;
  SymbolFacePrev = SymbolFace;
  Host.Invalidate();
}

int CMainFrame::OnNcHitTest(Point screen) {
  int code = Host.DefaultHitTest(screen);
  if (code == HTCLIENT) {
    FollowPointer = 1;
    return code;
  }
  FollowPointer = 0;
  FollowOffsetX = Host.FullScreenWidth() >> 2;
  if (RadicalStrokeArmed == 1 && IsPage(3)) {
    DoubleRadicalCode();
    RadicalStrokeArmed = 0;
    Host.Invalidate();
  }
  if (ButtonDown == 1) {
    if (IsPage(8) || IsPage(9)) {
      // The stroke stays open: the next press over the client area goes on with it.
      StrokeOutside = 1;
    } else {
      OnLButtonUp(MK_LBUTTON, Host.ScreenToClient(screen));
    }
  }
  PointerMoved = 0;
  return code;
}

void CMainFrame::OnNcLButtonUp(int, Point) {}

void CMainFrame::OnMoving(int, Rect& proposed) {
  if (proposed.left > 0) WindowX = proposed.left;
  if (proposed.top > 0) WindowY = proposed.top;
  Host.MoveWindow(WindowX, WindowY, WindowWidth, WindowHeight, true);
}

void CMainFrame::OnMove(Point position) {
  WindowX = position.x;
  WindowY = position.y;
}

}  // namespace korvane
