// Input-method switching against stand-ins for fcitx5's controller on the
// session bus: the names asked for arrive and the current one is read back;
// a controller that never answers holds up none of the calls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/dbus/DBusInputMethodSwitch.h"

namespace korvane {

class StandInFcitx : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.fcitx.Fcitx.Controller1")
 public slots:
  QString CurrentInputMethod() {
    QMutexLocker lock(&mutex);
    return current;
  }
  void SetCurrentIM(const QString& name) {
    QMutexLocker lock(&mutex);
    current = name;
    asked << name;
  }

 public:
  QStringList Asked() {
    QMutexLocker lock(&mutex);
    return asked;
  }
  QMutex mutex;
  QString current = "keyboard-us";
  QStringList asked;
};

// A controller that takes every call and never answers, as a hung fcitx5.
class HungFcitx : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.fcitx.Fcitx.Controller1")
 public slots:
  QString CurrentInputMethod() {
    Hold("CurrentInputMethod");
    return {};
  }
  void SetCurrentIM(const QString& name) { Hold("SetCurrentIM " + name); }

 public:
  QStringList Calls() {
    QMutexLocker lock(&mutex);
    return calls;
  }

 private:
  void Hold(const QString& what) {
    setDelayedReply(true);  // and no reply ever comes
    QMutexLocker lock(&mutex);
    calls << what;
  }
  QMutex mutex;
  QStringList calls;
};

namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeout.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// A stand-in controller on a connection and a thread of its own, as fcitx5
// would answer from its own process.
template <typename Controller>
class OnTheBus {
 public:
  OnTheBus() {
    controller.moveToThread(&thread);
    thread.start();
    bus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stand-in-fcitx"));
    ok = bus_->registerObject("/controller", &controller, QDBusConnection::ExportAllSlots) &&
         bus_->registerService("org.fcitx.Fcitx5");
  }
  ~OnTheBus() {
    bus_->unregisterService("org.fcitx.Fcitx5");
    bus_->unregisterObject("/controller");
    bus_.reset();
    QDBusConnection::disconnectFromBus("stand-in-fcitx");
    thread.quit();
    thread.wait();
  }
  Controller controller;
  QThread thread;
  bool ok = false;

 private:
  std::unique_ptr<QDBusConnection> bus_;
};

class InputMethodSwitchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "pelmora_input_method_e2e";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
};

TEST_F(InputMethodSwitchTest, Fcitx5IsAskedByNameOverTheSessionBus) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus";
  OnTheBus<StandInFcitx> fcitx;
  ASSERT_TRUE(fcitx.ok);

  {
    DBusInputMethodSwitch inputMethods;
    EXPECT_TRUE(WaitFor([&] { return inputMethods.Current() == "keyboard-us"; }, 10s))
        << inputMethods.Current();
    EXPECT_TRUE(inputMethods.Activate("pinyin"));
    EXPECT_EQ(inputMethods.Current(), "pinyin");
    std::optional<std::string> answer;
    inputMethods.QueryCurrent([&](const std::string& name) { answer = name; });
    EXPECT_TRUE(WaitFor([&] { return answer.has_value(); }, 10s));
    EXPECT_EQ(answer.value_or("(none)"), "pinyin");
    EXPECT_FALSE(inputMethods.Activate(""));
    EXPECT_TRUE(inputMethods.Activate("wubi"));
  }
  EXPECT_TRUE(WaitFor([&] { return fcitx.controller.Asked().size() == 2; }, 10s));
  EXPECT_EQ(fcitx.controller.Asked(), (QStringList{"pinyin", "wubi"}));
}

// fcitx5 hangs: the calls of a focus change (ask, switch, ask again) come
// back at once, well before one call's answer would time out, and the
// question is answered with "" once that answer fails to come.
TEST_F(InputMethodSwitchTest, AControllerThatNeverAnswersHoldsNothingUp) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus";
  OnTheBus<HungFcitx> fcitx;
  ASSERT_TRUE(fcitx.ok);

  // As in the program: the calls come from the window thread's event loop.
  QTimer::singleShot(0, [&] {
    DBusInputMethodSwitch inputMethods;
    std::optional<std::string> answer;
    for (int focusChange = 0; focusChange < 3; ++focusChange) {
      EXPECT_EQ(inputMethods.Current(), focusChange == 0 ? "" : "wbx");
      EXPECT_TRUE(inputMethods.Activate("wbx"));
      inputMethods.QueryCurrent([&](const std::string& name) { answer = name; });
    }
    // A call that waited for its answer would have given up after its
    // timeout, failed the switch or answered the question by now.
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(WaitFor([&] { return fcitx.controller.Calls().size() >= 7; }, 10s))
        << fcitx.controller.Calls().join(", ").toStdString();
    EXPECT_TRUE(WaitFor([&] { return answer.has_value(); }, 10s));
    EXPECT_EQ(answer.value_or("(none)"), "");
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
}

}  // namespace
}  // namespace korvane

#include "InputMethodE2eTest.moc"
