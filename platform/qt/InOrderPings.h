// Answers the window manager's pings (_NET_WM_PING) only after the program
// has handled the input that reached it before the ping.
//
// Qt answers a ping while it reads the window system's events, before it hands
// the pointer and key events read with it to the widgets; an answer then says
// nothing of what the program has done with them. This filter takes the pings
// from Qt and answers each from the event loop once the events read before it
// have been delivered, so that an answer means "every earlier event is
// handled, and the requests made for them are sent" (which is what test
// drivers and window managers wait for).
#pragma once

#include <QAbstractNativeEventFilter>

namespace korvane {

class InOrderPings : public QAbstractNativeEventFilter {
 public:
  // Installs itself on the application; does nothing off X11.
  InOrderPings();
  ~InOrderPings() override;
  InOrderPings(const InOrderPings&) = delete;
  InOrderPings& operator=(const InOrderPings&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void* connection_ = nullptr;  // Qt's own connection to the X server
  unsigned long root_ = 0;
  unsigned long protocols_ = 0;
  unsigned long ping_ = 0;
};

}  // namespace korvane
