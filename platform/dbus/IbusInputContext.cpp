#include "platform/dbus/IbusInputContext.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QVariantMap>
#include <cstdio>

namespace korvane {

namespace {

const char kIbusService[] = "org.freedesktop.IBus";
const char kIbusPath[] = "/org/freedesktop/IBus";
const char kContextInterface[] = "org.freedesktop.IBus.InputContext";
// The context shows the text being composed in the window (the window draws
// it), and is told of the focus.
constexpr unsigned kCapabilityPreeditText = 1u << 0;
constexpr unsigned kCapabilityFocus = 1u << 3;
// IBus answers a question about a context or a key at once; the limit only
// ends the wait for an IBus that hangs.
constexpr int kAnswerLimitMs = 10000;

QDBusMessage IbusCall(const QString& path, const char* interface, const char* method) {
  QDBusMessage call = QDBusMessage::createMethodCall(kIbusService, path, interface, method);
  call.setAutoStartService(false);
  return call;
}

// The string of an IBusText (a structure of type name, attachments, text
// and attributes in a variant), "" for any other form. Read through a
// const argument: the non-const structure calls are the writing ones.
QString TextOf(const QDBusVariant& text) {
  const QVariant variant = text.variant();
  if (variant.userType() != qMetaTypeId<QDBusArgument>()) return {};
  const QDBusArgument structure = variant.value<QDBusArgument>();
  if (!structure.currentSignature().startsWith(QLatin1String("(sa{sv}s"))) return {};
  QString typeName, string;
  QVariantMap attachments;
  structure.beginStructure();
  structure >> typeName >> attachments >> string;
  structure.endStructure();
  return string;
}

}  // namespace

IbusInputContext::IbusInputContext(const std::string& address, Handlers handlers)
    : address_(address), handlers_(std::move(handlers)) {
  // A connection of each context's own: one made for a daemon that ended
  // goes with its context.
  static int contexts = 0;
  connection_ = QStringLiteral("korvane-ibus-context-%1").arg(++contexts);
  QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address), connection_);
  if (!bus.isConnected()) {
    Failed("cannot connect to IBus at " + address + ": " + bus.lastError().message().toStdString());
    return;
  }
  QDBusMessage call = IbusCall(kIbusPath, kIbusService, "CreateInputContext");
  call << QStringLiteral("korvane");
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerLimitMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] { Made(watcher); });
}

IbusInputContext::~IbusInputContext() {
  // IBus ends the contexts of a connection that ends.
  QDBusConnection::disconnectFromBus(connection_);
}

void IbusInputContext::Made(QDBusPendingCallWatcher* call) {
  call->deleteLater();
  making_ = false;
  QDBusPendingReply<QDBusObjectPath> reply = *call;
  if (reply.isError()) {
    Failed("IBus makes no input context: " + reply.error().message().toStdString());
    return;
  }
  path_ = reply.value().path();
  QDBusConnection bus(connection_);
  bus.connect(QString(), path_, kContextInterface, "CommitText", this,
              SLOT(OnCommitText(QDBusVariant)));
  bus.connect(QString(), path_, kContextInterface, "UpdatePreeditText", this,
              SLOT(OnUpdatePreeditText(QDBusVariant, uint, bool)));
  bus.connect(QString(), path_, kContextInterface, "HidePreeditText", this,
              SLOT(OnHidePreeditText()));
  bus.connect(QString(), path_, kContextInterface, "ForwardKeyEvent", this,
              SLOT(OnForwardKeyEvent(uint, uint, uint)));
  Call("SetCapabilities", {kCapabilityPreeditText | kCapabilityFocus});
  if (focused_) Call("FocusIn");
  // In order, each after the answer to the one before.
  std::deque<Key> waiting;
  waiting.swap(waiting_);
  for (Key& key : waiting) ProcessKey(key.keysym, key.keycode, key.state, std::move(key.taken));
}

void IbusInputContext::Failed(const std::string& why) {
  making_ = false;
  problem_ = why;
  std::fprintf(stderr, "korvane: %s\n", why.c_str());
  std::deque<Key> waiting;
  waiting.swap(waiting_);
  for (Key& key : waiting)
    if (key.taken) key.taken(false);
}

void IbusInputContext::Call(const char* method, const QVariantList& arguments) {
  if (path_.isEmpty()) return;
  QDBusMessage call = IbusCall(path_, kContextInterface, method);
  call.setArguments(arguments);
  QDBusConnection(connection_).asyncCall(call, kAnswerLimitMs);
}

void IbusInputContext::FocusIn() {
  focused_ = true;
  Call("FocusIn");
}

void IbusInputContext::FocusOut() {
  focused_ = false;
  Call("FocusOut");
}

void IbusInputContext::ProcessKey(unsigned keysym, unsigned keycode, unsigned state,
                                  std::function<void(bool taken)> taken) {
  if (making_) {
    waiting_.push_back({keysym, keycode, state, std::move(taken)});
    return;
  }
  if (path_.isEmpty()) {
    if (taken) taken(false);
    return;
  }
  QDBusMessage call = IbusCall(path_, kContextInterface, "ProcessKeyEvent");
  call << keysym << keycode << state;
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection(connection_).asyncCall(call, kAnswerLimitMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, taken = std::move(taken)] {
    watcher->deleteLater();
    QDBusPendingReply<bool> reply = *watcher;
    if (taken) taken(!reply.isError() && reply.value());
  });
}

void IbusInputContext::OnCommitText(const QDBusVariant& text) {
  if (handlers_.commit) handlers_.commit(TextOf(text));
}

void IbusInputContext::OnUpdatePreeditText(const QDBusVariant& text, uint caret, bool visible) {
  if (handlers_.compose)
    handlers_.compose(visible ? TextOf(text) : QString(), static_cast<int>(caret));
}

void IbusInputContext::OnHidePreeditText() {
  if (handlers_.compose) handlers_.compose(QString(), 0);
}

void IbusInputContext::OnForwardKeyEvent(uint keysym, uint keycode, uint state) {
  if (handlers_.forward) handlers_.forward(keysym, keycode, state);
}

}  // namespace korvane
