#include "pelmora/app/ZelView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "pelmora/app/InputMethodFocus.h"
#include "pelmora/app/PadButtons.h"
#include "pelmora/app/PadPainting.h"
#include "pelmora/app/ShowInFront.h"
#include "pelmora/app/StrandedComposition.h"
#include "shapecode/StrokeTokens.h"

namespace korvane::pelmora {

namespace {

constexpr double kDesignClientWidth = 4365;
constexpr double kDesignClientHeight = 1905;
constexpr uint32_t kFormColour = 0x808080;
// How long keys wait for the window system to give the edit pad the focus.
constexpr std::chrono::milliseconds kFocusWait{15000};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ZelView::ZelView(ZelFrmServices services, LoadedForms& forms)
    : form_(*this, std::move(services)), forms_(forms) {
  setObjectName("ZelFrm");
  setWindowTitle(kZelFrmTitle);
  setMouseTracking(false);
  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName("Text1");
  text1_->setFont(PadFont({LabelFamily::Song, 11.25, false}, font(), Scale(), this));
  text1_->installEventFilter(this);
  text1_->viewport()->installEventFilter(this);
  setFocusProxy(text1_);
  auto whenLoaded = [this](void (ZelFrm::*handler)()) {
    return [this, handler] {
      if (loaded_) Guarded("the edit pad's focus", [&] { (form_.*handler)(); });
    };
  };
  auto* focus = focus_ = new InputMethodFocus(
      text1_, {whenLoaded(&ZelFrm::Text1GotFocus), whenLoaded(&ZelFrm::Text1SettleInputMethod),
               whenLoaded(&ZelFrm::Text1LostFocus), whenLoaded(&ZelFrm::Text1FocusLeft)});
  // The services went to the form; their switch is a reference, which the
  // move leaves in place.
  auto* stranded = new StrandedComposition(text1_, services.inputMethods);
  services.inputMethods.WhenFrameworkChanges(
      [view = QPointer<ZelView>(this), changed = whenLoaded(&ZelFrm::InputMethodFrameworkChanged),
       focus, stranded] {
        if (!view) return;
        stranded->DropComposition();
        changed();
        focus->Refocus();
      });
  // The change handling follows the committed text, never the input
  // method's pending input.
  text1Text_ = new EditPadText(text1_, [this] {
    if (!loaded_) return;
    Guarded("the edit pad's change", [&] { form_.Text1Change(); });
  });
}

ZelView::~ZelView() {
  // The edit pad loses the focus when the window's children go, after this
  // class is gone: its focus watch must not call into the view then.
  delete focus_;
  forms_.Remove(this);
}

TwipsScale ZelView::Scale() const {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return TwipsScale();
  return TwipsScale(s->logicalDotsPerInchX(), s->logicalDotsPerInchY());
}

void ZelView::ShowPad() {
  if (!loaded_) {
    TwipsScale scale = Scale();
    resize(scale.XToPixels(kDesignClientWidth), scale.YToPixels(kDesignClientHeight));
    forms_.Add(this);
    Guarded("loading the shape-code pad", [&] { form_.FormLoad(); });
    loaded_ = true;
  }
  ShowInFront(*this);
  text1_->setFocus();
}

std::pair<double, double> ZelView::Position() {
  TwipsScale scale = Scale();
  QRect frame = frameGeometry();
  return {scale.XToTwips(frame.x()), scale.YToTwips(frame.y())};
}

bool ZelView::MoveTo(double leftTwips, double topTwips) {
  TwipsScale scale = Scale();
  move(scale.XToPixels(leftTwips), scale.YToPixels(topTwips));
  return true;
}

std::pair<double, double> ZelView::ClientSize() {
  TwipsScale scale = Scale();
  return {scale.XToTwips(width()), scale.YToTwips(height())};
}

std::pair<double, double> ZelView::ScreenSize() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return {0, 0};
  TwipsScale scale = Scale();
  return {scale.XToTwips(s->geometry().width()), scale.YToTwips(s->geometry().height())};
}

void ZelView::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void ZelView::PlaceEditPad(const TwipsRect& rect) {
  PixelRect p = Scale().ToPixels(rect);
  text1_->setGeometry(p.left, p.top, p.width, p.height);
}

std::string ZelView::EditText() { return text1Text_->Text().toStdString(); }

// The text handed over from the pinyin pad: writing goes on at its end,
// also before the window system's focus reaches the edit pad.
void ZelView::SetEditText(const std::string& text) {
  text1Text_->Set(Q(text));
  PutCaretAtEnd();
}

void ZelView::PutCaretAtEnd() { text1_->moveCursor(QTextCursor::End); }

void ZelView::ReplaceSelection(const std::string& text) { text1_->insertPlainText(Q(text)); }

bool ZelView::EnsureEditPadFocus() {
  auto focused = [&] { return isVisible() && isActiveWindow() && text1_->hasFocus(); };
  if (focused()) return true;
  if (isVisible()) {
    activateWindow();
    raise();
    text1_->setFocus();
    // The window manager hands the focus over within milliseconds, within
    // seconds on a busy machine: the event loop runs (and sleeps) until the
    // edit pad has it, or until a limit far past that.
    QEventLoop wait;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &wait, [&] {
      if (focused()) wait.quit();
    });
    check.start(10);
    QTimer::singleShot(kFocusWait, &wait, &QEventLoop::quit);
    if (!focused()) wait.exec();
  }
  if (focused()) return true;
  if (!focusReported_) {
    focusReported_ = true;
    std::fprintf(
        stderr,
        "pelmora: the shape-code pad's edit pad does not have the focus; its keys are not sent\n");
  }
  return false;
}

void ZelView::ShowMessage(const std::string& text) {
  QMessageBox::information(this, Q(kZelFrmTitle), Q(text), QMessageBox::Ok);
}

void ZelView::PaintGridPicture(QPainter& p, const QRect& area) {
  const TwipsScale scale = Scale();
  const double cell = 405 * scale.XToPixels(1440) / 1440.0;
  const QFont radicalFont = PadFont({LabelFamily::Song, 12, true}, font(), scale, this);
  const QFont secondaryFont = PadFont({LabelFamily::Song, 6.5, false}, font(), scale, this);
  for (int column = 0; column < shapecode::kKeyColumns; ++column)
    for (int row = 0; row < shapecode::kKeyRows; ++row) {
      const shapecode::Key key{column, row};
      const std::string name = shapecode::ColumnFirstName(key);
      QRectF c(area.left() + column * cell, area.top() + row * cell, cell, cell);
      p.setPen(Qt::black);
      p.setFont(radicalFont);
      p.drawText(QRectF(c.left() + 1, c.top(), cell * 0.65, cell * 0.65),
                 Qt::AlignLeft | Qt::AlignTop,
                 Q(shapecode::KeyRadical(shapecode::RowFirstName(key))));
      p.setFont(secondaryFont);
      const QColor colours[3] = {QColor(0x80, 0, 0), QColor(0, 0, 0xC0), QColor(0x80, 0, 0)};
      const QPointF places[3] = {{c.left() + cell * 0.62, c.top() + 1},
                                 {c.left() + 1, c.top() + cell * 0.6},
                                 {c.left() + cell * 0.55, c.top() + cell * 0.6}};
      for (int i = 0; i < 3; ++i) {
        const std::string radical = SecondaryRadical(name, i);
        if (radical.empty()) continue;
        p.setPen(colours[i]);
        p.drawText(QRectF(places[i], QSizeF(cell * 0.45, cell * 0.4)), Qt::AlignLeft | Qt::AlignTop,
                   PadText(radical));
      }
    }
}

void ZelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The labels show above the edit pad.
  PaintPad(p, *this, kFormColour, form_.Controls(), Scale(),
           QRect(0, 0, width(), text1_->geometry().top()),
           [this](QPainter& painter, const QRect& box) { PaintGridPicture(painter, box); });
}

std::pair<double, double> ZelView::InPressed(const QPointF& global) const {
  TwipsScale scale = Scale();
  QPointF local = global - QPointF(mapToGlobal(QPoint(0, 0)));
  return {local.x() * 1440.0 / scale.XToPixels(1440) - pressedRect_.left,
          local.y() * 1440.0 / scale.YToPixels(1440) - pressedRect_.top};
}

void ZelView::mousePressEvent(QMouseEvent* event) {
  if (!pressedName_.empty()) return;  // a second button while one is held
  TwipsScale scale = Scale();
  double x = event->position().x() * 1440.0 / scale.XToPixels(1440);
  double y = event->position().y() * 1440.0 / scale.YToPixels(1440);
  const PadLabel* label = form_.LabelAt(x, y);
  if (!label) return;
  // The window manager places the pad after it loaded: the first stroke
  // since the pad was shown slides about where the pad stands now.
  if (!originPlaced_) {
    originPlaced_ = true;
    Guarded("the shape-code pad's place", [&] { form_.SaveWindowOrigin(); });
  }
  pressedName_ = label->name;
  pressedIndex_ = label->index;
  pressedRect_ = label->rect;
  auto [lx, ly] = InPressed(event->globalPosition());
  Guarded("press on " + pressedName_, [&] {
    form_.MouseDown(pressedName_, pressedIndex_, PadButtons(event->button()), lx, ly);
  });
}

void ZelView::mouseMoveEvent(QMouseEvent* event) {
  if (pressedName_.empty()) return;
  auto [lx, ly] = InPressed(event->globalPosition());
  Guarded("move over " + pressedName_, [&] {
    form_.MouseMove(pressedName_, pressedIndex_, PadButtons(event->buttons()), lx, ly);
  });
}

void ZelView::mouseReleaseEvent(QMouseEvent* event) {
  if (pressedName_.empty()) return;
  auto [lx, ly] = InPressed(event->globalPosition());
  std::string name = pressedName_;
  int index = pressedIndex_;
  if (event->buttons() == Qt::NoButton) pressedName_.clear();
  Guarded("release on " + name,
          [&] { form_.MouseUp(name, index, PadButtons(event->button()), lx, ly); });
}

void ZelView::showEvent(QShowEvent* event) {
  originPlaced_ = false;
  QWidget::showEvent(event);
}

void ZelView::resizeEvent(QResizeEvent*) {
  Guarded("placing the edit pad", [&] { form_.FormResize(); });
}

void ZelView::closeEvent(QCloseEvent* event) {
  // A closed pad loads again at its next showing.
  loaded_ = false;
  forms_.Remove(this);
  event->accept();
}

bool ZelView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != text1_->viewport() || !loaded_) return QWidget::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
      type != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (type) {
    case QEvent::MouseButtonPress:
      // A press in the edit widget commits the input method's pending input
      // as it stands; the click's own replay cancels and retypes it instead.
      if (mouse->button() == Qt::LeftButton && text1Text_->Composing()) {
        pressWhileComposing_ = true;
        return true;
      }
      break;
    case QEvent::MouseButtonDblClick:
      afterDoubleClick_ = true;
      Guarded("double click on the edit pad", [&] { form_.Text1DblClick(); });
      if (mouse->button() == Qt::LeftButton && text1Text_->Composing()) {
        pressWhileComposing_ = true;
        return true;
      }
      break;
    case QEvent::MouseButtonRelease: {
      bool swallow = pressWhileComposing_;
      pressWhileComposing_ = false;
      if (afterDoubleClick_) {
        // The release that ends a double click is no click of its own.
        afterDoubleClick_ = false;
      } else if (mouse->button() == Qt::LeftButton &&
                 text1_->viewport()->rect().contains(mouse->position().toPoint())) {
        Guarded("click on the edit pad", [&] { form_.Text1Click(); });
      }
      if (swallow) return true;
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace korvane::pelmora
