#include "pelmora/app/EditPadIbus.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dbus/DBusInputMethodSwitch.h"
#include "platform/dbus/IbusInputContext.h"

namespace korvane::pelmora {

namespace {

// X keycodes are the kernel's plus 8; IBus takes the kernel's.
constexpr unsigned kXKeycodeOffset = 8;

// The pads' edit pads (the pinyin pad's and the shape-code pad's).
bool IsEditPad(const QObject* object) {
  const auto* widget = qobject_cast<const QWidget*>(object);
  if (widget == nullptr || widget->objectName() != QLatin1String("Text1")) return false;
  const QString pad = widget->window()->objectName();
  return pad == QLatin1String("Pelmo") || pad == QLatin1String("ZelFrm");
}

// The key a keysym that IBus hands back stands for: Qt's key and its text.
std::pair<int, QString> QtKey(unsigned keysym) {
  struct Special {
    unsigned keysym;
    int key;
  };
  static constexpr Special kSpecials[] = {
      {0xff08, Qt::Key_Backspace}, {0xff09, Qt::Key_Tab},    {0xff0d, Qt::Key_Return},
      {0xff1b, Qt::Key_Escape},    {0xffff, Qt::Key_Delete}, {0xff50, Qt::Key_Home},
      {0xff51, Qt::Key_Left},      {0xff52, Qt::Key_Up},     {0xff53, Qt::Key_Right},
      {0xff54, Qt::Key_Down},      {0xff57, Qt::Key_End},
  };
  for (const Special& special : kSpecials)
    if (special.keysym == keysym)
      return {special.key, keysym == 0xff0d ? QStringLiteral("\r") : QString()};
  // Latin-1 keysyms are their characters; others carry theirs above 0x1000000.
  const char32_t character = keysym < 0x100 ? keysym : keysym > 0x1000000 ? keysym - 0x1000000 : 0;
  if (character == 0) return {Qt::Key_unknown, QString()};
  const QString text = QString::fromUcs4(&character, 1);
  return {static_cast<int>(text.toUpper().toUcs4().value(0)), text};
}

}  // namespace

EditPadIbus::EditPadIbus(DBusInputMethodSwitch& inputMethods) : inputMethods_(inputMethods) {
  // Qt's IBus module made its context at the start if IBus answered then;
  // from then on it follows IBus by itself.
  const char* module = std::getenv("QT_IM_MODULE");
  qtReachesIbus_ =
      module != nullptr && std::string(module) == "ibus" && !inputMethods_.IbusAddress().empty();
  connect(qGuiApp, &QGuiApplication::focusObjectChanged, this,
          [this](QObject* now) { FocusChanged(now); });
  inputMethods_.WhenFrameworkChanges([this] { Follow(); });
  Follow();
}

EditPadIbus::~EditPadIbus() = default;

void EditPadIbus::Follow() {
  // fcitx5 offers an IBus front end, which Qt's IBus module reaches; there
  // the pads' switch of input method has been seen not to take, and their
  // keys arrived as plain letters.
  const char* module = std::getenv("QT_IM_MODULE");
  if (module != nullptr && std::string(module) == "ibus" && inputMethods_.Fcitx5Runs() &&
      !toldFcitx5ByIbus_) {
    toldFcitx5ByIbus_ = true;
    std::fprintf(stderr,
                 "pelmora: fcitx5 is the input-method framework, but QT_IM_MODULE is ibus: the "
                 "pads' edit pads reach fcitx5 through its IBus front end, where their input "
                 "method may not be made current and their keys typed as plain letters; start "
                 "Pelmora with QT_IM_MODULE=fcitx\n");
  }
  const std::string address = qtReachesIbus_ ? std::string() : inputMethods_.IbusAddress();
  if (context_ && context_->address() == address) return;
  if (context_) {
    qApp->removeEventFilter(this);
    // What was being composed goes with the context.
    if (focused_) {
      QInputMethodEvent ended;
      Give(ended);
    }
    context_.reset();
    focused_ = nullptr;
    std::fprintf(stderr,
                 "pelmora: the pads' edit pads no longer type through IBus's own input "
                 "context\n");
  }
  if (address.empty()) return;
  IbusInputContext::Handlers handlers;
  handlers.commit = [this](const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    Give(commit);
  };
  handlers.compose = [this](const QString& text, int caret) {
    QList<QInputMethodEvent::Attribute> attributes;
    if (!text.isEmpty())
      attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, caret, 1, QVariant());
    QInputMethodEvent compose(text, attributes);
    Give(compose);
  };
  handlers.forward = [this](unsigned keysym, unsigned keycode, unsigned state) {
    const auto [key, text] = QtKey(keysym);
    const bool release = (state & IbusInputContext::kReleaseMask) != 0;
    QKeyEvent forwarded(release ? QEvent::KeyRelease : QEvent::KeyPress, key, Qt::NoModifier,
                        keycode + kXKeycodeOffset, keysym, state & ~IbusInputContext::kReleaseMask,
                        text);
    Give(forwarded);
  };
  context_ = std::make_unique<IbusInputContext>(address, std::move(handlers));
  std::fprintf(stderr,
               "pelmora: the pads' edit pads type through IBus's own input context (Qt's input "
               "module does not reach IBus: it started after pelmora, or QT_IM_MODULE does not "
               "name ibus)\n");
  qApp->installEventFilter(this);
  FocusChanged(QGuiApplication::focusObject());
}

void EditPadIbus::FocusChanged(QObject* now) {
  if (!context_) return;
  if (focused_ == now) return;
  if (focused_) context_->FocusOut();
  focused_ = IsEditPad(now) ? now : nullptr;
  if (focused_) context_->FocusIn();
}

void EditPadIbus::Give(QEvent& event) {
  if (!focused_) return;
  giving_ = true;
  QCoreApplication::sendEvent(focused_, &event);
  giving_ = false;
}

bool EditPadIbus::eventFilter(QObject* watched, QEvent* event) {
  if (giving_ || watched != focused_ || !context_ || !context_->problem().empty()) return false;
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // A key made inside the program carries no X key.
  if (key->nativeVirtualKey() == 0 || key->nativeScanCode() < kXKeycodeOffset) return false;
  unsigned state = key->nativeModifiers();
  if (event->type() == QEvent::KeyRelease) state |= IbusInputContext::kReleaseMask;
  // Typed as it is once IBus has not taken it, after the keys before it.
  std::shared_ptr<QEvent> untaken(key->clone());
  context_->ProcessKey(key->nativeVirtualKey(), key->nativeScanCode() - kXKeycodeOffset, state,
                       [this, untaken](bool taken) {
                         if (!taken) Give(*untaken);
                       });
  return true;
}

}  // namespace korvane::pelmora
