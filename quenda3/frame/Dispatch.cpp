// Mouse input dispatch: press, move and release handed to the page shown and
// to its bars; the pointer over the frame; the caption drag; the window that
// follows the pointer; and the target window that typed input goes to.
#include <algorithm>

#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {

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

PageHit CMainFrame::HitTestPage(Point point) const {
  PageHit hit{HitColumn, HitRow, FineColumn, FineRow};
  if (const Page* page = PageObject(ShownPage())) page->HitTest(*this, point, hit);
  return hit;
}

void CMainFrame::TrackPointer(Point point) {
  const Page* page = PageObject(ShownPage());
  if (page != nullptr && page->UsesFineUnits()) UpdateFineUnits();
  PageHit hit = HitTestPage(point);
  HitColumn = hit.column;
  HitRow = hit.row;
  FineColumn = hit.fineColumn;
  FineRow = hit.fineRow;
}

void CMainFrame::OnLButtonDown(unsigned flags, Point point) {
  RestoreTargetFocus();
  Page* page = PageObject(ShownPage());
  // A stroke that left the window over its frame goes on with this press.
  if (!(StrokeOutside == 1 && ButtonDown == 1 && page != nullptr && page->ResumesStroke()))
    BeginStroke(flags, point);
  TrackPointer(point);
  if (page != nullptr) page->Press(*this, flags, point);
  Host.Invalidate();
}

void CMainFrame::OnLButtonDblClk(unsigned flags, Point point) { OnLButtonDown(flags, point); }

void CMainFrame::OnMouseMove(unsigned flags, Point point) {
  int halfX = point.x >> 1;
  int halfY = point.y >> 1;
  PointerMoved = 1;
  TrackPointer(point);
  if (Page* page = PageObject(ShownPage())) page->Move(*this, flags, point);

  // The window follows the pointer; its home position stays where it was.
  if (FollowPointer == 1) {
    const Point place = FollowPlace({halfX, halfY});
    Host.MoveWindow(place.x, place.y, WindowWidth, WindowHeight, true);
  }
  FitAnchorToBoard();
  Host.Invalidate();
}

namespace {

// v kept in [low, high]; low when the range is empty.
int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

}  // namespace

// While the pointer moves over the client area, the window stands at
// reference - half, so a pointer at screen position s lies over client point
// 2 (s - reference - origin) once the window has caught up: the client
// point p is reached with the pointer at reference + origin + p - p / 2. The
// reference (home plus offset) is kept where that holds on the screen for
// every client point: a home moved off the screen (a caption drag, a place
// the window manager chose), or an offset that carries the window's right
// half past the screen's edge, would leave keys no pointer can reach, and a
// window that nothing brings back.
Point CMainFrame::FollowPlace(Point half) {
  const Rect screen = Host.WorkArea();
  const Rect client = Host.ClientRect();
  const Point origin = FrameDecor::ClientOrigin();
  const int left = Clamp(WindowX + FollowOffsetX, screen.left - origin.x,
                         screen.right - 1 - origin.x - (client.Width() >> 1));
  const int top = Clamp(WindowY, screen.top - origin.y,
                        screen.bottom - 1 - origin.y - (client.Height() >> 1));
  return {left - half.x, top - half.y};
}

void CMainFrame::OnLButtonUp(unsigned flags, Point point) {
  ButtonDown = 0;
  TrackPointer(point);

  // The page is taken once: every handler of its release runs, even after
  // one of them switched the page.
  if (Page* page = PageObject(ShownPage())) page->Release(*this, flags, point);

  EndStroke(flags, point);

  // The caption follows the page shown now.
  const Page* shown = PageObject(ShownPage());
  const CaptionStyle caption = shown != nullptr ? shown->Caption() : CaptionStyle::Unchanged;
  if (caption != CaptionStyle::Unchanged) {
    if (composer_.Text().empty()) {
      ClearCandidates();
    } else {
      CaptionText = caption == CaptionStyle::Pinyin ? composer_.SpelledText()
                                                     : MakeLower(composer_.Text());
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
  if (Page* page = PageObject(ShownPage())) page->PointerLeft(*this);
  if (ButtonDown == 1) {
    const Page* page = PageObject(ShownPage());
    if (page != nullptr && page->ContinuesStrokeOutside()) {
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
