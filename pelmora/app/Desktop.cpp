#include "pelmora/app/Desktop.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

// Xlib's macros after the Qt headers.
#include <X11/Xlib.h>

namespace korvane::pelmora {

Desktop::Desktop() : keystrokes(keys, WaitForKeyDelivery), settings("korvane", "Pelmora") {}

namespace {

constexpr qint64 kKeyDeliveryLimitMs = 10000;

// Counts the key events this program handles.
class KeyEventCounter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type == "xcb_generic_event_t") {
      uint8_t kind = static_cast<xcb_generic_event_t*>(message)->response_type & 0x7F;
      if (kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE) ++count;
    }
    return false;
  }
  size_t count = 0;
};

}  // namespace

void WaitForKeyDelivery(size_t keyEvents) {
  if (!qApp) return;
  KeyEventCounter counter;
  qApp->installNativeEventFilter(&counter);
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  QElapsedTimer clock;
  clock.start();
  // The keys come within milliseconds, within seconds on a busy machine;
  // the limit only ends the wait for keys that never come.
  while (counter.count < keyEvents && clock.elapsed() < kKeyDeliveryLimitMs) {
    // A round trip brings the events the server has made into the queue.
    if (x11 && x11->display()) XSync(x11->display(), False);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  qApp->removeNativeEventFilter(&counter);
  // What the keys set off (posted events, changes) runs before the return.
  QCoreApplication::processEvents();
}

}  // namespace korvane::pelmora
