// Mouse input dispatch: press, move and release handed to the page shown and
// to its bars; the pointer over the frame; the caption drag; the window that
// follows the pointer; and the target window that typed input goes to.
#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {

namespace {

bool IsLetterPage(int page) { return page >= PinyinPY3Page && page <= Pinyin1Page; }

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

CMainFrame::PageHit CMainFrame::HitTestPage(Point point) {
  PageHit hit{HitColumn, HitRow, FineColumn, FineRow};
  switch (ShownPage()) {
    case StandardKeyboardPage:
      HitTestStandardKeyboard(hit.column, hit.row, point.x, point.y);
      HitTestFine(hit.fineColumn, hit.fineRow, point.x, point.y);
      break;
    case KeypadPage:
      HitTestKeypad(hit.column, hit.row, point.x, point.y);
      break;
    case StockKeypadPage:
      HitTestStockKeypad(hit.column, hit.row, point.x, point.y);
      HitTestFineColumn(hit.fineColumn, hit.fineRow, point.x, point.y);
      break;
    case RadicalPage:
      HitTestRadicalCell(hit.column, hit.row, point.x, point.y);
      break;
    case PinyinPY3Page:
    case Pinyin2Page:
    case English2Page:
    case English1Page:
    case Pinyin1Page:
      HitTestCell(hit.column, hit.row, point.x, point.y);
      HitTestFine(hit.fineColumn, hit.fineRow, point.x, point.y);
      break;
    default:
      break;
  }
  return hit;
}

void CMainFrame::TrackPointer(Point point) {
  int page = ShownPage();
  if (page == StandardKeyboardPage || page == StockKeypadPage || IsLetterPage(page))
    UpdateFineUnits();
  PageHit hit = HitTestPage(point);
  HitColumn = hit.column;
  HitRow = hit.row;
  FineColumn = hit.fineColumn;
  FineRow = hit.fineRow;
}

void CMainFrame::OnLButtonDown(unsigned flags, Point point) {
  RestoreTargetFocus();
  int page = ShownPage();
  // A stroke that left the window over its frame goes on with this press.
  if (!(StrokeOutside == 1 && ButtonDown == 1 && IsLetterPage(page))) BeginStroke(flags, point);
  TrackPointer(point);

  if (page >= StandardKeyboardPage && page <= RadicalPage) {
    AnchorCell = {HitColumn, HitRow};
  } else if (page == Pinyin2Page || page == English2Page) {
    if (HitRow == 2 || HitRow == 3 || (HitRow == 4 && HitColumn >= 2 && HitColumn <= 4)) {
      AnchorCell = {HitColumn, HitRow};
    }
    if (HitRow == 0 || HitRow == 1) AnchorCell.column = 4;
  } else if (page == PinyinPY3Page || page == English1Page || page == Pinyin1Page) {
    if (HitRow == 2 || HitRow == 3 || (HitRow == 4 && HitColumn >= 1 && HitColumn <= 7)) {
      AnchorCell = {HitColumn, HitRow};
    }
  }

  switch (page) {
    case StandardKeyboardPage: {
      bool fnLayer = FnLatch == 1;
      OnStandardKeyboardButtonDown(flags, point, VkLayoutTable[fnLayer ? 1 : 0]);
      if (fnLayer) FnLatch = 0;
      OnSymbolBarButtonDown(flags, point);
      break;
    }
    case KeypadPage:
      OnKeypadButtonDown(flags, point);
      break;
    case StockKeypadPage:
      OnStockKeypadButtonDown(flags, point);
      OnStockBarButtonDown(flags, point);
      break;
    case RadicalPage:
      if ((HitColumn == 1 && HitRow == 1) || (HitColumn >= 2 && HitColumn <= 7))
        RadicalStrokeArmed = 1;
      OnRadicalPageButtonDown(flags, point);
      break;
    case PinyinPY3Page:
      CompositionEdited = 0;
      StartPinyinTenColumnStroke(flags, point);
      PickTenColumnLabel(flags, point);
      if (SymbolFace == 1) OnSymbolBarButtonDown(flags, point);
      break;
    case Pinyin2Page:
      CompositionEdited = 0;
      StartPinyin2Stroke(flags, point);
      PickPinyin2Label(flags, point);
      OnCandidateBarButtonDown(flags, point);
      break;
    case English2Page:
      StartEnglish2Stroke(flags, point);
      PickEnglish2Label(flags, point);
      OnWordBarButtonDown(flags, point);
      if (!WordBar.empty() && HitRow != 0) WordBarShown = 0;
      break;
    case English1Page:
      StartEnglish1Stroke(flags, point);
      PickTenColumnLabel(flags, point);
      OnWordBarButtonDown(flags, point);
      if (SymbolFace == 1) OnSymbolBarButtonDown(flags, point);
      if (!WordBar.empty() && HitRow != 0) WordBarShown = 0;
      break;
    case Pinyin1Page:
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
  TrackPointer(point);
  int page = ShownPage();

  if (page == Pinyin2Page || page == English2Page) {
    if (StrokeArmed == 1 && (HitRow == 2 || HitRow == 3)) {
      if (HitColumn - AnchorCell.column >= 3) AnchorCell.column = 7;
      if (AnchorCell.column - HitColumn >= 3) AnchorCell.column = 3;
      ClampAnchorForElevenColumns();
    }
  } else if (page == PinyinPY3Page || page == English1Page || page == Pinyin1Page) {
    if (StrokeArmed == 1 && ButtonDown == 1 &&
        (HitRow == 2 || HitRow == 3 || (HitRow == 4 && HitColumn >= 1 && HitColumn <= 7))) {
      if (HitColumn - AnchorCell.column >= 3) AnchorCell.column = 6;
      if (AnchorCell.column - HitColumn >= 3) AnchorCell.column = 4;
      ClampAnchorForTenColumns();
    }
  }

  if (page == StockKeypadPage && SymbolFace == 0) {
    OnStockBarMouseMove(flags, point);
  } else if (page == English2Page && SymbolFace == 0) {
    TrackEnglish2Stroke(flags, point);
    OnWordBarMouseMove(flags, point);
  } else if (page == Pinyin2Page && ButtonDown == 1) {
    TrackPinyin2Stroke(flags, point);
    OnCandidateBarMouseMove(flags, point);
  } else if (page == PinyinPY3Page && SymbolFace == 0) {
    CandidateBarShown = 0;
    TrackPinyinStroke(flags, point);
    OnSymbolBarMouseMove(flags, point);
  } else if (page == English1Page && SymbolFace == 0) {
    TrackEnglish1Stroke(flags, point);
    OnWordBarMouseMove(flags, point);
    OnSymbolBarMouseMove(flags, point);
  } else if (page == Pinyin1Page && SymbolFace == 0) {
    TrackPinyinStroke(flags, point);
    OnCandidateBarMouseMove(flags, point);
    OnSymbolBarMouseMove(flags, point);
  } else if (page == StandardKeyboardPage) {
    OnSymbolBarMouseMove(flags, point);
  }

  // The window follows the pointer; its home position stays where it was.
  if (FollowPointer == 1) {
    Host.MoveWindow(WindowX + FollowOffsetX - halfX, WindowY - halfY, WindowWidth, WindowHeight,
                    true);
  }
  FitAnchorToBoard();
  Host.Invalidate();
}

void CMainFrame::OnLButtonUp(unsigned flags, Point point) {
  ButtonDown = 0;
  TrackPointer(point);

  // The page is taken once: every handler of its line runs, even after one
  // of them switched the page.
  switch (ShownPage()) {
    case StandardKeyboardPage:
      OnStandardKeyboardButtonUp(flags, point);
      ShowTypedLine();
      OnSymbolBarButtonUp(flags, point);
      break;
    case KeypadPage:
      OnKeypadButtonUp(flags, point);
      break;
    case StockKeypadPage:
      OnStockKeypadButtonUp(flags, point);
      OnStockBarButtonUp(flags, point);
      break;
    case RadicalPage:
      if (RadicalStrokeArmed == 1) OnRadicalPageButtonUp(flags, point);
      break;
    case PinyinPY3Page:
      CandidateBarShown = 0;
      ReleasePinyinLetter(flags, point);
      OnTenColumnButtonUp(flags, point);
      if (SymbolFace == 1) OnSymbolBarButtonUp(flags, point);
      break;
    case Pinyin2Page:
      if (!CandidateBar.empty()) CandidateBarShown = 1;
      ReleasePinyinLetter(flags, point);
      OnPinyin2ButtonUp();
      OnCandidateBarButtonUp(flags, point);
      break;
    case English2Page:
      if (!WordBar.empty()) WordBarShown = 1;
      ReleaseEnglish2Letter(flags, point);
      OnEnglish2ButtonUp();
      OnWordBarButtonUp(flags, point);
      break;
    case English1Page:
      if (!WordBar.empty()) WordBarShown = 1;
      ReleaseEnglish1Letter(flags, point);
      OnTenColumnButtonUp(flags, point);
      OnWordBarButtonUp(flags, point);
      OnSymbolBarButtonUp(flags, point);
      break;
    case Pinyin1Page:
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
  if (page >= Pinyin2Page && page <= Pinyin1Page) {
    if (Composition.empty()) {
      ClearCandidates();
    } else {
      CaptionText = Composition;
      if (page == Pinyin2Page || page == Pinyin1Page) {
        ExpandPinyin(CaptionText);
      } else {
        CaptionText = MakeLower(CaptionText);
      }
      Host.SetCaption(CaptionText);
    }
  }

  if (SymbolFacePrev == 1 && HitRow == 5) SymbolFace = 0;
  SymbolFacePrev = SymbolFace;
  FitAnchorToBoard();
  Host.Invalidate();
}

int CMainFrame::OnNcHitTest(Point screen) {
  int code = Host.DefaultHitTest(screen);
  if (code == HTCLIENT) {
    FollowPointer = 1;
  } else {
    LeavePointerToFrame(screen);
  }
  return code;
}

void CMainFrame::LeavePointerToFrame(Point screen) {
  FollowPointer = 0;
  FollowOffsetX = Host.FullScreenWidth() >> 2;
  if (RadicalStrokeArmed == 1 && IsPage(RadicalPage)) {
    DoubleRadicalCode();
    RadicalStrokeArmed = 0;
    Host.Invalidate();
  }
  if (ButtonDown == 1) {
    if (IsPage(English1Page) || IsPage(Pinyin1Page)) {
      // The stroke stays open: the next press over the client area goes on with it.
      StrokeOutside = 1;
    } else {
      OnLButtonUp(MK_LBUTTON, Host.ScreenToClient(screen));
    }
  }
  PointerMoved = 0;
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
