/*
 * Puts a toolbar, an address row and a web view into one window and translates between them and
 * the form object that decides what happens. User input, the timer and the web view's signals go
 * into `form_`, which answers by calling back into the view to set the caption, address list,
 * layout or page. Sizes cross that border in twips and are turned into pixels here. `busy_` tracks
 * whether a page is loading, and `loaded_` holds back layout until the form has been loaded.
 * LoadAndShow has to run before StartFrameSettled has any effect.
 */
#include "pelmora/app/BrowserView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

#include "pelmora/app/WindowFrame.h"

namespace korvane::pelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

PixelRect Pixels(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The designed inner area of the window, twips.
constexpr double kDesignWidth = 8295;
constexpr double kDesignHeight = 8985;

// A key outside the five named ones gets the contents-view icon, so a new toolbar key still shows
// a button.
QIcon BrowserIcon(const std::string& key, QStyle* style) {
  if (key == "Back") return style->standardIcon(QStyle::SP_ArrowBack);
  if (key == "Forward") return style->standardIcon(QStyle::SP_ArrowForward);
  if (key == "Stop") return style->standardIcon(QStyle::SP_BrowserStop);
  if (key == "Refresh") return style->standardIcon(QStyle::SP_BrowserReload);
  if (key == "Home") return style->standardIcon(QStyle::SP_DirHomeIcon);
  return style->standardIcon(QStyle::SP_FileDialogContentsView);
}

}  // namespace

// `form_` receives this object twice, as window and as engine, before any child widget exists. Its
// constructor may therefore keep the references but must not call back through them.
BrowserView::BrowserView(Settings& settings, LoadedForms& forms,
                         const std::string& defaultStartAddress)
    : form_(*this, *this, settings, defaultStartAddress), forms_(forms) {
  setObjectName("frmBrowser");
  setAttribute(Qt::WA_DeleteOnClose);
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("tbToolBar");
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (const std::string& key : kBrowserToolbarKeys) {
    QAction* action = toolbar_->addAction(BrowserIcon(key, style()), Q(key));
    action->setObjectName(Q(key));
    // The key is captured by value because the handler outlives the loop variable.
    connect(action, &QAction::triggered, this,
            [this, key] { Guarded("browser " + key, [&] { form_.TbToolBarButtonClick(key); }); });
  }
  addressPanel_ = new QWidget(this);
  addressPanel_->setObjectName("picAddress");
  addressLabel_ = new QLabel("&Address:", addressPanel_);
  addressBox_ = new QComboBox(addressPanel_);
  addressBox_->setObjectName("cboAddress");
  addressBox_->setEditable(true);
  addressBox_->setInsertPolicy(QComboBox::NoInsert);
  addressLabel_->setBuddy(addressBox_);
  // A chosen item navigates; the list's own rearranging does not (it does
  // not raise "activated").
  connect(addressBox_, &QComboBox::activated, this, [this](int index) {
    Guarded("browser address",
            [&] { form_.CboAddressClick(addressBox_->itemText(index).toStdString()); });
  });
  // The box passes its keys on to its line edit; Enter is caught at the box.
  addressBox_->installEventFilter(this);

  web_ = new QWebEngineView(this);
  web_->setObjectName("brwWebBrowser");
  connect(web_, &QWebEngineView::loadStarted, this, [this] { busy_ = true; });
  // The success flag is ignored, so a failed load runs both steps too. `busy_` is cleared first,
  // so the form already sees Busy() as false in them.
  connect(web_, &QWebEngineView::loadFinished, this, [this](bool) {
    busy_ = false;
    Guarded("browser navigation", [&] { form_.RecordVisitedAddress(); });
    Guarded("browser title", [&] { form_.ShowPageTitle(); });
  });
  // Title changes during a load are passed over; the loadFinished handler shows the title once the
  // load ends.
  connect(web_, &QWebEngineView::titleChanged, this, [this] {
    if (!busy_) Guarded("browser title", [&] { form_.ShowPageTitle(); });
  });
  timer_.setInterval(kBrowserTimerMs);
  connect(&timer_, &QTimer::timeout, this,
          [this] { Guarded("browser timer", [&] { form_.TimTimer(); }); });
  forms_.Add(this);
}

// Closing deletes the view, so the entry made by the constructor is taken out here; `forms_` must
// outlive the view.
BrowserView::~BrowserView() { forms_.Remove(this); }

// Worked out anew on each call, so a window moved to a screen with another resolution is measured
// by that screen.
TwipsScale BrowserView::Scale() const {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return TwipsScale();
  return TwipsScale(s->logicalDotsPerInchX(), s->logicalDotsPerInchY());
}

QRect BrowserView::ToPixels(const TwipsRect& r) const {
  PixelRect p = Scale().ToPixels(r);
  return QRect(p.left, p.top, p.width, p.height);
}

void BrowserView::LoadAndShow(const QRect& startWindowFrame) {
  TwipsScale scale = Scale();
  // At 96 dots per inch a pixel is 15 twips, which makes the inner area 553 by 599 pixels.
  int width = scale.XToPixels(kDesignWidth);
  int height = scale.YToPixels(kDesignHeight);
  QScreen* s = QGuiApplication::primaryScreen();
  QRect area = s ? s->availableGeometry() : QRect(0, 0, width, height);
  // The frame the window manager will put around the window goes beside
  // the start window's frame as well (a window manager that does not tell
  // it in time: the window alone).
  const std::optional<QMargins> frame = FrameBeforeShown(*this);
  const QMargins sides = frame.value_or(QMargins());
  beside_.emplace(width, height,
                  FrameSides{sides.left(), sides.top(), sides.right(), sides.bottom()},
                  PixelRect{area.x(), area.y(), area.width(), area.height()});
  PixelRect place = beside_->Place(Pixels(startWindowFrame));
  // The window's own area inside the frame's place, or, with the frame not
  // known, the frame's place.
  if (frame) {
    // setGeometry places the area inside the frame, while move places the frame itself. With a
    // place at 100, 50 and sides of 4 left and 30 top, the inner area starts at 104, 80.
    setGeometry(place.left + sides.left(), place.top + sides.top(), width, height);
  } else {
    move(place.left, place.top);
    resize(width, height);
  }
  show();
  // Set only after show(), so that resize events sent while showing do not reach the form before
  // FormLoad, which is given the size the window really got.
  loaded_ = true;
  form_.FormLoad(scale.XToTwips(this->width()), scale.YToTwips(this->height()));
}

void BrowserView::StartFrameSettled(const QRect& startWindowFrame) {
  if (!beside_) return;
  // Where the frame stands (while Qt does not know the frame yet: where the
  // window was moved to).
  QPoint at = frameGeometry().topLeft();
  // An empty result leaves the window where it stands.
  if (std::optional<PixelRect> place =
          beside_->StartFrameSettled(Pixels(startWindowFrame), at.x(), at.y()))
    move(place->left, place->top);
}

void BrowserView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!loaded_) return;
  TwipsScale scale = Scale();
  Guarded("browser layout",
          [&] { form_.FormResize(scale.XToTwips(width()), scale.YToTwips(height())); });
}

bool BrowserView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == addressBox_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Guarded("browser address",
              [&] { form_.CboAddressKeyPress(13, addressBox_->currentText().toStdString()); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void BrowserView::SetCaption(const std::string& caption) {
  QString text = Q(caption);
  if (windowTitle() != text) setWindowTitle(text);
}

void BrowserView::SetAddressList(const std::vector<std::string>& items, int selected) {
  // Holds back the box's own signals until the function returns, so refilling the list does not
  // look like a change of selection to listeners.
  QSignalBlocker block(addressBox_);
  addressBox_->clear();
  for (const std::string& item : items) addressBox_->addItem(Q(item));
  addressBox_->setCurrentIndex(selected);
}

void BrowserView::SetAddressText(const std::string& text) { addressBox_->setEditText(Q(text)); }

void BrowserView::SetTimerEnabled(bool enabled) {
  // start() on a running timer would begin its interval again, so repeated enabling leaves the
  // countdown alone.
  if (enabled && !timer_.isActive()) timer_.start();
  if (!enabled) timer_.stop();
}

void BrowserView::ApplyLayout(const BrowserLayout& layout) {
  toolbar_->setGeometry(ToPixels(layout.toolbar));
  // The label and the box are children of this panel, so their rectangles count from the panel's
  // corner, the others from the window's.
  addressPanel_->setGeometry(ToPixels(layout.addressPanel));
  addressLabel_->setGeometry(ToPixels(layout.addressLabel));
  addressBox_->setGeometry(ToPixels(layout.addressBox));
  web_->setGeometry(ToPixels(layout.browser));
}

void BrowserView::Navigate(const std::string& address) {
  QUrl url = QUrl::fromUserInput(Q(address));
  if (!url.isValid()) {
    std::fprintf(stderr, "pelmora: \"%s\" is not an address\n", address.c_str());
    return;
  }
  // Set before the load, so Busy() is true at once and not only when loadStarted arrives.
  busy_ = true;
  web_->load(url);
}

void BrowserView::GoBack() { web_->back(); }
void BrowserView::GoForward() { web_->forward(); }
void BrowserView::Reload() { web_->reload(); }

void BrowserView::Stop() {
  web_->stop();
  // Cleared here without waiting for loadFinished, so Busy() is false as soon as Stop returns.
  busy_ = false;
}

// A page without a title is named by its address.
std::string BrowserView::LocationName() {
  QString title = web_->title();
  return (title.isEmpty() ? web_->url().toString() : title).toStdString();
}

std::string BrowserView::LocationAddress() { return web_->url().toString().toStdString(); }

}  // namespace korvane::pelmora
