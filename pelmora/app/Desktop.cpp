#include "pelmora/app/Desktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <thread>

// Xlib's macros after the Qt headers.
#include <X11/Xlib.h>

namespace korvane::pelmora {

Desktop::Desktop() : keystrokes(keys, WaitForKeyDelivery), settings("korvane", "Pelmora") {}

void WaitForKeyDelivery() {
  // The keys went out on the key output's own connection; a round trip on
  // the program's connection then brings the events they caused into its
  // queue. A few rounds cover a server that is slow to pass them on.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  QElapsedTimer clock;
  clock.start();
  for (int round = 0; round < 3 && clock.elapsed() < 50; ++round) {
    if (x11 && x11->display()) XSync(x11->display(), False);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace korvane::pelmora
