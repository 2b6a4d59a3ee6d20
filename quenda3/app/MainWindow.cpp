#include "quenda3/app/MainWindow.h"

#include <QBackingStore>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/Gbk.h"
#include "platform/qt/ClientCanvas.h"
#include "platform/qt/NoFocusWindow.h"
#include "platform/qt/QImageCanvas.h"
#include "quenda3/bars/BarColours.h"
#include "quenda3/frame/KeyLabelTables.h"
#include "quenda3/frame/Page.h"
#include "quenda3/lookup/HanziTables.h"

namespace korvane {

namespace {

const QColor kBorderColour(212, 208, 200);
const QColor kBorderShadow(128, 128, 128);
const QColor kCaptionColour(122, 150, 223);
const QColor kCaptionText(255, 255, 255);

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
Rect FromQRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

Point GlobalPoint(QMouseEvent* event) {
  QPoint p = event->globalPosition().toPoint();
  return {p.x(), p.y()};
}

unsigned Flags(QMouseEvent* event) { return (event->buttons() & Qt::LeftButton) ? MK_LBUTTON : 0; }

// Nothing may leave a Qt event handler by an exception: a fault in the frame
// is reported on stderr, the event is dropped and the program goes on.
template <class Handler>
void Guarded(const char* event, Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quenda3: %s dropped: %s\n", event, e.what());
  } catch (...) {
    std::fprintf(stderr, "quenda3: %s dropped: unknown exception\n", event);
  }
}

}  // namespace

// A report of another place that arrives this soon after a request is the
// window manager's answer to it.
constexpr int kOwnMoveMs = 500;

MainWindow::MainWindow(X11Desktop& desktop) : QWidget(nullptr), desktop_(desktop) {
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus;
  // On a Wayland desktop the window bypasses the X window manager of the
  // compositor's Xwayland. weston's places a new window where it likes,
  // gives it the focus whatever its hints say, and draws it elsewhere than
  // the X server has it; sway's tiles it and ignores its moves; mutter's and
  // kwin's keep it inside the screen while it follows the pointer, and until
  // their answer arrives the window is not where it asked to be. A window
  // that bypasses them stands where it asks to, above the managed windows,
  // and never gets the focus; it has no entry in the task bar.
  if (OnXwayland()) flags |= Qt::BypassWindowManagerHint;
  setWindowFlags(flags);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  settle_.setSingleShot(true);
  settle_.setInterval(kOwnMoveMs);
  connect(&settle_, &QTimer::timeout, this, [this] {
    Guarded("placement", [this] {
      if (isVisible()) Adopt(geometry(), true);
    });
  });
  warming_.ReadyAhead(
      LikelyBarCharacters(GlyphWarming::AheadFor(1), kCandidateBarLineCharacters));
  warm_.setSingleShot(true);
  connect(&warm_, &QTimer::timeout, this, [this] { Guarded("idle", [this] { WarmStep(); }); });
}

void MainWindow::WarmWhenIdle() {
  CMainFrame* frame = Frame();
  if (frame == nullptr) return;
  const bool current =
      warming_.Started() && warming_.Target() == frame->BarFont(2 * frame->FineUnitX);
  if (!current || !warming_.Done()) warm_.start(kWarmIdleMs);
}

void MainWindow::WarmStep() {
  CMainFrame* frame = Frame();
  if (frame == nullptr || !isVisible()) return;
  // The font of the bar as it is now (a Zoom step changes it), at the
  // screen's resolution, as the paints draw it.
  warming_.Start(frame->BarFont(2 * frame->FineUnitX), devicePixelRatioF());
  warming_.ReadyIn(&client_, bars::kCandidateBarColours.text,
                        bars::kCandidateBarColours.background);
  if (warming_.Step()) warm_.start(0);
}

int MainWindow::FullScreenWidth() { return WorkArea().Width(); }

// The client height of a window as tall as the work area: less the caption strip.
int MainWindow::FullScreenHeight() { return WorkArea().Height() - FrameDecor::kCaption; }

Rect MainWindow::WorkArea() { return FreeBounds(Monitors()); }

// Qt keeps the monitors and their work areas up to date from the window
// system's notices: asking costs no request.
std::vector<MonitorArea> MainWindow::Monitors() {
  std::vector<MonitorArea> monitors;
  for (QScreen* screen : QGuiApplication::screens())
    monitors.push_back({FromQRect(screen->geometry()), FromQRect(screen->availableGeometry())});
  return monitors;
}

Point MainWindow::Pointer() {
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

Rect MainWindow::WindowGeometry() { return FromQRect(geometry_); }

bool MainWindow::CreateFrameWindow(int width, int height) {
  geometry_.setSize(QSize(width, height));
  resize(width, height);
  const bool created = winId() != 0;
  if (QWindow* window = windowHandle()) window->installEventFilter(this);
  return created;
}

// The window's reports of its own moves are taken here and go no further:
// Qt marks the window manager's frame extents stale at every report and reads
// them again for every move it passes on, a round trip to the X server for
// every move of a window that follows the pointer. A move changes nothing in
// the frame; the extents are read when something asks for them. Such a
// report is one of where the widget already is (the answer to the last
// request), or, while the widget stands where it was last asked to be, one
// of an earlier place asked for: a busy window manager answers the requests
// late, after the window has been asked on, and the answer to the last one
// is still to come.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Move && watched == windowHandle()) {
    const QPoint at = static_cast<QMoveEvent*>(event)->pos();
    if (at == geometry().topLeft()) {
      Guarded("move", [this] { Adopt(geometry(), false); });
      return true;
    }
    if (!placing_ && geometry() == geometry_ &&
        requested_.Answers(FromQRect(QRect(at, geometry_.size())), FromQRect(geometry_)))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::Place(QRect placed) {
  // Kept reachable on the monitor where that moves it least.
  Rect wanted = FromQRect(placed);
  Point best{wanted.left, wanted.top};
  long long bestShift = -1;
  for (const MonitorArea& m : Monitors()) {
    Point p = FrameDecor::Reachable(wanted, m.available);
    long long shift = std::abs(static_cast<long long>(p.x) - wanted.left) +
                      std::abs(static_cast<long long>(p.y) - wanted.top);
    if (bestShift < 0 || shift < bestShift) {
      best = p;
      bestShift = shift;
    }
  }
  placed.moveTo(best.x, best.y);
  sinceRequest_.start();
  settle_.start();
  if (placed == geometry_) return;
  geometry_ = placed;
  requested_.Asked(FromQRect(placed));
  // The move and resize events Qt sends from within are the request, not its answer.
  placing_ = true;
  setGeometry(geometry_);
  placing_ = false;
}

void MainWindow::ShowTopmost(int x, int y) {
  Place(QRect(QPoint(x, y), geometry_.size()));
  placing_ = true;
  setGeometry(geometry_);
  placing_ = false;
  winId();
  KeepOutOfFocus(windowHandle());
  // Bypassing the window manager, the window keeps itself above the others.
  if (windowFlags().testFlag(Qt::BypassWindowManagerHint)) stayAbove_.Watch(windowHandle());
  show();
  raise();
  repaint();
}

// A move keeps what the window shows (a new size is painted anyway): the
// client area is painted again only if it changed.
void MainWindow::MoveWindow(int x, int y, int width, int height, bool repaint) {
  Place(QRect(x, y, width, height));
  if (repaint) Invalidate();
}

void MainWindow::Adopt(const QRect& reported, bool settled) {
  if (placing_ || reported.isEmpty()) return;
  const bool recent = sinceRequest_.isValid() && sinceRequest_.elapsed() < kOwnMoveMs;
  const PlacementRequests::Report report =
      requested_.Classify(FromQRect(reported), FromQRect(geometry_), settled, recent);
  if (report == PlacementRequests::Report::Own) return;
  const bool resized = reported.size() != geometry_.size();
  geometry_ = reported;
  CMainFrame* frame = Frame();
  if (resized && frame != nullptr) frame->OnSize();
  if (report == PlacementRequests::Report::Adjusted || frame == nullptr ||
      press_ == PressPart::Caption)
    return;
  // Moved by another program or by the window manager on its own: the new
  // place is the home of the window, as after a caption drag, and a place
  // that cannot be reached is left at once.
  if (desk_ != nullptr) desk_->FollowPoint({reported.x(), reported.y()});
  frame->OnMove(ToFrame(Point{reported.x(), reported.y()}));
  Place(reported);
}

void MainWindow::moveEvent(QMoveEvent*) {
  Guarded("move", [this] { Adopt(geometry(), false); });
}

void MainWindow::resizeEvent(QResizeEvent*) {
  Guarded("resize", [this] { Adopt(geometry(), false); });
}

Rect MainWindow::ClientRect() {
  return FrameDecor::ClientRect(geometry_.width(), geometry_.height());
}

Point MainWindow::ScreenToClient(Point screen) {
  Point o = FrameDecor::ClientOrigin();
  return {screen.x - geometry_.x() - o.x, screen.y - geometry_.y() - o.y};
}

int MainWindow::DefaultHitTest(Point screen) {
  return FrameDecor::HitTest(geometry_.width(), geometry_.height(),
                             {screen.x - geometry_.x(), screen.y - geometry_.y()});
}

// The frame asks for a repaint after every event that may have changed what
// it shows; most pointer moves change nothing. One check after the event:
// the client area is painted (and sent to the X server) only when the
// frame's drawing is not what the window shows.
void MainWindow::Invalidate() {
  if (checkPending_) return;
  checkPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        checkPending_ = false;
        Guarded("paint", [this] { RepaintIfChanged(); });
      },
      Qt::QueuedConnection);
}

void MainWindow::RepaintIfChanged() {
  CMainFrame* frame = Frame();
  if (frame == nullptr || frame->WindowWidth <= 0 || frame->WindowHeight <= 0) return;
  const QRegion changed = RecordClient(*frame);
  if (!changed.isEmpty()) update(changed);
}

QRegion MainWindow::RecordClient(CMainFrame& frame) {
  const QRegion changed = client_.Record(
      frame.WindowWidth, frame.WindowHeight, [&frame](Canvas& dc) { frame.OnEraseBkgnd(dc); },
      devicePixelRatioF());
  Point origin = FrameDecor::ClientOrigin();
  Rect client = ClientRect();
  return changed.translated(origin.x, origin.y) &
         QRect(origin.x, origin.y, client.Width(), client.Height());
}

// Through the desktop's own connection, which is flushed at once: the window
// is out of the way before the caller goes on (Qt would send the request only
// when its event loop next runs).
void MainWindow::ShowMinimized(bool minimized) {
  if (minimized) {
    desktop_.Iconify(MainWindowHandle());
  } else {
    desktop_.Restore(MainWindowHandle());
  }
}

// The caption strip shows the caption as it is, empty too; the window's
// title, which window lists and switchers show, falls back to the product
// title the window starts with while the caption is empty.
void MainWindow::SetCaption(const std::string& gbk) {
  caption_ = QString::fromStdString(Cp936ToUtf8(gbk));
  setWindowTitle(caption_.isEmpty() ? QString::fromStdString(Cp936ToUtf8(H218)) : caption_);
  update(ToQRect(FrameDecor::CaptionRect(geometry_.width())));
}

WindowHandle MainWindow::MainWindowHandle() { return static_cast<WindowHandle>(winId()); }
WindowHandle MainWindow::ForegroundWindow() { return desktop_.ActiveWindow(); }
bool MainWindow::IsWindow(WindowHandle window) { return desktop_.IsWindow(window); }
void MainWindow::SetForegroundWindow(WindowHandle window) { desktop_.Activate(window); }

bool MainWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  // The idle work waits while events come.
  if (warm_.isActive()) warm_.start(kWarmIdleMs);
  if (eventType == "xcb_generic_event_t" && stayAbove_.Take(message)) return true;
  if (CMainFrame* frame = Frame()) Guarded("X event", [frame] { frame->PreTranslateMessage(); });
  return false;
}

void MainWindow::PaintDecor(QPainter& painter) {
  int w = geometry_.width();
  int h = geometry_.height();
  painter.fillRect(0, 0, w, h, kBorderColour);
  painter.setPen(kBorderShadow);
  painter.drawRect(0, 0, w - 1, h - 1);
  painter.fillRect(ToQRect(FrameDecor::CaptionRect(w)), kCaptionColour);

  QRect minimize = ToQRect(FrameDecor::MinimizeBox(w));
  QRect close = ToQRect(FrameDecor::CloseBox(w));
  for (const QRect& box : {minimize, close}) {
    painter.fillRect(box, kBorderColour);
    painter.setPen(kBorderShadow);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
  }
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(minimize.left() + 6, minimize.bottom() - 6, minimize.right() - 6,
                   minimize.bottom() - 6);
  painter.drawLine(close.left() + 6, close.top() + 6, close.right() - 6, close.bottom() - 6);
  painter.drawLine(close.left() + 6, close.bottom() - 6, close.right() - 6, close.top() + 6);

  QRect text = ToQRect(FrameDecor::CaptionRect(w));
  text.setLeft(text.left() + 6);
  text.setRight(minimize.left() - FrameDecor::kBoxGap);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(14);
  painter.setFont(font);
  painter.setPen(kCaptionText);
  painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font).elidedText(caption_, Qt::ElideRight, text.width()));
}

void MainWindow::paintEvent(QPaintEvent* event) {
  Guarded("paint", [&] {
    Point origin = FrameDecor::ClientOrigin();
    Rect client = ClientRect();
    const QRect clientArea(origin.x, origin.y, client.Width(), client.Height());
    CMainFrame* frame = Frame();
    const bool framed = frame != nullptr && frame->WindowWidth > 0 && frame->WindowHeight > 0;
    // The kept image of the client area is the backing store's own pixels
    // there, which Qt keeps from paint to paint: drawn only where the
    // frame's drawing changes, never copied. (Where the store's pixels
    // cannot be drawn on so, or the window is painted onto another device,
    // as QWidget::render does, the image is one of its own, copied in.)
    QPainter painter(this);
    QImage canvas;
    if (framed) {
      QBackingStore* store = backingStore();
      QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
      if (device != nullptr && device->devType() == QInternal::Image &&
          painter.paintEngine()->paintDevice() == device)
        canvas = ClientCanvas(*static_cast<QImage*>(device), clientArea,
                              QSize(frame->WindowWidth, frame->WindowHeight), devicePixelRatioF());
      client_.DrawOn(canvas.isNull() ? nullptr : &canvas);
    }
    if (!clientArea.contains(event->region().boundingRect())) {
      PaintDecor(painter);
      // The decor's fill went over the client area within the region: the
      // image is drawn there again.
      if (!canvas.isNull())
        client_.Lose(ClientPart(event->region(), clientArea, devicePixelRatioF()));
    }
    if (!framed) return;
    // The frame paints the kept image, which is drawn again only when the
    // frame paints something else than it shows. It is at the screen's own
    // resolution, so that text stays sharp on a scaled desktop. What the
    // new drawing changes outside this paint's region is painted next: the
    // window shows all of the image. (Drawn on the store's pixels, it is
    // sent to the window then.)
    const QRegion missing = RecordClient(*frame) - event->region();
    if (!missing.isEmpty())
      QMetaObject::invokeMethod(
          this, [this, missing] { update(missing); }, Qt::QueuedConnection);
    if (canvas.isNull()) {
      const QImage& image = client_.Draw();
      painter.setClipRect(clientArea);
      painter.drawImage(origin.x, origin.y, image);
    } else {
      painter.end();
      client_.Draw();
    }
    WarmWhenIdle();
  });
}

void MainWindow::HandlePress(QMouseEvent* event, bool doubleClick) {
  CMainFrame* frame = Frame();
  if (frame == nullptr || event->button() != Qt::LeftButton) return;
  Point screen = GlobalPoint(event);
  if (DefaultHitTest(screen) != HTCLIENT) TakePlaceOfPress(event);
  switch (frame->OnNcHitTest(ToFrame(screen))) {
    case HTCLIENT:
      press_ = PressPart::Client;
      if (doubleClick) {
        frame->OnLButtonDblClk(MK_LBUTTON, ScreenToClient(screen));
      } else {
        frame->OnLButtonDown(MK_LBUTTON, ScreenToClient(screen));
      }
      break;
    case HTCAPTION:
      press_ = PressPart::Caption;
      dragStart_ = screen;
      dragWindowStart_ = geometry_.topLeft();
      break;
    case HTCLOSE:
      press_ = PressPart::Close;
      break;
    case HTMINBUTTON:
      press_ = PressPart::Minimize;
      break;
    default:
      press_ = PressPart::Frame;
      break;
  }
}

// A window manager may keep the window short of a place it was asked for
// and say nothing (openbox, asked again for a place past where it stopped
// the window at a screen edge): the window is not where geometry_ says. A
// press tells where the window is, by its place in the window. One that
// geometry_ puts off the client area is taken where the window is, so that
// what shows of the caption can be grabbed. Presses over the client area are
// left as they are: while the window follows the pointer, the window lags
// behind the places asked for.
void MainWindow::TakePlaceOfPress(QMouseEvent* event) {
  const QPoint at = (event->globalPosition() - event->position()).toPoint();
  // Within a pixel: rounding on a scaled screen.
  if ((at - geometry_.topLeft()).manhattanLength() <= 1) return;
  geometry_.moveTo(at);
  requested_.Forget();
  if (desk_ != nullptr) desk_->FollowPoint({at.x(), at.y()});
  if (CMainFrame* frame = Frame()) frame->OnMove(ToFrame(Point{at.x(), at.y()}));
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
  Guarded("press", [&] { HandlePress(event, false); });
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  Guarded("double click", [&] { HandlePress(event, true); });
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  Guarded("move", [&] { HandleMove(event); });
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
  Guarded("release", [&] { HandleRelease(event); });
}

void MainWindow::HandleMove(QMouseEvent* event) {
  CMainFrame* frame = Frame();
  if (frame == nullptr) return;
  Point screen = GlobalPoint(event);
  if (press_ == PressPart::Caption && (event->buttons() & Qt::LeftButton)) {
    Rect proposed{dragWindowStart_.x() + screen.x - dragStart_.x,
                  dragWindowStart_.y() + screen.y - dragStart_.y, 0, 0};
    proposed.right = proposed.left + geometry_.width();
    proposed.bottom = proposed.top + geometry_.height();
    // The window's screen is the monitor its top left is dragged onto.
    if (desk_ != nullptr) desk_->FollowPoint({proposed.left, proposed.top});
    Rect onFrame = ToFrame(proposed);
    frame->OnMoving(0, onFrame);
    return;
  }
  // With the button held the moves keep coming after the pointer has left
  // the window; one that is outside counts as the pointer leaving over the frame.
  if (frame->OnNcHitTest(ToFrame(screen)) == HTCLIENT)
    frame->OnMouseMove(Flags(event), ScreenToClient(screen));
}

void MainWindow::HandleRelease(QMouseEvent* event) {
  CMainFrame* frame = Frame();
  if (frame == nullptr || event->button() != Qt::LeftButton) return;
  PressPart pressed = press_;
  press_ = PressPart::None;
  if (pressed == PressPart::Caption) return;
  Point screen = GlobalPoint(event);
  // A release outside the window belongs to whatever lies there.
  if (DefaultHitTest(screen) == HTNOWHERE) return;
  int code = frame->OnNcHitTest(ToFrame(screen));
  if (code == HTCLIENT) {
    frame->OnLButtonUp(0, ScreenToClient(screen));
  } else if (code == HTCLOSE && pressed == PressPart::Close) {
    close();
  } else if (code == HTMINBUTTON && pressed == PressPart::Minimize) {
    showMinimized();
  } else {
    frame->OnNcLButtonUp(code, ToFrame(screen));
  }
}

}  // namespace korvane
