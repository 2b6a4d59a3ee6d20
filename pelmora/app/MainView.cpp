#include "pelmora/app/MainView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>

#include "platform/x11/XErrorTrap.h"

// Xlib's macros after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace korvane::pelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A property of 32-bit items (windows, cardinals, atoms) of a window, at most
// `most` of them; empty when the window lacks it.
std::vector<unsigned long> Longs(Display* display, Window window, const char* name, Atom type,
                                 long most = 16) {
  Atom property = XInternAtom(display, name, False);
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, property, 0, most, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      data) {
    if (actualType == type && format == 32) {
      const unsigned long* v = reinterpret_cast<const unsigned long*>(data);
      values.assign(v, v + count);
    }
    XFree(data);
  }
  return values;
}

// Whether a window manager announces itself (on the root and on its own
// check window); without one nothing frames a window.
bool WindowManagerAnnounced(Display* display) {
  XErrorTrap trap(display);
  std::vector<unsigned long> check =
      Longs(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.size() != 1) return false;
  std::vector<unsigned long> own =
      Longs(display, static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return !trap.Failed() && own.size() == 1 && own[0] == check[0];
}

// The extents the window manager gives the window (zero when it leaves the
// window unframed); nothing while it has not said.
std::optional<QMargins> FrameExtents(Display* display, Window window) {
  std::vector<unsigned long> e = Longs(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (e.size() != 4) return std::nullopt;
  return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                  static_cast<int>(e[3]));
}

QIcon ToolbarIcon(const std::string& key, QStyle* style) {
  if (key == "Open") return style->standardIcon(QStyle::SP_DialogOpenButton);
  if (key == "Help") return style->standardIcon(QStyle::SP_MessageBoxQuestion);
  return style->standardIcon(QStyle::SP_FileDialogDetailedView);
}

}  // namespace

MainView::MainView(Settings& settings, Launcher& launcher, Pads& pads, LoadedForms& forms)
    : form_(*this, settings, launcher, pads, forms), forms_(forms) {
  setObjectName("frmMain");
  setWindowTitle(kStartWindowCaption);
  setAttribute(Qt::WA_DeleteOnClose);
  BuildMenus();
  BuildToolbar();
  BuildStatusBar();
  forms_.Add(this);
}

MainView::~MainView() { forms_.Remove(this); }

void MainView::BuildMenus() {
  std::vector<QMenu*> menus;
  for (const MenuTitle& title : kMenuTitles) {
    QMenu* menu = menuBar()->addMenu(Q(title.caption));
    menu->setEnabled(title.enabled);
    menus.push_back(menu);
  }
  for (const MenuItem& item : kMenuItems) {
    QMenu* menu = menus[static_cast<size_t>(item.menu)];
    if (std::string(item.caption) == "-") {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(Q(item.caption));
    action->setObjectName(item.name);
    action->setEnabled(item.enabled);
    if (*item.shortcut) action->setShortcut(QKeySequence(Q(item.shortcut)));
    std::string name = item.name;
    connect(action, &QAction::triggered, this,
            [this, name] { Guarded(name, [&] { form_.MenuClick(name); }); });
  }
}

void MainView::BuildToolbar() {
  QToolBar* toolbar = addToolBar("tbToolBar");
  toolbar->setObjectName("tbToolBar");
  toolbar->setMovable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (const ToolbarButton& button : kToolbarButtons) {
    QAction* action = toolbar->addAction(ToolbarIcon(button.key, style()), Q(button.caption));
    action->setToolTip(Q(button.tooltip));
    action->setObjectName(button.key);
    std::string key = button.key;
    connect(action, &QAction::triggered, this,
            [this, key] { Guarded("toolbar " + key, [&] { form_.TbToolBarButtonClick(key); }); });
  }
}

void MainView::BuildStatusBar() {
  for (int i = 0; i < 3; ++i) {
    statusPanels_[i] = new QLabel(this);
    if (i == 0)
      statusBar()->addWidget(statusPanels_[i], 1);
    else
      statusBar()->addPermanentWidget(statusPanels_[i]);
  }
  UpdateStatusBar();
  connect(&clock_, &QTimer::timeout, this, &MainView::UpdateStatusBar);
  clock_.start(1000);
}

void MainView::UpdateStatusBar() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<std::string, 3> panels = StatusPanels(local);
  for (int i = 0; i < 3; ++i) {
    QString text = Q(panels[static_cast<size_t>(i)]);
    if (statusPanels_[i]->text() != text) statusPanels_[i]->setText(text);
  }
}

void MainView::LoadAndShow() {
  form_.FormLoad();
  show();
}

TwipsScale MainView::Scale() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return TwipsScale();
  return TwipsScale(s->logicalDotsPerInchX(), s->logicalDotsPerInchY());
}

std::vector<PixelRect> MainView::Screens() {
  std::vector<PixelRect> areas;
  QScreen* primary = QGuiApplication::primaryScreen();
  auto add = [&](QScreen* s) {
    QRect r = s->availableGeometry();
    areas.push_back({r.x(), r.y(), r.width(), r.height()});
  };
  if (primary) add(primary);
  for (QScreen* s : QGuiApplication::screens())
    if (s != primary) add(s);
  return areas;
}

void MainView::Place(const PixelRect& bounds) {
  // The bounds are the window's outer ones, frame included. A window manager
  // that tells the frame of a window before it maps it gets the window's own
  // area at once, so the window first shows at its size.
  placed_ = bounds;
  if (!isVisible()) {
    if (std::optional<QMargins> frame = FrameBeforeShown()) {
      framePending_ = false;
      setGeometry(bounds.left + frame->left(), bounds.top + frame->top(),
                  std::max(1, bounds.width - frame->left() - frame->right()),
                  std::max(1, bounds.height - frame->top() - frame->bottom()));
      emit FrameSettled(QRect(bounds.left, bounds.top, bounds.width, bounds.height));
      return;
    }
  }
  // Else the frame is known only once the window manager has framed the
  // shown window: until then the window takes the whole size, and FitFrame
  // takes the frame off.
  framePending_ = true;
  move(bounds.left, bounds.top);
  resize(bounds.width, bounds.height);
  if (!frameWatch_.isActive()) {
    frameWatch_.setInterval(20);
    connect(&frameWatch_, &QTimer::timeout, this, &MainView::FitFrame, Qt::UniqueConnection);
    frameWatch_.start();
  }
}

void MainView::FitFrame() {
  if (!framePending_) {
    frameWatch_.stop();
    return;
  }
  if (!isVisible()) return;
  // A busy window manager may frame the window long after it was shown: the
  // watch ends on what the window manager says, not after a while.
  std::optional<QMargins> frame = WindowManagerFrame();
  if (!frame) return;
  framePending_ = false;
  frameWatch_.stop();
  // The window's own area inside the frame, placed from the frame's own
  // sides: Qt may learn of the frame only after the window manager said it.
  // Not framed: the outer size is the window's own.
  if (!frame->isNull())
    setGeometry(placed_.left + frame->left(), placed_.top + frame->top(),
                std::max(1, placed_.width - frame->left() - frame->right()),
                std::max(1, placed_.height - frame->top() - frame->bottom()));
  emit FrameSettled(QRect(placed_.left, placed_.top, placed_.width, placed_.height));
}

std::optional<QMargins> MainView::FrameBeforeShown() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return std::nullopt;
  Window root = DefaultRootWindow(display);
  XErrorTrap trap(display);
  if (!WindowManagerAnnounced(display)) return QMargins();
  std::vector<unsigned long> supported = Longs(display, root, "_NET_SUPPORTED", XA_ATOM, 4096);
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  if (std::find(supported.begin(), supported.end(), request) == supported.end())
    return std::nullopt;
  // The window exists (unmapped) for the window manager to answer on.
  Window window = static_cast<Window>(winId());
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = request;
  event.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
  XFlush(display);
  // The window manager answers by setting the extents; one that takes long
  // (a busy machine) leaves the frame to FitFrame after the window shows.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!trap.Failed()) {
    if (std::optional<QMargins> frame = FrameExtents(display, window)) return frame;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

std::optional<QMargins> MainView::WindowManagerFrame() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  // Not on X11: the platform's own frame is all there is to know.
  if (!display) return MeasuredFrame();
  Window window = static_cast<Window>(winId());
  Window root = DefaultRootWindow(display);
  XErrorTrap trap(display);
  if (!WindowManagerAnnounced(display)) return QMargins();
  auto extents = [&] { return FrameExtents(display, window); };
  if (std::optional<QMargins> frame = extents()) return frame;
  // A window manager without extents has managed the window once it has
  // mapped it: the frame is then the window it put the window into (Qt
  // measures it), or none when it left the window on the root.
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return std::nullopt;
  Window treeRoot = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &treeRoot, &parent, &children, &count)) return std::nullopt;
  if (children) XFree(children);
  if (trap.Failed()) return std::nullopt;
  // The extents may have come while the window was being mapped.
  if (std::optional<QMargins> frame = extents()) return frame;
  if (parent == root) return QMargins();
  return MeasuredFrame();
}

QMargins MainView::MeasuredFrame() {
  QRect outer = frameGeometry();
  QRect inner = geometry();
  QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                 outer.right() - inner.right(), outer.bottom() - inner.bottom());
  if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
    return QMargins();
  return frame;
}

PixelRect MainView::Bounds() {
  QRect outer = frameGeometry();
  // Not framed yet: the bounds placed.
  if (framePending_) return placed_;
  return {outer.x(), outer.y(), outer.width(), outer.height()};
}

WindowState MainView::State() {
  if (isMinimized()) return WindowState::Minimized;
  if (isMaximized()) return WindowState::Maximized;
  return WindowState::Normal;
}

std::string MainView::ChooseOpenFile(const std::string& title, const std::string& filterDescription,
                                     const std::vector<std::string>& patterns) {
  // The desktop matches names case-sensitively; offer each type in its
  // lower and upper case as well.
  QStringList globs;
  for (const std::string& p : patterns) {
    for (QString glob : {Q(p), Q(p).toLower(), Q(p).toUpper()})
      if (!globs.contains(glob)) globs << glob;
  }
  QString filter = Q(filterDescription) + " (" + globs.join(' ') + ")";
  return QFileDialog::getOpenFileName(this, Q(title), QDir::homePath(), filter).toStdString();
}

void MainView::ShowMessage(const std::string& title, const std::string& text) {
  QMessageBox::information(this, Q(title), Q(text), QMessageBox::Ok);
}

void MainView::closeEvent(QCloseEvent* event) {
  if (!unloaded_) {
    unloaded_ = true;
    Guarded("closing the start window", [&] { form_.FormUnload(); });
  }
  event->accept();
  // With the start window gone the program ends, whatever else is left.
  QCoreApplication::quit();
}

}  // namespace korvane::pelmora
