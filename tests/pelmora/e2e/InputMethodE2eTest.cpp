// Input-method switching against a stand-in for fcitx5's controller on the
// session bus: the names asked for arrive, and the current one is read back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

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

namespace {

TEST(InputMethodSwitch, Fcitx5IsAskedByNameOverTheSessionBus) {
  int argc = 1;
  char name[] = "pelmora_input_method_e2e";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus";

  // The stand-in answers on a connection and a thread of its own, as fcitx5
  // would from its own process.
  QThread thread;
  StandInFcitx fcitx;
  fcitx.moveToThread(&thread);
  thread.start();
  QDBusConnection bus =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stand-in-fcitx");
  ASSERT_TRUE(bus.registerObject("/controller", &fcitx, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(bus.registerService("org.fcitx.Fcitx5"));

  {
    DBusInputMethodSwitch inputMethods;
    EXPECT_EQ(inputMethods.Current(), "keyboard-us");
    EXPECT_TRUE(inputMethods.Activate("pinyin"));
    EXPECT_EQ(inputMethods.Current(), "pinyin");
    EXPECT_FALSE(inputMethods.Activate(""));
    EXPECT_TRUE(inputMethods.Activate("wubi"));
  }
  EXPECT_EQ(fcitx.Asked(), (QStringList{"pinyin", "wubi"}));

  bus.unregisterService("org.fcitx.Fcitx5");
  bus.unregisterObject("/controller");
  QDBusConnection::disconnectFromBus("stand-in-fcitx");
  thread.quit();
  thread.wait();
}

}  // namespace
}  // namespace korvane

#include "InputMethodE2eTest.moc"
