// The input-method switch against a stand-in for IBus on a private bus of
// the test's own: finished text makes the English engine current and the
// engine before it current again, asked as quenda3's typing thread asks
// (from a thread of its own while the window thread's event loop runs); a
// pad's switch leaves an engine alone that is current or starting, and
// reports a switch that failed, and only that. An input context of the
// program's own takes the keys IBus takes and brings what it composes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dbus/DBusInputMethodSwitch.h"
#include "platform/dbus/IbusInputContext.h"
#include "tests/platform/dbus/SwitchTestLoop.h"

namespace korvane {

// IBus's interface as far as the switch uses it. The engine is described
// as IBus describes it: a structure of its type name, attachments, engine
// name and more, in a variant; `plainName` answers with a bare string
// instead, a form the switch does not know; `busy` answers with an error.
class StandInIbus : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.IBus")
 public slots:
  QDBusVariant GetGlobalEngine() {
    QMutexLocker lock(&mutex);
    ++questions;
    if (busy) {
      sendErrorReply(QDBusError::NoReply, QStringLiteral("busy starting an engine"));
      return {};
    }
    // A fresh daemon, before the first switch.
    if (engine.isEmpty()) {
      sendErrorReply(QDBusError::Failed, QStringLiteral("No global engine."));
      return {};
    }
    if (plainName) return QDBusVariant(engine);
    return QDBusVariant(QVariant::fromValue(Description(engine)));
  }
  // The descriptions (av) of the engines among `names` that it has, in its
  // own order (not that of the question).
  void GetEnginesByNames(const QStringList& names) {
    QMutexLocker lock(&mutex);
    QDBusArgument list;
    list.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const QString& name : installed)
      if (names.contains(name)) list << QDBusVariant(QVariant::fromValue(Description(name)));
    list.endArray();
    setDelayedReply(true);
    connection().send(message().createReply(QVariant::fromValue(list)));
  }
  void SetGlobalEngine(const QString& name) {
    QMutexLocker lock(&mutex);
    asked << name;
    if (!refusal.isEmpty()) {
      sendErrorReply(QDBusError::Failed, refusal);
      return;
    }
    // Starting the engine takes a while: until it runs, the engine before
    // it is the global one, and the answer comes once it runs (or never).
    if (starts == When::AtOnce) engine = name;
    if (answers == When::AtOnce) return;
    setDelayedReply(true);
    held.push_back({name, message().createReply()});
  }
  // The input context (StandInContext) at kContextPath, unless `refusal`.
  QDBusObjectPath CreateInputContext(const QString& client) {
    (void)client;
    QMutexLocker lock(&mutex);
    if (!refusal.isEmpty()) {
      sendErrorReply(QDBusError::Failed, refusal);
      return {};
    }
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/IBus/InputContext_1"));
  }

 public:
  // When a switch's engine starts, and when IBus answers the switch: at
  // once, once the test releases the switch, or never.
  enum class When { AtOnce, OnRelease, Never };
  static QDBusArgument Description(const QString& engine) {
    QDBusArgument description;
    description.beginStructure();
    description << QStringLiteral("IBusEngineDesc") << QVariantMap() << engine
                << QStringLiteral("Intelligent Pinyin") << QStringLiteral("description")
                << QStringLiteral("zh_CN") << QStringLiteral("GPL") << QStringLiteral("author")
                << QStringLiteral("icon") << QStringLiteral("us") << 99u;
    description.endStructure();
    return description;
  }
  QStringList Asked() {
    QMutexLocker lock(&mutex);
    return asked;
  }
  int Questions() {
    QMutexLocker lock(&mutex);
    return questions;
  }
  QString Engine() {
    QMutexLocker lock(&mutex);
    return engine;
  }
  // The engines held start, and their switches are answered, as `starts`
  // and `answers` say; IBus answers questions again.
  void Release() {
    QMutexLocker lock(&mutex);
    busy = false;
    for (const auto& [name, reply] : held) {
      if (starts == When::OnRelease) engine = name;
      if (answers == When::OnRelease) QDBusConnection(QStringLiteral("stand-in-ibus")).send(reply);
    }
    held.clear();
  }
  QMutex mutex;
  QString engine;
  bool plainName = false;
  bool busy = false;  // answers which engine is current with an error
  // A switch: refused with this error; else its engine starts and the
  // switch is answered as these say.
  QString refusal;
  When starts = When::AtOnce;
  When answers = When::AtOnce;
  QStringList asked;
  int questions = 0;  // which engine is current
  std::vector<std::pair<QString, QDBusMessage>> held;
  // The engines it has.
  QStringList installed{"xkb:us::eng", "libpinyin", "table:wubi-jidian86"};
};

// IBus's input context with a pinyin engine, as far as a context of the
// program's own uses it: it takes the letters' presses, composing them,
// and a press of 1 while composing, which commits 你; it leaves every
// other key, and the releases. It keeps what it was told.
class StandInContext : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.IBus.InputContext")
 public slots:
  bool ProcessKeyEvent(uint keysym, uint keycode, uint state) {
    QMutexLocker lock(&mutex);
    keys << QStringLiteral("%1/%2/%3").arg(keysym, 0, 16).arg(keycode).arg(state, 0, 16);
    if (state != 0) return false;
    if (keysym >= 'a' && keysym <= 'z') {
      composed += QChar(keysym);
      emit UpdatePreeditText(Text(composed), composed.size(), true);
      return true;
    }
    if (keysym == '1' && !composed.isEmpty()) {
      composed.clear();
      emit CommitText(Text(QStringLiteral("你")));
      emit UpdatePreeditText(Text(QString()), 0, false);
      return true;
    }
    return false;
  }
  void SetCapabilities(uint given) {
    QMutexLocker lock(&mutex);
    capabilities = given;
  }
  void FocusIn() {
    QMutexLocker lock(&mutex);
    focused = true;
  }
  void FocusOut() {
    QMutexLocker lock(&mutex);
    focused = false;
  }
 signals:
  void CommitText(const QDBusVariant& text);
  void UpdatePreeditText(const QDBusVariant& text, uint caret, bool visible);

 public:
  // IBus's text: its type name, attachments, string and attributes.
  static QDBusVariant Text(const QString& string) {
    QDBusArgument text;
    text.beginStructure();
    text << QStringLiteral("IBusText") << QVariantMap() << string << QDBusVariant(0u);
    text.endStructure();
    return QDBusVariant(QVariant::fromValue(text));
  }
  QMutex mutex;
  QString composed;
  QStringList keys;
  uint capabilities = 0;
  bool focused = false;
};

namespace {

// A bus daemon of the test's own, named to the switch as IBus's bus (and
// as the session bus, where no fcitx5 runs).
class PrivateBus {
 public:
  PrivateBus() {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // It ends with the test, however the test ends, and keeps its
      // complaints (no higher file limit for it) to itself.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address", nullptr);
      _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[512] = {};
    if (in != nullptr && fgets(line, sizeof line, in) != nullptr) {
      address = line;
      while (!address.empty() && address.back() == '\n') address.pop_back();
    }
    if (in != nullptr) fclose(in);
    setenv("IBUS_ADDRESS", address.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string address;

 private:
  pid_t pid_ = -1;
};

// The stand-in on a connection and a thread of its own, as IBus answers
// from its own process.
class IbusOnTheBus {
 public:
  explicit IbusOnTheBus(const std::string& address) {
    ibus.moveToThread(&thread);
    thread.start();
    bus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QString::fromStdString(address), "stand-in-ibus"));
    // Its signals' relay is a child made here, which goes with it.
    const bool contextOk =
        bus_->registerObject(kContextPath, context.get(),
                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    context->moveToThread(&thread);
    ok = contextOk &&
         bus_->registerObject("/org/freedesktop/IBus", &ibus, QDBusConnection::ExportAllSlots) &&
         bus_->registerService("org.freedesktop.IBus");
  }
  ~IbusOnTheBus() {
    bus_->unregisterObject(kContextPath);
    // Ended on its thread, while the connection that relays its signals is there.
    QMetaObject::invokeMethod(
        &ibus, [this] { context.reset(); }, Qt::BlockingQueuedConnection);
    bus_->unregisterObject("/org/freedesktop/IBus");
    bus_.reset();
    QDBusConnection::disconnectFromBus("stand-in-ibus");
    thread.quit();
    thread.wait();
  }
  static constexpr char kContextPath[] = "/org/freedesktop/IBus/InputContext_1";
  StandInIbus ibus;
  std::unique_ptr<StandInContext> context = std::make_unique<StandInContext>();
  QThread thread;
  bool ok = false;

 private:
  std::unique_ptr<QDBusConnection> bus_;
};

class IbusSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(bus_.address.empty()) << "dbus-daemon did not start"; }
  // A stand-in on the test's bus that names engine as the current one (a
  // bare string with plainName).
  std::unique_ptr<IbusOnTheBus> StandIn(const QString& engine, bool plainName) {
    auto ibus = std::make_unique<IbusOnTheBus>(bus_.address);
    ibus->ibus.engine = engine;
    ibus->ibus.plainName = plainName;
    return ibus;
  }
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "ibus_switch_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  // Runs `typing` on a thread of its own while this thread's event loop
  // runs, as quenda3's typing thread runs beside its window thread.
  static void OnTypingThread(const std::function<void()>& typing) {
    std::atomic<bool> done{false};
    std::thread thread;
    QTimer::singleShot(0, [&] {
      thread = std::thread([&] {
        typing();
        done = true;
      });
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (done) QCoreApplication::quit();
    });
    poll.start(5);
    QCoreApplication::exec();
    thread.join();
  }

  PrivateBus bus_;
};

TEST_F(IbusSwitchTest, FinishedTextIsTypedWithTheEnglishEngineAndTheOneBeforeComesBack) {
  struct Case {
    const char* name;
    QString engine;  // current when the text comes
    bool plainName;  // IBus's answer in a form not known
    bool suspends;   // the switch makes the English engine current
  };
  const Case cases[] = {
      {"PinyinEngine", "libpinyin", false, true},
      {"TableEngine", "table:wubi-jidian86", false, true},
      {"EnglishAlready", "xkb:us::eng", false, false},
      {"KeyboardEngine", "xkb:de::ger", false, false},
      {"AnswerNotUnderstood", "libpinyin", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<IbusOnTheBus> ibus = StandIn(c.engine, c.plainName);
    ASSERT_TRUE(ibus->ok);
    // Made on the window thread, as quenda3 makes it; asked on the typing thread.
    DBusInputMethodSwitch inputMethods;
    bool suspended = false;
    QString during;
    OnTypingThread([&] {
      suspended = inputMethods.Suspend();
      during = ibus->ibus.Engine();
      if (suspended) inputMethods.Resume();
    });
    EXPECT_EQ(suspended, c.suspends);
    EXPECT_EQ(during, c.suspends ? "xkb:us::eng" : c.engine);
    EXPECT_EQ(ibus->ibus.Engine(), c.engine);
    const QStringList asked =
        c.suspends ? QStringList{QStringLiteral("xkb:us::eng"), c.engine} : QStringList{};
    EXPECT_EQ(ibus->ibus.Asked(), asked);
  }
}

// IBus starts an engine afresh at every switch to it, the global one
// included, and what the user was composing in it is lost: a pad's switch
// goes out only when another engine is current, none yet (a fresh daemon),
// or when IBus's answer is not understood; not when IBus gives no answer
// (busy starting an engine).
// Asked both ways: waiting for the answers, and with them coming through
// the window thread's event loop.
TEST_F(IbusSwitchTest, AnEngineIsMadeCurrentOnlyWhenAnotherIsCurrent) {
  const QString table = QStringLiteral("table:wubi-jidian86");
  struct Case {
    const char* name;
    QString engine;  // current before the switch
    bool plainName;
    bool busy;
    bool inTheLoop;
    QStringList asked;
    bool activated;  // what Activate returns
  };
  const Case cases[] = {
      {"SameEngineWaiting", table, false, false, false, {}, true},
      {"SameEngineInTheLoop", table, false, false, true, {}, true},
      {"OtherEngineWaiting", "xkb:us::eng", false, false, false, {table}, true},
      {"OtherEngineInTheLoop", "xkb:us::eng", false, false, true, {table}, true},
      {"AnswerNotUnderstood", table, true, false, false, {table}, true},
      {"NoEngineYetWaiting", "", false, false, false, {table}, true},
      {"NoEngineYetInTheLoop", "", false, false, true, {table}, true},
      {"NoAnswerWaiting", "xkb:us::eng", false, true, false, {}, false},
      {"NoAnswerInTheLoop", "xkb:us::eng", false, true, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<IbusOnTheBus> ibus = StandIn(c.engine, c.plainName);
    ASSERT_TRUE(ibus->ok);
    ibus->ibus.busy = c.busy;
    DBusInputMethodSwitch inputMethods;
    bool activated = false;
    if (!c.inTheLoop) {
      activated = inputMethods.Activate(table.toStdString());
    } else {
      bool answered = false;
      // The case's timers end with it, so that none runs in a later one.
      QObject timers;
      QTimer::singleShot(0, &timers, [&] {
        activated = inputMethods.Activate(table.toStdString());
        // The answer to this question comes after the one the switch asked
        // for itself; the next question goes out after its switch, if any.
        inputMethods.QueryCurrent([&](const std::string&) {
          inputMethods.QueryCurrent([&](const std::string&) {
            answered = true;
            QCoreApplication::quit();
          });
        });
      });
      QTimer::singleShot(10000, &timers, [] { QCoreApplication::quit(); });
      QCoreApplication::exec();
      ASSERT_TRUE(answered) << "the stand-in did not answer";
    }
    EXPECT_EQ(activated, c.activated);
    EXPECT_EQ(ibus->ibus.Asked().join(' ').toStdString(), c.asked.join(' ').toStdString());
    EXPECT_EQ(ibus->ibus.Engine().toStdString(),
              (c.asked.isEmpty() ? c.engine : table).toStdString());
  }
}

// A pad asks for its engine when its edit pad gets the focus and twice
// more a moment later; IBus answers a switch only once the engine runs,
// which takes seconds on a busy machine, and names the engine before it
// until then. The engine is asked for once, and a switch is reported as
// failed only when IBus refuses it or its engine is not current once the
// answer is overdue. Keys typed meanwhile wait for the same: for the engine
// to run, or for the failure to be reported. The stand-in holds what the
// switch waits for until the pad has asked again, so that each case runs
// the same way however slowly the machine runs it.
TEST_F(IbusSwitchTest, ASwitchIsReportedOnlyWhenItFailed) {
  using std::chrono::milliseconds;
  using When = StandInIbus::When;
  const QString table = QStringLiteral("table:wubi-jidian86");
  const QString english = QStringLiteral("xkb:us::eng");
  // When the pad asks the second and the third time.
  enum class Then {
    AtOnce,         // right after the time before, its question still on its way
    WhileStarting,  // once the switch has reached IBus
    WhileSilent,    // once IBus has been asked again, and gave no answer
    AfterSettled,   // once the switch has been made or has failed
  };
  struct Case {
    const char* name;
    QString refusal;
    When starts;         // the engine
    When answers;        // the switch
    bool silent;         // IBus gives no answer which engine is current until released
    bool beforeTheLoop;  // the first switch asked for before the event loop runs
    milliseconds limit;  // for the switch's answer
    Then second, third;
    int asked;             // switches that reach IBus
    QString engine;        // current at the end
    const char* reported;  // what stderr says
    const char* settled;   // what WhenSwitched says, and the engine current then
  };
  const milliseconds standard = DBusInputMethodSwitch::kSwitchAnswerLimit;
  // The engine starts, and the answer comes, only after the pad asked again.
  const Case cases[] = {
      {"SlowStart", "", When::OnRelease, When::OnRelease, false, false, standard,
       Then::WhileStarting, Then::WhileStarting, 1, table, "", "made table:wubi-jidian86"},
      // Asked before the loop runs, the switch waits two seconds for its
      // answer, which comes later: the engine runs when it is checked.
      {"LateAnswerBeforeTheLoop", "", When::AtOnce, When::OnRelease, false, true, milliseconds(600),
       Then::WhileStarting, Then::AfterSettled, 1, table, "", "made table:wubi-jidian86"},
      // The limit is seconds here: the stand-in makes the engine current
      // before the limit, however busy the machine.
      {"MadeWithoutAnAnswer", "", When::AtOnce, When::Never, false, false, milliseconds(5000),
       Then::WhileStarting, Then::AfterSettled, 1, table, "", "made table:wubi-jidian86"},
      {"NeitherMadeNorAnswered", "", When::Never, When::Never, false, false, milliseconds(600),
       Then::AtOnce, Then::AfterSettled, 2, english,
       "korvane: cannot switch to the input method table:wubi-jidian86: no answer within "
       "0.6 s; xkb:us::eng is current\n",
       "failed xkb:us::eng"},
      {"Refused", "no engine of that name", When::AtOnce, When::AtOnce, false, false, standard,
       Then::AfterSettled, Then::AfterSettled, 3, english,
       "korvane: cannot switch to the input method table:wubi-jidian86: no engine of that "
       "name; xkb:us::eng is current\n",
       "failed xkb:us::eng"},
      // IBus answers nothing for a while (a daemon stopped, or busy): the
      // question is asked again until it answers, the switch goes out once,
      // the keys wait for it, and nothing is reported.
      {"SilentForAWhile", "", When::AtOnce, When::AtOnce, true, false, standard, Then::WhileSilent,
       Then::WhileSilent, 1, table, "", "made table:wubi-jidian86"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<IbusOnTheBus> ibus = StandIn(english, false);
    ASSERT_TRUE(ibus->ok);
    ibus->ibus.busy = c.silent;
    ibus->ibus.refusal = c.refusal;
    ibus->ibus.starts = c.starts;
    ibus->ibus.answers = c.answers;
    DBusInputMethodSwitch inputMethods(c.limit);
    testing::internal::CaptureStderr();
    std::vector<bool> activated;
    auto activate = [&] { activated.push_back(inputMethods.Activate(table.toStdString())); };
    if (c.beforeTheLoop) activate();
    QObject timers;  // ending with the case
    // Runs `then` once `ready` holds.
    auto once = [&](std::function<bool()> ready, std::function<void()> then) {
      auto* poll = new QTimer(&timers);
      QObject::connect(poll, &QTimer::timeout, &timers, [poll, ready, then] {
        if (!ready()) return;
        poll->stop();
        poll->deleteLater();
        then();
      });
      poll->start(5);
    };
    auto after = [&](Then when, std::function<void()> then) {
      switch (when) {
        case Then::AtOnce:
          then();
          return;
        case Then::WhileStarting:
          once([&] { return !ibus->ibus.Asked().isEmpty(); }, then);
          return;
        case Then::WhileSilent:
          once([&] { return ibus->ibus.Questions() >= 2; }, then);
          return;
        case Then::AfterSettled:
          inputMethods.WhenSwitched([then](bool) { then(); });
          return;
      }
    };
    std::vector<std::string> settled;
    bool ended = false;
    QTimer::singleShot(0, &timers, [&] {
      if (!c.beforeTheLoop) activate();
      inputMethods.WhenSwitched([&](bool made) {
        settled.push_back((made ? "made " : "failed ") + ibus->ibus.Engine().toStdString());
      });
      after(c.second, [&] {
        activate();
        after(c.third, [&] {
          activate();
          ibus->ibus.Release();
          // The case ends once nothing is on its way any more.
          inputMethods.WhenSwitched([&](bool) {
            ended = true;
            QCoreApplication::quit();
          });
        });
      });
    });
    // A deadline far past any case's own time (its limit, seconds at most).
    QTimer::singleShot(120000, &timers, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended) << "the switch was still on its way after two minutes";
    EXPECT_EQ(settled, std::vector<std::string>{c.settled});
    EXPECT_EQ(activated, std::vector<bool>(3, true));
    EXPECT_EQ(ibus->ibus.Asked().join(' ').toStdString(),
              QStringList(c.asked, table).join(' ').toStdString());
    EXPECT_EQ(ibus->ibus.Engine().toStdString(), c.engine.toStdString());
    EXPECT_EQ(reported, c.reported);
  }
}

// A pad asks which of its input method and the stand-ins IBus has: the
// answer names those IBus describes, in the order asked.
TEST_F(IbusSwitchTest, ThePadsLearnWhichEnginesIbusHas) {
  struct Case {
    std::vector<std::string> asked;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {{"zhengma", "wbx", "table:wubi-haifeng86", "table:wubi-jidian86"}, {"table:wubi-jidian86"}},
      {{"pinyin", "libpinyin"}, {"libpinyin"}},
      {{"table:wubi-jidian86", "libpinyin", "xkb:us::eng"},
       {"table:wubi-jidian86", "libpinyin", "xkb:us::eng"}},
      {{"zhengma"}, {}},
  };
  const std::unique_ptr<IbusOnTheBus> ibus = StandIn("xkb:us::eng", false);
  ASSERT_TRUE(ibus->ok);
  DBusInputMethodSwitch inputMethods;
  for (const Case& c : cases) {
    InputMethodSwitch::Switchable found;
    bool answered = false;
    QObject timers;
    QTimer::singleShot(0, &timers, [&] {
      inputMethods.QuerySwitchable(c.asked, [&](const InputMethodSwitch::Switchable& names) {
        found = names;
        answered = true;
        QCoreApplication::quit();
      });
    });
    QTimer::singleShot(10000, &timers, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    ASSERT_TRUE(answered) << "the stand-in did not answer";
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, c.found);
  }
}

// A variable set for the scope of a test, and set back as it was.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// IBus started after the program in a home where it never ran: neither its
// address file nor the folders on the way there exist yet (not even the
// configuration folder of a new account). The daemon makes them, the
// folders at once or one by one, and writes the file (a temporary file
// renamed into place); the switch follows them down, finds IBus and tells
// those that watch it.
TEST_F(IbusSwitchTest, AnIbusStartedLaterInAFreshHomeIsFound) {
  struct Case {
    const char* name;
    const char* existing;  // below the home, there before the start
    bool oneByOne;         // the event loop runs between the folders
  };
  const Case cases[] = {
      {"NoConfigFolder", "", false},
      {"NoConfigFolderOneByOne", "", true},
      {"ConfigFolderOnly", "/.config", false},
      {"IbusFolderOnly", "/.config/ibus", true},
  };
  const std::string address = std::getenv("IBUS_ADDRESS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir temporaryHome;
    ASSERT_TRUE(temporaryHome.isValid());
    const std::string home = temporaryHome.path().toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home + c.existing)));
    // The address is in the file only, as for a session that never named it.
    unsetenv("IBUS_ADDRESS");
    ScopedVariable homeVariable("HOME", home);
    unsetenv("XDG_CONFIG_HOME");
    ScopedVariable display("DISPLAY", ":93");
    testing::internal::CaptureStderr();
    std::string reported;
    {
      DBusInputMethodSwitch inputMethods;
      EXPECT_EQ(inputMethods.Current(), "");
      EXPECT_EQ(inputMethods.IbusAddress(), "");
      // Those that watch are told once, with IBus's address known by then.
      std::vector<std::string> told;
      inputMethods.WhenFrameworkChanges([&] { told.push_back(inputMethods.IbusAddress()); });
      QFile idFile("/etc/machine-id");
      if (!idFile.open(QIODevice::ReadOnly)) idFile.setFileName("/var/lib/dbus/machine-id");
      ASSERT_TRUE(idFile.isOpen() || idFile.open(QIODevice::ReadOnly));
      const QString machineId = QString::fromLatin1(idFile.readAll()).trimmed();
      const QString bus = QString::fromStdString(home) + "/.config/ibus/bus";
      // The daemon on its way: the folders, then the file.
      if (c.oneByOne) {
        for (const QString& folder : {QStringLiteral("/.config"), QStringLiteral("/.config/ibus"),
                                      QStringLiteral("/.config/ibus/bus")}) {
          QDir().mkdir(QString::fromStdString(home) + folder);
          LoopUntil([] { return false; }, std::chrono::milliseconds(60));
        }
      } else {
        ASSERT_TRUE(QDir().mkpath(bus));
      }
      const std::unique_ptr<IbusOnTheBus> ibus = StandIn("libpinyin", false);
      ASSERT_TRUE(ibus->ok);
      const QString file = bus + '/' + machineId + "-unix-93";
      {
        QFile temporary(file + ".ABC123");
        ASSERT_TRUE(temporary.open(QIODevice::WriteOnly));
        temporary.write("# This file is created by ibus-daemon, please do not modify it.\n");
        temporary.write(("IBUS_ADDRESS=" + address + "\nIBUS_DAEMON_PID=1\n").c_str());
      }
      ASSERT_TRUE(QFile::rename(file + ".ABC123", file));
      std::string current;
      const bool found = LoopUntil(
          [&] {
            inputMethods.QueryCurrent([&](const std::string& name) { current = name; });
            return current == "libpinyin";
          },
          std::chrono::seconds(20));
      EXPECT_TRUE(found) << "the engine known: \"" << current << "\"";
      EXPECT_EQ(told, std::vector<std::string>{address});
    }
    reported = testing::internal::GetCapturedStderr();
    setenv("IBUS_ADDRESS", address.c_str(), 1);
    EXPECT_NE(reported.find("the input-method framework is now IBus (was none)"), std::string::npos)
        << reported;
  }
}

// fcitx5 ends (killed, or its IBus front end did not get to empty the file):
// the IBus address file it wrote stays behind and names the session bus,
// which is still there, but nothing on it answers as IBus. The switch says
// that the framework is now none, and never names IBus, also when the file
// changes afterwards; fcitx5 started again is found.
TEST_F(IbusSwitchTest, Fcitx5EndingWithItsIbusAddressFileLeftIsNoIbus) {
  const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  QTemporaryDir temporaryHome;
  ASSERT_TRUE(temporaryHome.isValid());
  const std::string home = temporaryHome.path().toStdString();
  unsetenv("IBUS_ADDRESS");
  ScopedVariable homeVariable("HOME", home);
  unsetenv("XDG_CONFIG_HOME");
  ScopedVariable display("DISPLAY", ":94");
  QFile idFile("/etc/machine-id");
  if (!idFile.open(QIODevice::ReadOnly)) idFile.setFileName("/var/lib/dbus/machine-id");
  ASSERT_TRUE(idFile.isOpen() || idFile.open(QIODevice::ReadOnly));
  const QString machineId = QString::fromLatin1(idFile.readAll()).trimmed();
  const QString bus = QString::fromStdString(home) + "/.config/ibus/bus";
  ASSERT_TRUE(QDir().mkpath(bus));
  {
    // As fcitx5's IBus front end writes it: the session bus's address.
    QFile file(bus + '/' + machineId + "-unix-94");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("IBUS_ADDRESS=" + address + ",fcitx_random_string=0123abcd\nIBUS_DAEMON_PID=1\n")
                   .c_str());
  }
  // fcitx5 on the session bus: its controller's name, and IBus's name for
  // its front end.
  {
    QDBusConnection fcitx5 =
        QDBusConnection::connectToBus(QString::fromStdString(address), "stand-in-fcitx5");
    ASSERT_TRUE(fcitx5.registerService("org.fcitx.Fcitx5"));
    ASSERT_TRUE(fcitx5.registerService("org.freedesktop.IBus"));
  }
  StderrToFile reported;
  {
    DBusInputMethodSwitch inputMethods;
    // fcitx5 ends: both of its names go at once.
    QDBusConnection::disconnectFromBus("stand-in-fcitx5");
    const std::string ended = "the input-method framework is now none (was fcitx5)";
    EXPECT_TRUE(LoopUntil([&] { return reported.Text().find(ended) != std::string::npos; },
                          std::chrono::seconds(20)))
        << reported.Text();
    // The address file changes (and is looked at again, the connection to
    // the bus it names kept), then fcitx5 comes back, which the switch
    // hears of after the file's change.
    QFile file(bus + '/' + machineId + "-unix-94");
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n");
    file.close();
    QDBusConnection fcitx5 =
        QDBusConnection::connectToBus(QString::fromStdString(address), "stand-in-fcitx5");
    ASSERT_TRUE(fcitx5.registerService("org.fcitx.Fcitx5"));
    const std::string back = "the input-method framework is now fcitx5 (was none)";
    EXPECT_TRUE(LoopUntil([&] { return reported.Text().find(back) != std::string::npos; },
                          std::chrono::seconds(20)))
        << reported.Text();
  }
  QDBusConnection::disconnectFromBus("stand-in-fcitx5");
  EXPECT_EQ(reported.Text().find("IBus"), std::string::npos) << reported.Text();
}

// The session bus cannot be reached (its address names a socket that is not
// there) while fcitx5 runs on the bus it is really on: the IBus address
// file of fcitx5's IBus front end names that bus, where fcitx5 answers for
// IBus. That is no IBus: one line says that the session bus cannot be
// reached and that no framework can be asked, and a switch says nothing
// more. A real IBus on that bus (no fcitx5 there) is used.
TEST_F(IbusSwitchTest, AnUnreachableSessionBusIsSaidAndFcitx5IsNotTakenForIbus) {
  QTemporaryDir temporaryHome;
  ASSERT_TRUE(temporaryHome.isValid());
  const std::string home = temporaryHome.path().toStdString();
  unsetenv("IBUS_ADDRESS");
  ScopedVariable homeVariable("HOME", home);
  unsetenv("XDG_CONFIG_HOME");
  ScopedVariable display("DISPLAY", ":95");
  const std::string missing = "unix:path=" + home + "/no-bus-here";
  ScopedVariable sessionBus("DBUS_SESSION_BUS_ADDRESS", missing);
  QFile idFile("/etc/machine-id");
  if (!idFile.open(QIODevice::ReadOnly)) idFile.setFileName("/var/lib/dbus/machine-id");
  ASSERT_TRUE(idFile.isOpen() || idFile.open(QIODevice::ReadOnly));
  const QString machineId = QString::fromLatin1(idFile.readAll()).trimmed();
  const QString folder = QString::fromStdString(home) + "/.config/ibus/bus";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + '/' + machineId + "-unix-95";
  {
    QFile address(file);
    ASSERT_TRUE(address.open(QIODevice::WriteOnly));
    address.write(("IBUS_ADDRESS=" + bus_.address + "\nIBUS_DAEMON_PID=1\n").c_str());
  }
  QDBusConnection fcitx5 =
      QDBusConnection::connectToBus(QString::fromStdString(bus_.address), "stand-in-fcitx5");
  ASSERT_TRUE(fcitx5.registerService("org.fcitx.Fcitx5"));
  ASSERT_TRUE(fcitx5.registerService("org.freedesktop.IBus"));
  StderrToFile reported;
  {
    DBusInputMethodSwitch inputMethods;
    EXPECT_FALSE(inputMethods.Fcitx5Runs());
    EXPECT_EQ(inputMethods.IbusAddress(), "");
    EXPECT_FALSE(inputMethods.Activate("pinyin"));
    const std::string said = "korvane: the session bus cannot be reached (DBUS_SESSION_BUS_ADDRESS=" +
                             missing + ": ";
    const std::string text = reported.Text();
    EXPECT_EQ(text.rfind(said, 0), 0u) << text;
    EXPECT_NE(text.find("): no input-method framework can be asked, and the input method stays "
                        "as it is\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;

    // fcitx5 ends and a real IBus answers on that bus: it is used.
    ASSERT_TRUE(fcitx5.unregisterService("org.fcitx.Fcitx5"));
    QFile address(file);
    ASSERT_TRUE(address.open(QIODevice::Append));
    address.write("\n");
    address.close();
    EXPECT_TRUE(LoopUntil([&] { return inputMethods.IbusAddress() == bus_.address; },
                          std::chrono::seconds(20)))
        << reported.Text();
  }
  QDBusConnection::disconnectFromBus("stand-in-fcitx5");
}

// A context of the program's own: the keys given before IBus has made it
// wait for it and go in order; IBus's answers say which it took; what it
// composes and commits comes to the handlers; it is told of the focus and
// that the program shows the text being composed. When IBus makes no
// context, the keys come back untaken and the problem is named.
TEST_F(IbusSwitchTest, AContextOfTheProgramsOwnTakesTheKeysIbusTakes) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "Refused" : "Made");
    const std::unique_ptr<IbusOnTheBus> ibus = StandIn(QStringLiteral("libpinyin"), false);
    ASSERT_TRUE(ibus->ok);
    if (refused) ibus->ibus.refusal = QStringLiteral("no more contexts");
    QStringList events;
    IbusInputContext::Handlers handlers;
    handlers.commit = [&](const QString& text) { events << "commit " + text; };
    handlers.compose = [&](const QString& text, int caret) {
      events << QStringLiteral("compose %1 %2").arg(text).arg(caret);
    };
    testing::internal::CaptureStderr();
    IbusInputContext context(std::getenv("IBUS_ADDRESS"), std::move(handlers));
    context.FocusIn();
    QStringList taken;
    // n, i, the release of i, 1, Space (X keycodes less 8).
    const std::vector<std::tuple<unsigned, unsigned, unsigned>> keys = {
        {'n', 49, 0},
        {'i', 23, 0},
        {'i', 23, IbusInputContext::kReleaseMask},
        {'1', 2, 0},
        {' ', 57, 0}};
    for (const auto& [keysym, keycode, state] : keys) {
      const QString key = keysym == ' ' ? QStringLiteral("Space") : QString(QChar(keysym));
      context.ProcessKey(keysym, keycode, state, [&taken, key, state = state](bool took) {
        taken << key + (state != 0 ? "^" : "") + (took ? "+" : "-");
      });
    }
    EXPECT_TRUE(LoopUntil([&] { return taken.size() == static_cast<int>(keys.size()); },
                          std::chrono::seconds(10)))
        << taken.join(' ').toStdString();
    const std::string reported = testing::internal::GetCapturedStderr();
    if (refused) {
      EXPECT_EQ(taken.join(' ').toStdString(), "n- i- i^- 1- Space-");
      EXPECT_EQ(context.problem(), "IBus makes no input context: no more contexts");
      EXPECT_EQ(reported, "korvane: IBus makes no input context: no more contexts\n");
      EXPECT_TRUE(events.isEmpty());
      continue;
    }
    EXPECT_EQ(taken.join(' ').toStdString(), "n+ i+ i^- 1+ Space-");
    EXPECT_EQ(context.problem(), "");
    EXPECT_EQ(reported, "");
    // The signals come after the answers to the keys that set them off.
    EXPECT_TRUE(LoopUntil([&] { return events.size() == 4; }, std::chrono::seconds(10)));
    EXPECT_EQ(events.join('|').toStdString(), "compose n 1|compose ni 2|commit 你|compose  0");
    QMutexLocker lock(&ibus->context->mutex);
    EXPECT_EQ(ibus->context->keys.join(' ').toStdString(),
              "6e/49/0 69/23/0 69/23/40000000 31/2/0 20/57/0");
    EXPECT_EQ(ibus->context->capabilities, 9u) << "the text being composed, the focus";
    EXPECT_TRUE(ibus->context->focused);
  }
}

}  // namespace
}  // namespace korvane

#include "IbusSwitchTest.moc"
