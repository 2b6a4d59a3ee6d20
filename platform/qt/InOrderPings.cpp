#include "platform/qt/InOrderPings.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QTimer>

#include "platform/qt/XcbAtoms.h"

namespace korvane {

InOrderPings::InOrderPings() {
  xcb_connection_t* connection = QtXcbConnection();
  if (connection == nullptr) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return;
  connection_ = connection;
  root_ = screen->root;
  protocols_ = InternXcbAtom(connection, "WM_PROTOCOLS");
  ping_ = InternXcbAtom(connection, "_NET_WM_PING");
  QCoreApplication::instance()->installNativeEventFilter(this);
}

InOrderPings::~InOrderPings() {
  if (connection_ != nullptr && QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool InOrderPings::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (connection_ == nullptr || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* m = static_cast<const xcb_client_message_event_t*>(message);
  // A ping comes to one of the program's windows; its answer goes to the
  // root window, where the program sees it too and leaves it alone.
  if (m->format != 32 || m->type != protocols_ || m->data.data32[0] != ping_ || m->window == root_)
    return false;
  xcb_client_message_event_t reply = *m;
  reply.response_type = XCB_CLIENT_MESSAGE;
  reply.window = static_cast<xcb_window_t>(root_);
  // The events read with the ping are handed to the widgets when Qt's reading
  // ends; a call queued now runs after that, and sends the answer behind the
  // requests they made.
  auto* connection = static_cast<xcb_connection_t*>(connection_);
  QTimer::singleShot(0, QCoreApplication::instance(), [connection, reply] {
    xcb_send_event(connection, 0, reply.window,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&reply));
    xcb_flush(connection);
  });
  return true;
}

}  // namespace korvane
