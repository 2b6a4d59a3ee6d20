/*
 * Builds the D-Bus calls for fcitx5's controller and turns the replies into names, focus and
 * problem texts. The methods ending in Call only make a message for the caller to send; NameFrom
 * and FocusedFrom read what came back. Find stores the owner that Run gives out. QuerySwitchable
 * sends through the DBusTalk it is handed, while Find, RunsNow, Suspend and Resume wait for their
 * answers on the calling thread.
 */
#include "platform/dbus/Fcitx5Framework.h"

#include "platform/dbus/Fcitx5Focus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QString>
#include <cstdlib>

namespace korvane {

namespace {

const char kPath[] = "/controller";
const char kInterface[] = "org.fcitx.Fcitx.Controller1";
constexpr int kAnswerTimeoutMs = 2000;

// Calls never start an fcitx5 that does not run (the bus would start it by
// its service file, with a profile of its own, and one that ended stays
// ended).
QDBusMessage Call(const char* method) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(Fcitx5Framework::kService, kPath, kInterface, method);
  call.setAutoStartService(false);
  return call;
}

// Its group: its keyboard layout and its items, a(ss) of input method and
// layout. Read through const arguments (see IbusFramework::NameFrom).
std::vector<std::string> GroupItems(const QDBusMessage& reply) {
  std::vector<std::string> names;
  if (reply.arguments().size() < 2) return names;
  const QVariant items = reply.arguments().at(1);
  if (items.userType() != qMetaTypeId<QDBusArgument>()) return names;
  const QDBusArgument list = items.value<QDBusArgument>();
  // Compared before anything is read, because the loop takes exactly two strings out of each
  // structure. A reply of another shape yields an empty list.
  if (list.currentSignature() != QLatin1String("a(ss)")) return names;
  list.beginArray();
  while (!list.atEnd()) {
    QString name, layout;
    list.beginStructure();
    list >> name >> layout;
    list.endStructure();
    names.push_back(name.toStdString());
  }
  list.endArray();
  return names;
}

}  // namespace

// The connection state alone decides; the environment variable only goes into the text. An empty
// error text is replaced, since the part after the address should still say something.
std::string Fcitx5Framework::SessionBusProblem() {
  const QDBusConnection session = QDBusConnection::sessionBus();
  if (session.isConnected()) return {};
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  std::string why = session.lastError().message().toStdString();
  if (why.empty()) why = "no connection";
  return address != nullptr ? std::string("DBUS_SESSION_BUS_ADDRESS=") + address + ": " + why
                            : "DBUS_SESSION_BUS_ADDRESS is not set: " + why;
}

bool Fcitx5Framework::Find() {
  QDBusConnection session = QDBusConnection::sessionBus();
  // Cleared before the early returns, so that after a failed look Run gives "" and not the owner
  // found earlier.
  owner_.clear();
  if (!session.isConnected()) return false;
  const QDBusReply<QString> owner = session.interface()->serviceOwner(kService);
  if (!owner.isValid() || owner.value().isEmpty()) return false;
  owner_ = owner.value().toStdString();
  return true;
}

// Doubt counts as still running: without a session bus, or on an error such as a timeout, the
// result is true. It is false when the name has no owner or a different one: if run is ":1.20" and
// a restarted fcitx5 owns the name as ":1.45", that run is over.
bool Fcitx5Framework::RunsNow(const std::string& run) const {
  QDBusConnection session = QDBusConnection::sessionBus();
  if (!session.isConnected()) return true;
  QDBusMessage call = QDBusMessage::createMethodCall(
      "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner");
  call << QString::fromLatin1(kService);
  const QDBusMessage reply = session.call(call, QDBus::Block, kAnswerTimeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
    return reply.arguments().first().toString().toStdString() == run;
  // The bus says that nobody owns the name; another error tells nothing.
  return reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

void Fcitx5Framework::Follow(QObject* parent, std::function<void(int retries)> changed) {
  QDBusConnection session = QDBusConnection::sessionBus();
  if (!session.isConnected()) return;
  // Owned by parent, which is also the context of the connection below, so changed is not called
  // once parent is gone.
  auto* watcher =
      new QDBusServiceWatcher(kService, session, QDBusServiceWatcher::WatchForOwnerChange, parent);
  QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, parent,
                   [changed = std::move(changed)] { changed(0); });
}

QDBusMessage Fcitx5Framework::CurrentCall() const { return Call("CurrentInputMethod"); }

QDBusMessage Fcitx5Framework::FocusCall() const { return Call("DebugInfo"); }

std::optional<InputMethodSwitch::FocusedContext> Fcitx5Framework::FocusedFrom(
    const QDBusMessage& reply, const std::string& program, std::string& problem) const {
  std::optional<InputMethodSwitch::FocusedContext> focused;
  // The reply's type is not tested: the text of an error goes through the same parser, and problem
  // is set whenever that yields nothing.
  if (!reply.arguments().isEmpty())
    focused = Fcitx5FocusedContext(reply.arguments().first().toString().toStdString(), program);
  if (!focused)
    problem =
        "fcitx5 does not say which input context has its focus in a form known here "
        "(its DebugInfo); the input method picked in a pad is not noted";
  return focused;
}

QDBusMessage Fcitx5Framework::SwitchCall(const std::string& name) const {
  QDBusMessage call = Call("SetCurrentIM");
  call << QString::fromStdString(name);
  return call;
}

std::string Fcitx5Framework::NameFrom(const QDBusMessage& reply, std::string& problem) const {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    problem =
        "fcitx5 does not say which input method is current: " + reply.errorMessage().toStdString();
    return {};
  }
  return reply.arguments().first().toString().toStdString();
}

// Two calls in a chain: the current group's name, then that group's items. The callbacks keep
// their own names and answer because they may run after this method has returned; talk is held by
// reference and must outlive both. Each path ends in one call of answer, with nullopt when a call
// failed.
void Fcitx5Framework::QuerySwitchable(
    DBusTalk& talk, const std::vector<std::string>& names,
    std::function<void(const InputMethodSwitch::Switchable&)> answer) {
  talk.send(Call("CurrentInputMethodGroup"), kAnswerTimeoutMs,
            [&talk, names, answer = std::move(answer)](const QDBusMessage& reply) {
              if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                talk.report("fcitx5 does not name its input-method group: " +
                            reply.errorMessage().toStdString());
                answer(std::nullopt);
                return;
              }
              QDBusMessage call = Call("InputMethodGroupInfo");
              call << reply.arguments().first().toString();
              talk.send(call, kAnswerTimeoutMs, [&talk, names, answer](const QDBusMessage& group) {
                if (group.type() != QDBusMessage::ReplyMessage) {
                  talk.report("fcitx5 does not list its input methods: " +
                              group.errorMessage().toStdString());
                  answer(std::nullopt);
                  return;
                }
                answer(Among(names, GroupItems(group)));
              });
            });
}

// Changes only the active state and leaves the chosen input method alone, so current and switchTo
// are not needed. The result is true only when state 2 was found and Deactivate brought no error,
// which is the case Resume undoes.
bool Fcitx5Framework::Suspend(DBusTalk& talk, const std::function<std::string()>& current,
                              const std::function<bool(const std::string&)>& switchTo) {
  (void)current;
  (void)switchTo;
  // State: 0 closed, 1 inactive, 2 active (composing).
  QDBusMessage reply = Bus().call(Call("State"), QDBus::Block, kAnswerTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    talk.report("fcitx5 does not say whether it is active: " + reply.errorMessage().toStdString());
    return false;
  }
  // A value that is not a number reads as 0 and ends here like closed or inactive, before
  // Deactivate is sent.
  if (reply.arguments().first().toInt() != 2) return false;
  reply = Bus().call(Call("Deactivate"), QDBus::Block, kAnswerTimeoutMs);
  if (reply.type() == QDBusMessage::ErrorMessage) {
    talk.report("cannot make fcitx5 inactive for finished text: " +
                reply.errorMessage().toStdString());
    return false;
  }
  return true;
}

void Fcitx5Framework::Resume(DBusTalk& talk,
                             const std::function<bool(const std::string&)>& switchTo) {
  (void)switchTo;
  // The state is not asked first, so this belongs after a Suspend that returned true. A failure is
  // reported and not tried again.
  QDBusMessage reply = Bus().call(Call("Activate"), QDBus::Block, kAnswerTimeoutMs);
  if (reply.type() == QDBusMessage::ErrorMessage)
    talk.report("cannot make fcitx5 active again: " + reply.errorMessage().toStdString());
}

}  // namespace korvane
