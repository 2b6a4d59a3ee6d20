/*
 * A single blocking D-Bus question, put only to a launcher already registered, decides by the kind
 * of error it ends in whether an environment variable is set for Qt.
 */
#include "platform/dbus/AccessibilityBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <cstdio>

namespace korvane {

bool AvoidWaitingForTheAccessibilityBus(std::chrono::milliseconds answerWithin) {
  // Only presence counts: a variable set to "0" or to nothing also ends the check here.
  if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") ||
      qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS"))
    return false;
  QDBusConnection session = QDBusConnection::sessionBus();
  // The connection is tested first, as interface() can be null without one.
  if (!session.isConnected() || !session.interface()->isServiceRegistered("org.a11y.Bus"))
    return false;
  // The first of Qt's own questions.
  QDBusMessage question = QDBusMessage::createMethodCall(
      "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
  question << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
  // A launcher that quit since the check above is not started again by the question.
  question.setAutoStartService(false);
  const QDBusMessage reply =
      session.call(question, QDBus::Block, static_cast<int>(answerWithin.count()));
  if (reply.type() != QDBusMessage::ErrorMessage) return false;
  const QDBusError::ErrorType error = QDBusError(reply).type();
  // Other errors, such as an unknown property, are answers too: the launcher responds, so Qt would
  // not be held up.
  if (error != QDBusError::NoReply && error != QDBusError::Timeout) return false;
  std::fprintf(stderr,
               "korvane: the accessibility bus's launcher (org.a11y.Bus) gives no answer; "
               "accessibility is taken as on\n");
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  return true;
}

}  // namespace korvane
