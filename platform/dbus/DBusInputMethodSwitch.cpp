#include "platform/dbus/DBusInputMethodSwitch.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/dbus/Fcitx5Focus.h"

namespace korvane {

namespace {

const char kFcitxService[] = "org.fcitx.Fcitx5";
const char kFcitxPath[] = "/controller";
const char kFcitxInterface[] = "org.fcitx.Fcitx.Controller1";
const char kIbusService[] = "org.freedesktop.IBus";
const char kIbusPath[] = "/org/freedesktop/IBus";
const char kIbusInterface[] = "org.freedesktop.IBus";
const char kIbusConnection[] = "korvane-ibus";
// How long an answer may take before the call counts as failed (the
// windows go on meanwhile).
constexpr std::chrono::milliseconds kAnswerTimeout{2000};
constexpr int kAnswerTimeoutMs = static_cast<int>(kAnswerTimeout.count());
// How soon an IBus that gave no answer is asked again before a switch.
constexpr std::chrono::milliseconds kAskAgain{300};
// How soon, and how many times, an IBus address that cannot be reached yet
// is tried again.
constexpr std::chrono::milliseconds kConnectAgain{500};
constexpr int kConnectRetries = 20;

// Calls never start a framework that does not run (the bus would start
// fcitx5 by its service file, with a profile of its own, and a framework
// that ended stays ended).
QDBusMessage FcitxCall(const char* method) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kFcitxService, kFcitxPath, kFcitxInterface, method);
  call.setAutoStartService(false);
  return call;
}

QDBusMessage IbusCall(const char* method) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kIbusService, kIbusPath, kIbusInterface, method);
  call.setAutoStartService(false);
  return call;
}

// "25 s", "0.6 s".
std::string Seconds(std::chrono::milliseconds time) {
  char text[32];
  if (time.count() % 1000 == 0)
    std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(time.count() / 1000));
  else
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(time.count()) / 1000);
  return text;
}

// The file IBus writes its address to: <config>/ibus/bus/<machine id>-<host>-<display number>.
QString IbusAddressFilePath() {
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

}  // namespace

DBusInputMethodSwitch::DBusInputMethodSwitch(std::chrono::milliseconds switchAnswerLimit)
    : switchAnswerLimit_(switchAnswerLimit), calls_(std::make_unique<QObject>()) {
  // Watched first: a framework that comes while it is looked for is news.
  Follow();
  framework_ = Find();
  ran_ = framework_ != Framework::None;
}

DBusInputMethodSwitch::~DBusInputMethodSwitch() {
  // Answers still on their way go nowhere, and so do the watchers' news.
  calls_.reset();
  watch_.reset();
  if (ibusConnected_) QDBusConnection::disconnectFromBus(kIbusConnection);
}

const char* DBusInputMethodSwitch::FrameworkName(Framework framework) {
  switch (framework) {
    case Framework::Fcitx5:
      return "fcitx5";
    case Framework::Ibus:
      return "IBus";
    case Framework::None:
      break;
  }
  return "none";
}

ImFramework DBusInputMethodSwitch::NamesOf() const {
  switch (framework_.load()) {
    case Framework::Fcitx5:
      return ImFramework::Fcitx5;
    case Framework::Ibus:
      return ImFramework::Ibus;
    case Framework::None:
      break;
  }
  const char* module = std::getenv("QT_IM_MODULE");
  const std::string name = module != nullptr ? module : "";
  if (name.rfind("fcitx", 0) == 0) return ImFramework::Fcitx5;
  if (name == "ibus") return ImFramework::Ibus;
  return ImFramework::None;
}

namespace {

// The names of `wanted` that are among `have`, in the order of `wanted`.
InputMethodSwitch::Switchable Among(const std::vector<std::string>& wanted,
                                    const std::vector<std::string>& have) {
  std::vector<std::string> found;
  for (const std::string& name : wanted)
    if (std::find(have.begin(), have.end(), name) != have.end()) found.push_back(name);
  return found;
}

// fcitx5's group: its keyboard layout and its items, a(ss) of input method
// and layout. Read through const arguments (see NameFrom).
std::vector<std::string> GroupItems(const QDBusMessage& reply) {
  std::vector<std::string> names;
  if (reply.arguments().size() < 2) return names;
  const QVariant items = reply.arguments().at(1);
  if (items.userType() != qMetaTypeId<QDBusArgument>()) return names;
  const QDBusArgument list = items.value<QDBusArgument>();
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

void DBusInputMethodSwitch::QuerySwitchable(const std::vector<std::string>& names,
                                            std::function<void(const Switchable&)> answer) {
  switch (framework_.load()) {
    case Framework::None: {
      const ImFramework named = NamesOf();
      std::vector<std::string> installed;
      for (const std::string& name : names)
        if (named != ImFramework::None && InputMethodInstalled(named, name, DataFolders()))
          installed.push_back(name);
      answer(installed.empty() ? Switchable() : Switchable(installed));
      return;
    }
    case Framework::Fcitx5:
      Send(FcitxCall("CurrentInputMethodGroup"), kAnswerTimeoutMs,
           [this, names, answer = std::move(answer)](const QDBusMessage& reply) {
             if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
               ReportOnce("fcitx5 does not name its input-method group: " +
                          reply.errorMessage().toStdString());
               answer(std::nullopt);
               return;
             }
             QDBusMessage call = FcitxCall("InputMethodGroupInfo");
             call << reply.arguments().first().toString();
             Send(call, kAnswerTimeoutMs, [this, names, answer](const QDBusMessage& group) {
               if (group.type() != QDBusMessage::ReplyMessage) {
                 ReportOnce("fcitx5 does not list its input methods: " +
                            group.errorMessage().toStdString());
                 answer(std::nullopt);
                 return;
               }
               answer(Among(names, GroupItems(group)));
             });
           });
      return;
    case Framework::Ibus: {
      QDBusMessage call = IbusCall("GetEnginesByNames");
      QStringList asked;
      for (const std::string& name : names) asked << QString::fromStdString(name);
      call << asked;
      Send(call, kAnswerTimeoutMs,
           [this, names, answer = std::move(answer)](const QDBusMessage& reply) {
             if (reply.type() != QDBusMessage::ReplyMessage) {
               ReportOnce("IBus does not list its engines: " + reply.errorMessage().toStdString());
               answer(std::nullopt);
               return;
             }
             answer(Among(names, EngineNames(reply)));
           });
      return;
    }
  }
}

void DBusInputMethodSwitch::Follow() {
  // Without an application there is no event loop to bring the news.
  if (QCoreApplication::instance() == nullptr) return;
  watch_ = std::make_unique<QObject>();
  QDBusConnection session = QDBusConnection::sessionBus();
  if (session.isConnected()) {
    auto* fcitx = new QDBusServiceWatcher(kFcitxService, session,
                                          QDBusServiceWatcher::WatchForOwnerChange, watch_.get());
    QObject::connect(fcitx, &QDBusServiceWatcher::serviceOwnerChanged, watch_.get(),
                     [this] { Refind(); });
  }
  ibusFileWatch_ = new QFileSystemWatcher(watch_.get());
  auto changed = [this] {
    WatchIbusAddress();
    Refind(kConnectRetries);
  };
  QObject::connect(ibusFileWatch_, &QFileSystemWatcher::fileChanged, watch_.get(), changed);
  QObject::connect(ibusFileWatch_, &QFileSystemWatcher::directoryChanged, watch_.get(), changed);
  WatchIbusAddress();
}

void DBusInputMethodSwitch::WatchIbusAddress() {
  if (ibusFileWatch_ == nullptr) return;
  const QString file = IbusAddressFilePath();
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
    const QStringList watched = ibusFileWatch_->files() + ibusFileWatch_->directories();
    for (const QString& path : watched) {
      if (!paths.contains(path)) ibusFileWatch_->removePath(path);
    }
    for (const QString& path : paths) {
      if (!watched.contains(path)) ibusFileWatch_->addPath(path);
    }
    watching = paths;
  }
}

void DBusInputMethodSwitch::Refind(int retries) {
  const Framework before = framework_;
  const std::string addressBefore = ibusAddress_;
  const std::string ownerBefore = fcitxOwner_;
  const Framework now = Find();
  if (now != Framework::None) ran_ = true;
  // fcitx5 restarted in place, or IBus started again, is a framework of
  // its own, with input contexts of its own and none of the switches made
  // before.
  const bool restarted =
      now == before && ((now == Framework::Fcitx5 && fcitxOwner_ != ownerBefore) ||
                        (now == Framework::Ibus && ibusAddress_ != addressBefore));
  if (now != before || restarted) {
    framework_ = now;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      known_.clear();
      // What was reported of the framework before may happen again.
      reported_.clear();
    }
    if (now != before)
      std::fprintf(stderr, "korvane: the input-method framework is now %s (was %s)\n",
                   FrameworkName(now), FrameworkName(before));
    else
      std::fprintf(stderr, "korvane: the input-method framework %s started again\n",
                   FrameworkName(now));
  }
  if (now == Framework::Fcitx5 && (now != before || restarted))
    TellWhenFcitx5Answers(kConnectRetries);
  else if (now != before || restarted)
    TellFrameworkChanged();
  // IBus's address is there, but its daemon does not listen yet.
  if (now == Framework::None && !ibusAddress_.empty() && retries > 0 && watch_ != nullptr) {
    QTimer::singleShot(kConnectAgain, watch_.get(), [this, retries] { Refind(retries - 1); });
  }
}

void DBusInputMethodSwitch::WhenFrameworkChanges(std::function<void()> changed) {
  frameworkWatchers_.push_back(std::move(changed));
}

void DBusInputMethodSwitch::TellFrameworkChanged() {
  // A watcher may add another meanwhile.
  const std::vector<std::function<void()>> watchers = frameworkWatchers_;
  for (const auto& changed : watchers) changed();
}

void DBusInputMethodSwitch::TellWhenFcitx5Answers(int retries) {
  if (watch_ == nullptr) {
    TellFrameworkChanged();
    return;
  }
  const std::string owner = fcitxOwner_;
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(CurrentCall(), kAnswerTimeoutMs), watch_.get());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watch_.get(),
                   [this, watcher, owner, retries] {
                     watcher->deleteLater();
                     // Another change since: that one tells.
                     if (framework_ != Framework::Fcitx5 || fcitxOwner_ != owner) return;
                     if (watcher->isError() && retries > 0) {
                       QTimer::singleShot(kConnectAgain, watch_.get(), [this, owner, retries] {
                         if (framework_ == Framework::Fcitx5 && fcitxOwner_ == owner)
                           TellWhenFcitx5Answers(retries - 1);
                       });
                       return;
                     }
                     TellFrameworkChanged();
                   });
}

bool DBusInputMethodSwitch::FrameworkGone() {
  const Framework framework = framework_;
  if (framework == Framework::Ibus && !QDBusConnection(kIbusConnection).isConnected()) {
    if (watch_ != nullptr && !lostIbusQueued_) {
      lostIbusQueued_ = true;
      QMetaObject::invokeMethod(
          watch_.get(),
          [this] {
            lostIbusQueued_ = false;
            Refind(kConnectRetries);
          },
          Qt::QueuedConnection);
    }
    return true;
  }
  return framework == Framework::None && ran_;
}

std::string DBusInputMethodSwitch::IbusAddress() const {
  return framework_ == Framework::Ibus ? ibusAddress_ : std::string();
}

void DBusInputMethodSwitch::BusGone(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ErrorMessage || watch_ == nullptr) return;
  const QDBusError::ErrorType error = QDBusError(reply).type();
  if (error != QDBusError::Disconnected && error != QDBusError::NoServer &&
      error != QDBusError::ServiceUnknown)
    return;
  QMetaObject::invokeMethod(
      watch_.get(), [this] { Refind(kConnectRetries); }, Qt::QueuedConnection);
}

std::string DBusInputMethodSwitch::IbusAddressFromFile(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  const std::string prefix = "IBUS_ADDRESS=";
  while (std::getline(lines, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
  }
  return {};
}

DBusInputMethodSwitch::Framework DBusInputMethodSwitch::Find() {
  QDBusConnection session = QDBusConnection::sessionBus();
  fcitxOwner_.clear();
  if (session.isConnected()) {
    const QDBusReply<QString> owner = session.interface()->serviceOwner(kFcitxService);
    if (owner.isValid() && !owner.value().isEmpty()) {
      fcitxOwner_ = owner.value().toStdString();
      return Framework::Fcitx5;
    }
  }
  std::string address;
  if (const char* env = std::getenv("IBUS_ADDRESS")) address = env;
  if (address.empty()) {
    QFile file(IbusAddressFilePath());
    if (file.open(QIODevice::ReadOnly)) address = IbusAddressFromFile(file.readAll().toStdString());
  }
  if (ibusConnected_ && address == ibusAddress_ && QDBusConnection(kIbusConnection).isConnected())
    return IbusAnswers() ? Framework::Ibus : Framework::None;
  // Another daemon, none, or the connection broke.
  if (ibusConnected_) QDBusConnection::disconnectFromBus(kIbusConnection);
  ibusConnected_ = false;
  ibusAddress_ = address;
  if (address.empty()) return Framework::None;
  QDBusConnection ibus =
      QDBusConnection::connectToBus(QString::fromStdString(address), kIbusConnection);
  ibusConnected_ = true;
  return ibus.isConnected() && IbusAnswers() ? Framework::Ibus : Framework::None;
}

bool DBusInputMethodSwitch::IbusAnswers() {
  // fcitx5's IBus front end names the session bus in the address file and
  // may leave the file behind when it ends: the bus is there, IBus is not.
  QDBusMessage ping = QDBusMessage::createMethodCall(kIbusService, kIbusPath,
                                                     "org.freedesktop.DBus.Peer", "Ping");
  ping.setAutoStartService(false);
  const QDBusMessage reply =
      QDBusConnection(kIbusConnection).call(ping, QDBus::Block, kAnswerTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

void DBusInputMethodSwitch::ReportOnce(const std::string& what) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!reported_.insert(what).second) return;
  std::fprintf(stderr, "korvane: %s\n", what.c_str());
}

bool DBusInputMethodSwitch::AnswersCome() const {
  QThread* here = QThread::currentThread();
  return here == calls_->thread() && here->loopLevel() > 0;
}

void DBusInputMethodSwitch::Send(const QDBusMessage& call, int loopTimeoutMs,
                                 std::function<void(const QDBusMessage&)> done) {
  QDBusConnection bus = framework_ == Framework::Ibus ? QDBusConnection(kIbusConnection)
                                                      : QDBusConnection::sessionBus();
  if (!AnswersCome()) {
    const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerTimeoutMs);
    BusGone(reply);
    done(reply);
    return;
  }
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, loopTimeoutMs), calls_.get());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, calls_.get(),
                   [this, watcher, done = std::move(done)] {
                     watcher->deleteLater();
                     const QDBusMessage reply = watcher->reply();
                     BusGone(reply);
                     done(reply);
                   });
}

void DBusInputMethodSwitch::SetKnown(const std::string& name) {
  bool made = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    known_ = name;
    // The switch on its way has been made.
    made = !name.empty() && name == switching_;
    if (made) switching_.clear();
  }
  if (made) Settled();
}

void DBusInputMethodSwitch::WhenSwitched(std::function<void(bool made)> settled) {
  if (AnswersCome()) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (OnTheWay()) {
      waiting_.push_back(std::move(settled));
      return;
    }
  }
  settled(true);
}

void DBusInputMethodSwitch::Settled() {
  std::vector<std::function<void(bool made)>> waiting;
  bool made = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (OnTheWay()) return;
    waiting.swap(waiting_);
    made = !failed_;
  }
  for (auto& settled : waiting) settled(made);
}

void DBusInputMethodSwitch::Failed(uint64_t number) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (number == switches_) failed_ = true;
  }
  Settled();
}

bool DBusInputMethodSwitch::NoEngineYet(const QDBusMessage& reply) const {
  return framework_ == Framework::Ibus && reply.type() == QDBusMessage::ErrorMessage &&
         QDBusError(reply).type() == QDBusError::Failed;
}

std::string DBusInputMethodSwitch::NameFrom(const QDBusMessage& reply) {
  if (NoEngineYet(reply)) return {};
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    ReportOnce(
        std::string(framework_ == Framework::Ibus ? "IBus" : "fcitx5") +
        " does not say which input method is current: " + reply.errorMessage().toStdString());
    return {};
  }
  if (framework_ == Framework::Fcitx5) return reply.arguments().first().toString().toStdString();
  // IBus: the engine description, a structure (type name, attachments,
  // engine name, ...) in a variant. It is read through a const argument:
  // the non-const structure calls are the writing ones, which leave a
  // reply's argument where it is, and libdbus aborts the program when a
  // string is then read from the structure itself.
  const QVariant variant = reply.arguments().first().value<QDBusVariant>().variant();
  if (variant.userType() != qMetaTypeId<QDBusArgument>() ||
      !variant.value<QDBusArgument>().currentSignature().startsWith(QLatin1String("(sa{sv}s"))) {
    const QString form = variant.userType() == qMetaTypeId<QDBusArgument>()
                             ? variant.value<QDBusArgument>().currentSignature()
                             : QString::fromLatin1(variant.typeName());
    ReportOnce("IBus describes its engine in a form not known here: " + form.toStdString());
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

void DBusInputMethodSwitch::QueryCurrent(std::function<void(const std::string&)> answer) {
  if (framework_ == Framework::None) {
    answer({});
    return;
  }
  Send(CurrentCall(), kAnswerTimeoutMs,
       [this, answer = std::move(answer)](const QDBusMessage& reply) {
         std::string name = NameFrom(reply);
         if (!name.empty()) SetKnown(name);
         answer(name);
       });
}

void DBusInputMethodSwitch::QueryFocusedContext(std::function<void(const FocusedContext&)> answer) {
  if (framework_ != Framework::Fcitx5) {
    answer({});
    return;
  }
  Send(FcitxCall("DebugInfo"), kAnswerTimeoutMs,
       [this, answer = std::move(answer)](const QDBusMessage& reply) {
         // No answer (the question which is current says so): not said.
         std::optional<FocusedContext> focused = FocusedContext{true, "", false};
         if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
           focused = Fcitx5FocusedContext(
               reply.arguments().first().toString().toStdString(),
               QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString());
         if (!focused)
           ReportOnce(
               "fcitx5 does not say which input context has its focus in a form known here "
               "(its DebugInfo); the input method picked in a pad is not noted");
         answer(focused.value_or(FocusedContext{true, "", false}));
       });
}

QDBusMessage DBusInputMethodSwitch::CurrentCall() const {
  if (framework_ == Framework::Fcitx5) return FcitxCall("CurrentInputMethod");
  return IbusCall("GetGlobalEngine");
}

std::string DBusInputMethodSwitch::Current() {
  if (framework_ == Framework::None) return {};
  if (!AnswersCome()) {
    std::string name;
    QueryCurrent([&](const std::string& answer) { name = answer; });
    return name;
  }
  bool ask = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ask = !asking_;
    asking_ = true;
  }
  if (ask) {
    QueryCurrent([this](const std::string&) {
      std::lock_guard<std::mutex> lock(mutex_);
      asking_ = false;
    });
  }
  std::lock_guard<std::mutex> lock(mutex_);
  return known_;
}

bool DBusInputMethodSwitch::Activate(const std::string& name) {
  if (name.empty()) return false;
  if (framework_ != Framework::Ibus) return Switch(name);
  // IBus starts the engine afresh at every SetGlobalEngine, also when it is
  // the global one already, and the text pending in the engine it replaces
  // is committed as it stands or dropped: a switch made while the user types
  // turns a candidate pick into the first candidate and the pick's digit. So
  // IBus is asked first, and only another engine is made current. An IBus
  // that gives no answer is busy (starting an engine, which takes seconds
  // on a loaded machine) or stopped: it is asked again until it answers,
  // and the switch is on its way meanwhile.
  // A switch to it on its way is answered once the engine has started;
  // until then IBus names the engine before it, and another switch would
  // start the engine afresh. So would a second question on its way.
  uint64_t number = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (AnswersCome() && (switching_ == name || askingFor_ == name)) return true;
    number = switches_;
    failed_ = false;
    ++activating_;
    if (AnswersCome()) askingFor_ = name;
  }
  // Filled at once where the calls wait for their answers.
  auto refused = std::make_shared<bool>(false);
  AskBeforeSwitch(name, number, refused, std::chrono::steady_clock::now() + switchAnswerLimit_);
  return !*refused;
}

void DBusInputMethodSwitch::AskBeforeSwitch(const std::string& name, uint64_t number,
                                            std::shared_ptr<bool> refused,
                                            std::chrono::steady_clock::time_point until) {
  Send(CurrentCall(), kAnswerTimeoutMs,
       [this, name, refused, number, until](const QDBusMessage& reply) {
         // A daemon that has no engine yet (as a fresh one starts) is
         // switched like one whose engine is another.
         const bool unknown = reply.type() != QDBusMessage::ReplyMessage && !NoEngineYet(reply);
         if (unknown) {
           const QDBusError::ErrorType error = QDBusError(reply).type();
           const bool unanswered = error == QDBusError::NoReply || error == QDBusError::Timeout;
           bool again = unanswered && AnswersCome() && std::chrono::steady_clock::now() < until;
           if (again) {
             std::lock_guard<std::mutex> lock(mutex_);
             // A switch asked for since goes on without this one.
             again = number == switches_;
           }
           if (again) {
             QTimer::singleShot(kAskAgain, calls_.get(), [this, name, refused, number, until] {
               AskBeforeSwitch(name, number, refused, until);
             });
             return;
           }
           *refused = true;
           ReportOnce("IBus does not say which engine is current (" +
                      reply.errorMessage().toStdString() + "); " + name +
                      " is not made current now");
         } else {
           const std::string current = NameFrom(reply);
           if (!current.empty()) SetKnown(current);
           bool starting = false;
           {
             std::lock_guard<std::mutex> lock(mutex_);
             starting = switching_ == name;
           }
           if (current != name && !starting) *refused = !Switch(name);
         }
         {
           std::lock_guard<std::mutex> lock(mutex_);
           --activating_;
           if (askingFor_ == name) askingFor_.clear();
         }
         // A switch that went out settles with its own answer.
         if (unknown)
           Failed(number);
         else
           Settled();
       });
}

bool DBusInputMethodSwitch::Switch(const std::string& name) {
  QDBusMessage call;
  switch (framework_) {
    case Framework::Fcitx5:
      call = FcitxCall("SetCurrentIM");
      break;
    case Framework::Ibus:
      call = IbusCall("SetGlobalEngine");
      break;
    case Framework::None:
      ReportOnce(
          "no input-method framework (fcitx5 or IBus) runs; the input method stays as it is");
      return false;
  }
  call << QString::fromStdString(name);
  const bool inTheLoop = AnswersCome();
  uint64_t number = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    known_ = name;
    number = ++switches_;
    failed_ = false;
    switching_ = inTheLoop ? name : std::string();
  }
  // Filled at once where the call waits for its answer.
  auto refused = std::make_shared<bool>(false);
  Send(call, static_cast<int>(switchAnswerLimit_.count()),
       [this, name, refused, inTheLoop, number](const QDBusMessage& reply) {
         *refused = !OnSwitchAnswer(name, number, inTheLoop, reply);
       });
  return !*refused;
}

bool DBusInputMethodSwitch::OnSwitchAnswer(const std::string& name, uint64_t number, bool inTheLoop,
                                           const QDBusMessage& reply) {
  bool latest = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    latest = number == switches_;
    if (latest) switching_.clear();
  }
  if (reply.type() != QDBusMessage::ErrorMessage) {
    if (latest) SetKnown(name);
    Settled();
    return true;
  }
  const QDBusError::ErrorType error = QDBusError(reply).type();
  const bool unanswered = error == QDBusError::NoReply || error == QDBusError::Timeout;
  if (!inTheLoop && unanswered && latest && calls_->thread() == QThread::currentThread()) {
    // Asked before this thread's event loop runs (at the start): the engine
    // may still be starting, so whether it is current is checked through
    // the loop, once the longer limit has passed.
    CheckSwitch(name, "no answer within " + Seconds(switchAnswerLimit_), number,
                switchAnswerLimit_);
    return true;
  }
  const std::string why =
      unanswered ? "no answer within " + Seconds(inTheLoop ? switchAnswerLimit_ : kAnswerTimeout)
                 : reply.errorMessage().toStdString();
  if (!inTheLoop) {
    ReportOnce("cannot switch to the input method " + name + ": " + why);
    Failed(number);
  } else if (latest) {
    // A switch asked for since replaces this one.
    CheckSwitch(name, why, number);
  } else {
    Settled();
  }
  return false;
}

void DBusInputMethodSwitch::CheckSwitch(const std::string& name, const std::string& why,
                                        uint64_t number, std::chrono::milliseconds after) {
  if (after.count() > 0) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      switching_ = name;
    }
    QTimer::singleShot(after, calls_.get(), [this, name, why, number] {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Answered since, or replaced by a later switch.
        if (number != switches_ || switching_ != name) return;
        switching_.clear();
      }
      CheckSwitch(name, why, number);
    });
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++checking_;
  }
  QueryCurrent([this, name, why, number](const std::string& current) {
    bool latest = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --checking_;
      latest = number == switches_;
    }
    if (!latest || current == name) {
      Settled();
      return;
    }
    ReportOnce("cannot switch to the input method " + name + ": " + why +
               (current.empty() ? std::string() : "; " + current + " is current"));
    Failed(number);
  });
}

bool DBusInputMethodSwitch::Suspend() {
  switch (framework_) {
    case Framework::Fcitx5: {
      // State: 0 closed, 1 inactive, 2 active (composing).
      QDBusMessage reply =
          QDBusConnection::sessionBus().call(FcitxCall("State"), QDBus::Block, 2000);
      if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        ReportOnce("fcitx5 does not say whether it is active: " +
                   reply.errorMessage().toStdString());
        return false;
      }
      if (reply.arguments().first().toInt() != 2) return false;
      reply = QDBusConnection::sessionBus().call(FcitxCall("Deactivate"), QDBus::Block, 2000);
      if (reply.type() == QDBusMessage::ErrorMessage) {
        ReportOnce("cannot make fcitx5 inactive for finished text: " +
                   reply.errorMessage().toStdString());
        return false;
      }
      suspendedIn_ = Framework::Fcitx5;
      return true;
    }
    case Framework::Ibus: {
      const std::string engine = Current();
      if (engine.empty() || engine.rfind("xkb:", 0) == 0) return false;
      if (!Switch("xkb:us::eng")) return false;
      suspendedIn_ = Framework::Ibus;
      suspendedEngine_ = engine;
      return true;
    }
    case Framework::None:
      return false;
  }
  return false;
}

void DBusInputMethodSwitch::Resume() {
  // A framework that ended or came meanwhile has nothing to be given back.
  const Framework suspended = suspendedIn_;
  suspendedIn_ = Framework::None;
  if (suspended != framework_) {
    suspendedEngine_.clear();
    return;
  }
  switch (suspended) {
    case Framework::Fcitx5: {
      QDBusMessage reply =
          QDBusConnection::sessionBus().call(FcitxCall("Activate"), QDBus::Block, 2000);
      if (reply.type() == QDBusMessage::ErrorMessage)
        ReportOnce("cannot make fcitx5 active again: " + reply.errorMessage().toStdString());
      return;
    }
    case Framework::Ibus:
      if (!suspendedEngine_.empty()) Switch(suspendedEngine_);
      suspendedEngine_.clear();
      return;
    case Framework::None:
      return;
  }
}

}  // namespace korvane
