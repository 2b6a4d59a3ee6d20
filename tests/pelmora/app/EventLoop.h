// Running the Qt event loop in a test while it waits (a QApplication must
// exist).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace korvane::pelmora {

// Runs the event loop until the condition holds; false when it still does
// not after ms milliseconds.
inline bool WaitFor(const std::function<bool()>& condition, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Runs the event loop for ms milliseconds.
inline void Spin(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace korvane::pelmora
