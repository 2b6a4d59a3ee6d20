// The Qt window of quenda3: the one window that stays on top and never takes
// the focus. It draws its own border and caption strip, hands every mouse
// event to the CMainFrame (the pointer over the frame first, then the press,
// move or release over the client area), moves itself by a caption drag, and
// paints the client area by letting the frame paint one image kept from
// paint to paint, the client area's pixels in the window's backing store
// (on a screen scaled by a fraction, an image of its own copied in): only
// the part that the frame's drawing changed is drawn, and nothing when it
// changed nothing. It is the frame's WindowHost.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/DeskHost.h"
#include "platform/PlacementRequests.h"
#include "platform/WindowHost.h"
#include "platform/qt/FrameImage.h"
#include "platform/qt/GlyphWarming.h"
#include "platform/qt/StaysAbove.h"
#include "platform/x11/X11Desktop.h"
#include "quenda3/frame/App.h"

namespace korvane {

class MainWindow : public QWidget,
                   public WindowHost,
                   public DeskHost::Screens,
                   public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit MainWindow(X11Desktop& desktop);
  // The application whose main frame this window shows.
  void SetApp(CMyQuenda3App* app) { app_ = app; }
  // The host the frame sees: positions reach the frame through it.
  void SetDesk(DeskHost* desk) { desk_ = desk; }

  // DeskHost::Screens: the monitors as Qt reports them (logical pixels, the
  // work area taken off), the pointer, and the window's place.
  std::vector<MonitorArea> Monitors() override;
  Point Pointer() override;
  Rect WindowGeometry() override;

  // WindowHost, in desktop coordinates; the screen is the free area of all
  // monitors together.
  int FullScreenWidth() override;
  int FullScreenHeight() override;
  Rect WorkArea() override;
  bool CreateFrameWindow(int width, int height) override;
  void ShowTopmost(int x, int y) override;
  void MoveWindow(int x, int y, int width, int height, bool repaint) override;
  Rect ClientRect() override;
  Point ScreenToClient(Point screen) override;
  int DefaultHitTest(Point screen) override;
  void Invalidate() override;
  void ShowMinimized(bool minimized) override;
  void SetCaption(const std::string& gbk) override;
  WindowHandle MainWindowHandle() override;
  WindowHandle ForegroundWindow() override;
  bool IsWindow(WindowHandle window) override;
  void SetForegroundWindow(WindowHandle window) override;

  // Every event the X connection delivers passes here first: the frame notes
  // the window that has the focus.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  // The window's own reports of moves pass here first: see the definition.
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Where a left-button press landed, so that its release and the moves in
  // between go to the same part of the window.
  enum class PressPart { None, Client, Caption, Close, Minimize, Frame };

  CMainFrame* Frame() const { return app_ != nullptr ? app_->MainFrame() : nullptr; }
  // A desktop point or rectangle in the frame's coordinates.
  Point ToFrame(Point p) const { return desk_ != nullptr ? desk_->ToFrame(p) : p; }
  Rect ToFrame(const Rect& r) const { return desk_ != nullptr ? desk_->ToFrame(r) : r; }
  // The work of the mouse handlers, which run it guarded.
  void HandlePress(QMouseEvent* event, bool doubleClick);
  void HandleMove(QMouseEvent* event);
  void HandleRelease(QMouseEvent* event);
  // Takes the window's place from a press, where the window is not where it
  // was last asked to be.
  void TakePlaceOfPress(QMouseEvent* event);
  void PaintDecor(class QPainter& painter);
  // The frame's client area as it paints it now; repainted only when that is
  // not what the window shows.
  void RepaintIfChanged();
  // Records the frame's drawing of the client area: the part of the window
  // that drawing it changes.
  QRegion RecordClient(CMainFrame& frame);
  // Readies what the first bars draw in the font the bar has now (its
  // colours' blend, its Latin letters and signs; GlyphWarming), a step at a
  // time while the window is idle (WarmWhenIdle); an X event puts the next
  // step off until the window is idle again.
  void WarmWhenIdle();
  void WarmStep();
  // Asks for the outer geometry `placed`, kept where it can be reached.
  void Place(QRect placed);
  // The geometry the window system reports: a window manager's placement or
  // clamp, or a move by another program, replaces what was asked for.
  void Adopt(const QRect& reported, bool settled);

  X11Desktop& desktop_;
  CMyQuenda3App* app_ = nullptr;
  DeskHost* desk_ = nullptr;
  // Where the window is: as last asked for, until the window system reports
  // another place. Positions are computed from it and from the pointer's
  // screen position, never from the event's window position, which lags
  // while the window follows the pointer.
  QRect geometry_;
  // The last places asked for, whose reports may still come in (each one
  // answers its request whenever it comes), and the time of the last
  // request. A report of none of them within kOwnMoveMs of a request is the
  // window manager's answer to it; later, another program's.
  PlacementRequests requested_;
  bool placing_ = false;
  QElapsedTimer sinceRequest_;
  // Once the requests have stopped, the place the window system holds is taken.
  QTimer settle_;
  QString caption_;
  // The client area as the frame last painted it: the backing store's
  // pixels there (or an image of its own).
  FrameImage client_;
  // What the bar draws, readied ahead of need, and the timer of the next
  // step: kWarmIdleMs after the last X event or paint, at once after a step.
  GlyphWarming warming_;
  // Above the managed windows while it bypasses the window manager.
  StaysAbove stayAbove_;
  QTimer warm_;
  static constexpr int kWarmIdleMs = 150;
  // A check of the client area is asked for (Invalidate) and not yet made.
  bool checkPending_ = false;
  PressPart press_ = PressPart::None;
  Point dragStart_;
  QPoint dragWindowStart_;
};

}  // namespace korvane
