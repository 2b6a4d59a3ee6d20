#include "platform/dbus/IbusFramework.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QString>
#include <QVariantMap>
#include <sstream>

namespace korvane {

namespace {

const char kService[] = "org.freedesktop.IBus";
const char kPath[] = "/org/freedesktop/IBus";
const char kInterface[] = "org.freedesktop.IBus";
const char kConnection[] = "korvane-ibus";
constexpr int kAnswerTimeoutMs = 2000;
// How many times an address that cannot be reached yet is tried again.
constexpr int kConnectRetries = 20;

// Calls never start an IBus that does not run.
QDBusMessage Call(const char* method) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  call.setAutoStartService(false);
  return call;
}

// The file IBus writes its address to: <config>/ibus/bus/<machine id>-<host>-<display number>.
QString AddressFilePath() {
  QFile idFile("/etc/machine-id");
  if (!idFile.open(QIODevice::ReadOnly)) idFile.setFileName("/var/lib/dbus/machine-id");
  if (!idFile.isOpen() && !idFile.open(QIODevice::ReadOnly)) return {};
  QString machineId = QString::fromLatin1(idFile.readAll()).trimmed();
  QString display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
  int colon = display.lastIndexOf(':');
  if (colon < 0) return {};
  QString host = display.left(colon);
  if (host.isEmpty()) host = "unix";
  QString number = display.mid(colon + 1);
  int dot = number.indexOf('.');
  if (dot >= 0) number = number.left(dot);
  QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return config + "/ibus/bus/" + machineId + '-' + host + '-' + number;
}

// IBus's engine descriptions (av of structures that begin with the type
// name, attachments and engine name): the engines' names.
std::vector<std::string> EngineNames(const QDBusMessage& reply) {
  std::vector<std::string> names;
  if (reply.arguments().isEmpty()) return names;
  const QVariant engines = reply.arguments().first();
  if (engines.userType() != qMetaTypeId<QDBusArgument>()) return names;
  const QDBusArgument list = engines.value<QDBusArgument>();
  if (list.currentSignature() != QLatin1String("av")) return names;
  list.beginArray();
  while (!list.atEnd()) {
    QDBusVariant each;
    list >> each;
    const QVariant variant = each.variant();
    if (variant.userType() != qMetaTypeId<QDBusArgument>()) continue;
    const QDBusArgument description = variant.value<QDBusArgument>();
    if (!description.currentSignature().startsWith(QLatin1String("(sa{sv}s"))) continue;
    QString typeName, engine;
    QVariantMap attachments;
    description.beginStructure();
    description >> typeName >> attachments >> engine;
    description.endStructure();
    names.push_back(engine.toStdString());
  }
  list.endArray();
  return names;
}

}  // namespace

IbusFramework::~IbusFramework() {
  if (connected_) QDBusConnection::disconnectFromBus(kConnection);
}

std::string IbusFramework::AddressFromFile(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  const std::string prefix = "IBUS_ADDRESS=";
  while (std::getline(lines, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
  }
  return {};
}

bool IbusFramework::Find() {
  std::string address;
  if (const char* env = std::getenv("IBUS_ADDRESS")) address = env;
  if (address.empty()) {
    QFile file(AddressFilePath());
    if (file.open(QIODevice::ReadOnly)) address = AddressFromFile(file.readAll().toStdString());
  }
  if (connected_ && address == address_ && Connected()) return Answers();
  // Another daemon, none, or the connection broke.
  if (connected_) QDBusConnection::disconnectFromBus(kConnection);
  connected_ = false;
  address_ = address;
  if (address.empty()) return false;
  QDBusConnection ibus =
      QDBusConnection::connectToBus(QString::fromStdString(address), kConnection);
  connected_ = true;
  return ibus.isConnected() && Answers();
}

bool IbusFramework::Connected() const { return QDBusConnection(kConnection).isConnected(); }

bool IbusFramework::Answers() {
  // fcitx5's IBus front end names the session bus in the address file and
  // may leave the file behind when it ends: the bus is there, IBus is not.
  QDBusMessage ping =
      QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Peer", "Ping");
  ping.setAutoStartService(false);
  const QDBusMessage reply = Bus().call(ping, QDBus::Block, kAnswerTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) return false;
  // While fcitx5 runs, its front end answers there for IBus: that is fcitx5
  // (reached as such on the session bus, when the program reaches that).
  QDBusMessage owner = QDBusMessage::createMethodCall(
      "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner");
  owner << QStringLiteral("org.fcitx.Fcitx5");
  const QDBusMessage fcitx5 = Bus().call(owner, QDBus::Block, kAnswerTimeoutMs);
  return fcitx5.type() != QDBusMessage::ReplyMessage || fcitx5.arguments().isEmpty() ||
         !fcitx5.arguments().first().toBool();
}

void IbusFramework::Follow(QObject* parent, std::function<void(int retries)> changed) {
  fileWatch_ = new QFileSystemWatcher(parent);
  auto look = [this, changed = std::move(changed)] {
    WatchAddress();
    changed(kConnectRetries);
  };
  QObject::connect(fileWatch_, &QFileSystemWatcher::fileChanged, parent, look);
  QObject::connect(fileWatch_, &QFileSystemWatcher::directoryChanged, parent, look);
  WatchAddress();
}

void IbusFramework::WatchAddress() {
  if (fileWatch_ == nullptr) return;
  const QString file = AddressFilePath();
  if (file.isEmpty()) return;
  // The file, and the nearest folder on its path that exists: IBus makes
  // the folders and the file when it first starts (in a new home the
  // configuration folder too), and writes the file anew at every start.
  // Each folder is watched as it appears, down to the file's. A folder or
  // the file made while the watches were being set is found on the next
  // look.
  QStringList watching;
  for (int look = 0; look < 8; ++look) {
    QStringList paths;
    if (QFileInfo(file).isFile()) paths << file;
    QString folder = QFileInfo(file).path();
    while (!QFileInfo(folder).isDir()) {
      const QString parent = QFileInfo(folder).path();
      if (parent == folder) break;
      folder = parent;
    }
    paths << folder;
    if (paths == watching) break;
    const QStringList watched = fileWatch_->files() + fileWatch_->directories();
    for (const QString& path : watched) {
      if (!paths.contains(path)) fileWatch_->removePath(path);
    }
    for (const QString& path : paths) {
      if (!watched.contains(path)) fileWatch_->addPath(path);
    }
    watching = paths;
  }
}

QDBusConnection IbusFramework::Bus() const { return QDBusConnection(kConnection); }

QDBusMessage IbusFramework::CurrentCall() const { return Call("GetGlobalEngine"); }

QDBusMessage IbusFramework::SwitchCall(const std::string& name) const {
  QDBusMessage call = Call("SetGlobalEngine");
  call << QString::fromStdString(name);
  return call;
}

bool IbusFramework::NoneYet(const QDBusMessage& reply) const {
  return reply.type() == QDBusMessage::ErrorMessage &&
         QDBusError(reply).type() == QDBusError::Failed;
}

std::string IbusFramework::NameFrom(const QDBusMessage& reply, std::string& problem) const {
  if (NoneYet(reply)) return {};
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    problem =
        "IBus does not say which input method is current: " + reply.errorMessage().toStdString();
    return {};
  }
  // The engine description, a structure (type name, attachments, engine
  // name, ...) in a variant. It is read through a const argument: the
  // non-const structure calls are the writing ones, which leave a reply's
  // argument where it is, and libdbus aborts the program when a string is
  // then read from the structure itself.
  const QVariant variant = reply.arguments().first().value<QDBusVariant>().variant();
  if (variant.userType() != qMetaTypeId<QDBusArgument>() ||
      !variant.value<QDBusArgument>().currentSignature().startsWith(QLatin1String("(sa{sv}s"))) {
    const QString form = variant.userType() == qMetaTypeId<QDBusArgument>()
                             ? variant.value<QDBusArgument>().currentSignature()
                             : QString::fromLatin1(variant.typeName());
    problem = "IBus describes its engine in a form not known here: " + form.toStdString();
    return {};
  }
  const QDBusArgument description = variant.value<QDBusArgument>();
  QString typeName;
  QVariantMap attachments;
  QString engine;
  description.beginStructure();
  description >> typeName >> attachments >> engine;
  // Frees the reader of the structure (the rest of it is not needed).
  description.endStructure();
  return engine.toStdString();
}

void IbusFramework::QuerySwitchable(
    DBusTalk& talk, const std::vector<std::string>& names,
    std::function<void(const InputMethodSwitch::Switchable&)> answer) {
  QDBusMessage call = Call("GetEnginesByNames");
  QStringList asked;
  for (const std::string& name : names) asked << QString::fromStdString(name);
  call << asked;
  talk.send(
      call, kAnswerTimeoutMs,
      [&talk, names, answer = std::move(answer)](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage) {
          talk.report("IBus does not list its engines: " + reply.errorMessage().toStdString());
          answer(std::nullopt);
          return;
        }
        answer(Among(names, EngineNames(reply)));
      });
}

bool IbusFramework::Suspend(DBusTalk& talk, const std::function<std::string()>& current,
                            const std::function<bool(const std::string&)>& switchTo) {
  (void)talk;
  const std::string engine = current();
  if (engine.empty() || engine.rfind("xkb:", 0) == 0) return false;
  if (!switchTo("xkb:us::eng")) return false;
  suspendedEngine_ = engine;
  return true;
}

void IbusFramework::Resume(DBusTalk& talk,
                           const std::function<bool(const std::string&)>& switchTo) {
  (void)talk;
  if (!suspendedEngine_.empty()) switchTo(suspendedEngine_);
  suspendedEngine_.clear();
}

}  // namespace korvane
