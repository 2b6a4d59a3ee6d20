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
#include <ctime>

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
  // The bounds are the window's outer ones, frame included. The frame is
  // known only once the window manager has framed the shown window: until
  // then the window takes the whole size, and FitFrame takes the frame off.
  placed_ = bounds;
  framePending_ = true;
  move(bounds.left, bounds.top);
  resize(bounds.width, bounds.height);
  if (!frameWatch_.isActive()) {
    frameWatch_.setInterval(20);
    connect(&frameWatch_, &QTimer::timeout, this, &MainView::FitFrame, Qt::UniqueConnection);
    frameWatch_.start();
    frameWatchStarted_.start();
  }
}

void MainView::FitFrame() {
  QSize frame = frameGeometry().size() - size();
  // A window manager frames the window soon after it is shown; without one
  // (or with a frameless one) the outer size is the window's own.
  bool framed = isVisible() && !frame.isEmpty() && frame != QSize(0, 0);
  if (framePending_ && framed) {
    framePending_ = false;
    resize(std::max(1, placed_.width - frame.width()),
           std::max(1, placed_.height - frame.height()));
    move(placed_.left, placed_.top);
  }
  if (!framePending_ || frameWatchStarted_.elapsed() > 5000) {
    framePending_ = false;
    frameWatch_.stop();
  }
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
