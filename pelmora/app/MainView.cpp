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
#include <ctime>
#include <optional>

#include "pelmora/app/WindowFrame.h"

namespace korvane::pelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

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
    if (std::optional<QMargins> frame = FrameBeforeShown(*this)) {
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
  std::optional<QMargins> frame = WindowManagerFrame(*this);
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
