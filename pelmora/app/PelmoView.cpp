/*
 * Bridges the pinyin pad's model and its Qt window: Qt events go into the model, and the model's
 * requests for position, size, caption and text come back through the view's methods. Paint and
 * resize events read the model's labels and edit pad box. Mouse events pass through Pointer, which
 * queues them, to Deliver, which turns screen pixels into client twips. The two share the record
 * of the client area's origin, which MoveTo also updates so that a drag keeps its bearings while
 * the window moves. ShowPad loads the model on its first call, and the input-method callback does
 * nothing until then.
 */
#include "pelmora/app/PelmoView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "pelmora/app/InputMethodFocus.h"
#include "pelmora/app/PadButtons.h"
#include "pelmora/app/PadPainting.h"
#include "pelmora/app/ShowInFront.h"
#include "pelmora/app/StrandedComposition.h"

// Xlib's macros after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace korvane::pelmora {
namespace {

constexpr double kTw = kPadTwipsPerPixel;
// The window's colour, &H808000.
constexpr uint32_t kFormColour = 0x808000;

QString Q(const std::string& s) { return QString::fromStdString(s); }

int Px(double twips) { return kPadScale.XToPixels(twips); }

// The pad's icon: 32 x 32, the window's teal with 拼 on a white key.
QIcon PadIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(QColor(0, 128, 128));
  QPainter p(&pixmap);
  p.fillRect(4, 4, 24, 24, Qt::white);
  p.setFont(PadFont({LabelFamily::Song, 15, false}, QFont(), kPadScale, &pixmap));
  p.setPen(QColor(0x40, 0, 0));
  p.drawText(QRect(4, 4, 24, 24), Qt::AlignCenter, QString::fromUtf8("拼"));
  return QIcon(pixmap);
}

// A missing setting and one stored empty both give the default input method.
std::string StartInputMethod(Settings& settings) {
  std::optional<std::string> name = settings.Read(kPinyinPadSection, kPinyinInputMethodKey);
  return name && !name->empty() ? *name : kDefaultPinyinInputMethod;
}

// Qt names a window without a title after the application: the title is
// emptied on the window itself.
void ClearNativeTitle(QWidget* window) {
  // The interface is null when Qt does not run on X11. The window handle is tested before winId(),
  // which would otherwise create the native window.
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display() || !window->windowHandle()) return;
  Display* display = x11->display();
  ::Window id = static_cast<::Window>(window->winId());
  const unsigned char nothing[] = "";
  // Zero elements with PropModeReplace leave the property present but empty. Both the UTF-8 name
  // and the older WM_NAME are emptied, since a window manager may fall back from one to the other.
  XChangeProperty(display, id, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, nothing, 0);
  XChangeProperty(display, id, XA_WM_NAME, XA_STRING, 8, PropModeReplace, nothing, 0);
  // Xlib buffers requests, so without the flush the old title could stay up until something else
  // is sent.
  XFlush(display);
}

}  // namespace

// pad_ is declared before keystrokes_ and is therefore initialised first. Its callback reaches
// keystrokes_ through `this`, so it must not be called while pad_ is being constructed.
PelmoView::PelmoView(KeystrokeSender& keystrokes, Clipboard& clipboard,
                     InputMethodSwitch& inputMethods, ShapeCodePadOpener& shapeCodePad,
                     Settings& settings, LoadedForms& forms)
    : QWidget(nullptr, Qt::Window),
      pad_(
          *this, [this](const std::string& keys) { keystrokes_.Send(keys, true); }, clipboard,
          inputMethods, shapeCodePad, StartInputMethod(settings)),
      keystrokes_(keystrokes),
      forms_(forms) {
  setObjectName("Pelmo");
  setWindowIcon(PadIcon());
  // Closing the window, as Unload does, also deletes the view, so whoever outlives it needs a
  // guarded pointer.
  setAttribute(Qt::WA_DeleteOnClose);
  // A click on a label leaves the focus where it is. This is set before the focus proxy, because
  // Qt passes a widget's policy on to its proxy and the edit pad must stay focusable.
  setFocusPolicy(Qt::NoFocus);
  // Without tracking, Qt reports moves only while a button is held.
  setMouseTracking(true);
  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  text1_->setFrame(false);
  text1_->setFont(PadFont({LabelFamily::Song, 11.25, false}, font(), kPadScale, this));
  setFocusProxy(text1_);
  // The change handling follows the committed text, never the input
  // method's pending input.
  text1Text_ = new EditPadText(
      text1_, [this] { Guarded("pinyin pad edit pad", [&] { pad_.Text1Change(); }); });
  auto* focus = focus_ = new InputMethodFocus(
      text1_, {[this] { Guarded("pinyin pad focus", [&] { pad_.Text1GotFocus(); }); },
               [this] { Guarded("pinyin pad focus", [&] { pad_.Text1SettleInputMethod(); }); },
               [this] { Guarded("pinyin pad focus", [&] { pad_.Text1LostFocus(); }); },
               [this] { Guarded("pinyin pad focus", [&] { pad_.Text1FocusLeft(); }); }});
  // Sees the input-method events before the watches above (it may drop one).
  auto* stranded = new StrandedComposition(text1_, inputMethods);
  // The callback can outlive the view, so the QPointer is tested before focus and stranded, which
  // the view's life bounds, are used. The pending composition is dropped before the model hears of
  // the change, and the focus is renewed last.
  inputMethods.WhenFrameworkChanges([view = QPointer<PelmoView>(this), focus, stranded] {
    if (!view || !view->loaded_) return;
    stranded->DropComposition();
    Guarded("pinyin pad input method", [&] { view->pad_.InputMethodFrameworkChanged(); });
    focus->Refocus();
  });
  resize(Px(kPadDesignWidth), Px(kPadDesignHeight));
  forms_.Add(this);
}

PelmoView::~PelmoView() {
  // The edit pad loses the focus when the window's children go, after this
  // class is gone: its focus watch must not call into the view then.
  delete focus_;
  forms_.Remove(this);
}

void PelmoView::ShowPad() {
  // Only the first showing places the window, at 309, 46 in pixels (4635 / 15 and 690 / 15); later
  // ones leave it where the user put it.
  if (!loaded_) move(Px(4635), Px(690));
  ShowInFront(*this);
  text1_->setFocus();
  if (!loaded_) {
    // Set before FormLoad runs, so that a nested ShowPad cannot load the model twice.
    loaded_ = true;
    Guarded("pinyin pad load", [&] { pad_.FormLoad(); });
  }
}

void PelmoView::ShowPadWithText(const std::string& utf8) {
  ShowPad();
  // Set after ShowPad, so that a first load has already run and cannot replace the text.
  text1Text_->Set(Q(utf8));
}

void PelmoView::SetCaption(const std::string& utf8) {
  setWindowTitle(Q(utf8));
  if (utf8.empty()) ClearNativeTitle(this);
}

// Measures the outer frame, window manager's border included, which is also what move() places.
std::pair<double, double> PelmoView::Position() {
  QRect frame = frameGeometry();
  return {kPadScale.XToTwips(frame.x()), kPadScale.YToTwips(frame.y())};
}

bool PelmoView::MoveTo(double left, double top) {
  if (isMaximized() || isFullScreen()) return false;
  QPoint to(Px(left), Px(top));
  move(to);
  // The window manager may carry out the move later, so the origin is worked out at once. With a
  // frame-to-client offset of (1, 24), a move to (309, 46) gives (310, 70).
  clientOrigin_ = to + frameToClient_;
  return true;
}

std::pair<double, double> PelmoView::ClientSize() {
  return {kPadScale.XToTwips(width()), kPadScale.YToTwips(height())};
}

std::pair<double, double> PelmoView::ScreenSize() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return {0, 0};
  return {kPadScale.XToTwips(s->geometry().width()), kPadScale.YToTwips(s->geometry().height())};
}

std::string PelmoView::EditText() { return text1Text_->Text().toStdString(); }
void PelmoView::SetEditText(const std::string& utf8) { text1Text_->Set(Q(utf8)); }
void PelmoView::PutCaretAtEnd() {
  text1_->deselect();
  text1_->setCursorPosition(static_cast<int>(text1_->text().size()));
}

void PelmoView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The labels show above the edit pad.
  PaintPad(p, *this, kFormColour, pad_.Labels(), kPadScale,
           QRect(0, 0, width(), text1_->geometry().top()));
}

void PelmoView::resizeEvent(QResizeEvent*) {
  // The model lays itself out for the new size first, because the box read next depends on it.
  Guarded("pinyin pad resize", [&] { pad_.FormResize(width() * kTw, height() * kTw); });
  text1_->setGeometry(PixelBox(pad_.EditPadBox(), kPadScale));
}

void PelmoView::mousePressEvent(QMouseEvent* e) {
  // A press or release carries the one button that changed, while a move carries all the buttons
  // held.
  Pointer({PointerKind::Press, PadButtons(e->button()), e->globalPosition()});
}

void PelmoView::mouseMoveEvent(QMouseEvent* e) {
  Pointer({PointerKind::Move, PadButtons(e->buttons()), e->globalPosition()});
}

void PelmoView::mouseReleaseEvent(QMouseEvent* e) {
  Pointer({PointerKind::Release, PadButtons(e->button()), e->globalPosition()});
}

// A handler may let Qt process events and so re-enter here. The nested call only appends, and the
// outer loop delivers its event once the current handler returns: a release arriving during a
// press is handled after it.
void PelmoView::Pointer(PointerEvent e) {
  pending_.push_back(e);
  if (handling_) return;
  handling_ = true;
  while (!pending_.empty()) {
    // Copied and removed before delivery, since nested calls add to the queue meanwhile.
    PointerEvent next = pending_.front();
    pending_.pop_front();
    Guarded("pinyin pad pointer", [&] { Deliver(next); });
  }
  handling_ = false;
  update();
}

void PelmoView::Deliver(const PointerEvent& e) {
  // During a capture the origin comes from MoveTo alone, as the position Qt reports may lag behind
  // the pad's own moves.
  if (!captured_) {
    // At rest the window stands where it is shown.
    clientOrigin_ = mapToGlobal(QPoint(0, 0));
    frameToClient_ = clientOrigin_ - frameGeometry().topLeft();
  }
  // With the origin at 310, a pointer at 350 on the screen is 40 pixels in, or 600 twips.
  double x = (e.global.x() - clientOrigin_.x()) * kTw;
  double y = (e.global.y() - clientOrigin_.y()) * kTw;
  switch (e.kind) {
    case PointerKind::Press:
      // One button owns the capture: further presses are ignored until it is released.
      if (captured_) return;
      captured_ = true;
      capturedButton_ = e.buttons;
      pad_.PointerPress(e.buttons, x, y);
      break;
    case PointerKind::Move:
      pad_.PointerMove(e.buttons, x, y);
      break;
    case PointerKind::Release:
      // Releasing another button, or one whose press was never delivered, does not end the
      // capture.
      if (!captured_ || e.buttons != capturedButton_) return;
      pad_.PointerRelease(e.buttons, x, y);
      captured_ = false;
      break;
  }
  update();
}

}  // namespace korvane::pelmora
