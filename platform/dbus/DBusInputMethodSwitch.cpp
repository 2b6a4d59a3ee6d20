#include "platform/dbus/DBusInputMethodSwitch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/dbus/Fcitx5Framework.h"
#include "platform/dbus/IbusFramework.h"

namespace korvane {

namespace {

// How long an answer may take before the call counts as failed (the
// windows go on meanwhile).
constexpr std::chrono::milliseconds kAnswerTimeout{2000};
constexpr int kAnswerTimeoutMs = static_cast<int>(kAnswerTimeout.count());
// How soon an IBus that gave no answer is asked again before a switch.
constexpr std::chrono::milliseconds kAskAgain{300};
// How soon, and how many times, a framework that cannot be reached yet is
// tried again.
constexpr std::chrono::milliseconds kConnectAgain{500};
constexpr int kConnectRetries = 20;

// "25 s", "0.6 s".
std::string Seconds(std::chrono::milliseconds time) {
  char text[32];
  if (time.count() % 1000 == 0)
    std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(time.count() / 1000));
  else
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(time.count()) / 1000);
  return text;
}

}  // namespace

DBusInputMethodSwitch::DBusInputMethodSwitch(std::chrono::milliseconds switchAnswerLimit)
    : fcitx5_(std::make_unique<Fcitx5Framework>()),
      ibus_(std::make_unique<IbusFramework>()),
      switchAnswerLimit_(switchAnswerLimit),
      calls_(std::make_unique<QObject>()) {
  talk_.send = [this](const QDBusMessage& call, int loopTimeoutMs,
                      std::function<void(const QDBusMessage&)> done) {
    Send(call, loopTimeoutMs, std::move(done));
  };
  talk_.report = [this](const std::string& what) { ReportOnce(what); };
  sessionBusProblem_ = Fcitx5Framework::SessionBusProblem();
  // Watched first: a framework that comes while it is looked for is news.
  Follow();
  framework_ = Find();
  ran_ = framework_ != Framework::None;
  // Without the session bus, fcitx5 cannot be asked (and its IBus front end
  // is no IBus): said at once, as the pads go on typing their keys as they
  // are.
  if (!sessionBusProblem_.empty() && framework_ == Framework::None) ReportOnce(NoFramework());
}

std::string DBusInputMethodSwitch::NoFramework() const {
  if (!sessionBusProblem_.empty())
    return "the session bus cannot be reached (" + sessionBusProblem_ +
           "): no input-method framework can be asked, and the input method stays as it is";
  return "no input-method framework (fcitx5 or IBus) runs; the input method stays as it is";
}

DBusInputMethodSwitch::~DBusInputMethodSwitch() {
  // Answers still on their way go nowhere, and so do the watchers' news.
  calls_.reset();
  watch_.reset();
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

DBusFramework* DBusInputMethodSwitch::Of(Framework framework) const {
  switch (framework) {
    case Framework::Fcitx5:
      return fcitx5_.get();
    case Framework::Ibus:
      return ibus_.get();
    case Framework::None:
      break;
  }
  return nullptr;
}

ImFramework DBusInputMethodSwitch::NamesOf() const {
  if (const DBusFramework* running = Running()) return running->Names();
  const char* module = std::getenv("QT_IM_MODULE");
  const std::string name = module != nullptr ? module : "";
  if (name.rfind("fcitx", 0) == 0) return ImFramework::Fcitx5;
  if (name == "ibus") return ImFramework::Ibus;
  return ImFramework::None;
}

void DBusInputMethodSwitch::QuerySwitchable(const std::vector<std::string>& names,
                                            std::function<void(const Switchable&)> answer) {
  DBusFramework* running = Running();
  if (running != nullptr) {
    running->QuerySwitchable(talk_, names, std::move(answer));
    return;
  }
  const ImFramework named = NamesOf();
  std::vector<std::string> installed;
  for (const std::string& name : names)
    if (named != ImFramework::None && InputMethodInstalled(named, name, DataFolders()))
      installed.push_back(name);
  answer(installed.empty() ? Switchable() : Switchable(installed));
}

void DBusInputMethodSwitch::Follow() {
  // Without an application there is no event loop to bring the news.
  if (QCoreApplication::instance() == nullptr) return;
  watch_ = std::make_unique<QObject>();
  fcitx5_->Follow(watch_.get(), [this](int retries) { Refind(retries); });
  ibus_->Follow(watch_.get(), [this](int retries) { Refind(retries); });
}

void DBusInputMethodSwitch::Refind(int retries) {
  const Framework before = framework_;
  const std::string runBefore = before == Framework::None ? std::string() : Running()->Run();
  const Framework now = Find();
  if (now != Framework::None) ran_ = true;
  // A framework started again (fcitx5 restarted in place, IBus started
  // again) is a framework of its own, with input contexts of its own and
  // none of the switches made before.
  const bool restarted = now == before && now != Framework::None && Of(now)->Run() != runBefore;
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
    if (Of(now) != nullptr && Of(now)->AnswersLate())
      TellWhenItAnswers(kConnectRetries);
    else
      TellFrameworkChanged();
  }
  // IBus's address is there, but its daemon does not listen yet.
  if (now == Framework::None && !ibus_->Address().empty() && retries > 0 && watch_ != nullptr) {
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

void DBusInputMethodSwitch::TellWhenItAnswers(int retries) {
  if (watch_ == nullptr) {
    TellFrameworkChanged();
    return;
  }
  const Framework framework = framework_;
  DBusFramework* running = Running();
  const std::string run = running->Run();
  auto* watcher = new QDBusPendingCallWatcher(
      running->Bus().asyncCall(running->CurrentCall(), kAnswerTimeoutMs), watch_.get());
  QObject::connect(
      watcher, &QDBusPendingCallWatcher::finished, watch_.get(),
      [this, watcher, framework, run, retries] {
        watcher->deleteLater();
        // Another change since: that one tells.
        auto same = [this, framework, run] {
          return framework_ == framework && Running()->Run() == run;
        };
        if (!same()) return;
        if (watcher->isError() && retries > 0) {
          QTimer::singleShot(kConnectAgain, watch_.get(), [this, same, retries] {
            if (same()) TellWhenItAnswers(retries - 1);
          });
          return;
        }
        TellFrameworkChanged();
      });
}

bool DBusInputMethodSwitch::FrameworkGone() {
  const Framework framework = framework_;
  if (framework == Framework::Ibus && !ibus_->Connected()) {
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

std::string DBusInputMethodSwitch::FrameworkRun() {
  const DBusFramework* running = Running();
  if (running == nullptr) return {};
  return std::string(running->Name()) + ' ' + running->Run();
}

bool DBusInputMethodSwitch::StillRuns(const std::string& run) {
  for (const DBusFramework* framework : {Of(Framework::Fcitx5), Of(Framework::Ibus)}) {
    const std::string name = std::string(framework->Name()) + ' ';
    if (run.rfind(name, 0) == 0) return framework->RunsNow(run.substr(name.size()));
  }
  return true;
}

std::string DBusInputMethodSwitch::IbusAddress() const {
  return framework_ == Framework::Ibus ? ibus_->Address() : std::string();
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
  return IbusFramework::AddressFromFile(text);
}

DBusInputMethodSwitch::Framework DBusInputMethodSwitch::Find() {
  if (fcitx5_->Find()) return Framework::Fcitx5;
  if (ibus_->Find()) return Framework::Ibus;
  return Framework::None;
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
  const DBusFramework* running = Running();
  QDBusConnection bus = running != nullptr ? running->Bus() : QDBusConnection::sessionBus();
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

bool DBusInputMethodSwitch::NoneYet(const QDBusMessage& reply) const {
  const DBusFramework* running = Running();
  return running != nullptr && running->NoneYet(reply);
}

std::string DBusInputMethodSwitch::NameFrom(const QDBusMessage& reply) {
  const DBusFramework* running = Running();
  if (running == nullptr) return {};
  std::string problem;
  std::string name = running->NameFrom(reply, problem);
  if (!problem.empty()) ReportOnce(problem);
  return name;
}

void DBusInputMethodSwitch::QueryCurrent(std::function<void(const std::string&)> answer) {
  if (framework_ == Framework::None) {
    answer({});
    return;
  }
  Send(Running()->CurrentCall(), kAnswerTimeoutMs,
       [this, answer = std::move(answer)](const QDBusMessage& reply) {
         std::string name = NameFrom(reply);
         if (!name.empty()) SetKnown(name);
         answer(name);
       });
}

void DBusInputMethodSwitch::QueryFocusedContext(std::function<void(const FocusedContext&)> answer) {
  const DBusFramework* running = Running();
  if (running == nullptr || !running->PerContext()) {
    answer({});
    return;
  }
  Send(running->FocusCall(), kAnswerTimeoutMs,
       [this, answer = std::move(answer)](const QDBusMessage& reply) {
         const DBusFramework* now = Running();
         // No answer (the question which is current says so): not said.
         if (now == nullptr || reply.type() != QDBusMessage::ReplyMessage) {
           answer(FocusedContext{true, "", false});
           return;
         }
         std::string problem;
         std::optional<FocusedContext> focused = now->FocusedFrom(
             reply, QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString(),
             problem);
         if (!problem.empty()) ReportOnce(problem);
         answer(focused.value_or(FocusedContext{true, "", false}));
       });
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
  const DBusFramework* running = Running();
  if (running == nullptr || !running->SwitchRestarts()) return Switch(name);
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
  DBusFramework* running = Running();
  if (running == nullptr) {
    // The framework ended meanwhile.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --activating_;
      if (askingFor_ == name) askingFor_.clear();
    }
    *refused = !Switch(name);
    Failed(number);
    return;
  }
  Send(running->CurrentCall(), kAnswerTimeoutMs,
       [this, name, refused, number, until](const QDBusMessage& reply) {
         // A daemon that has no engine yet (as a fresh one starts) is
         // switched like one whose engine is another.
         const bool unknown = reply.type() != QDBusMessage::ReplyMessage && !NoneYet(reply);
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
  const DBusFramework* running = Running();
  if (running == nullptr) {
    ReportOnce(NoFramework());
    return false;
  }
  const QDBusMessage call = running->SwitchCall(name);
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
  DBusFramework* running = Running();
  if (running == nullptr) return false;
  if (!running->Suspend(
          talk_, [this] { return Current(); },
          [this](const std::string& name) { return Switch(name); }))
    return false;
  suspendedIn_ = framework_;
  return true;
}

void DBusInputMethodSwitch::Resume() {
  // A framework that ended or came meanwhile has nothing to be given back.
  const Framework suspended = suspendedIn_;
  suspendedIn_ = Framework::None;
  if (suspended != framework_ || suspended == Framework::None) return;
  Of(suspended)->Resume(talk_, [this](const std::string& name) { return Switch(name); });
}

}  // namespace korvane
