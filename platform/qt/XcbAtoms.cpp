/*
 * Borrows Qt's X connection and turns names into atoms, one blocking round trip each.
 */
#include "platform/qt/XcbAtoms.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace korvane {

xcb_connection_t* QtXcbConnection() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t InternXcbAtom(xcb_connection_t* connection, const char* name) {
  // With only_if_exists 0 the server creates a missing atom; the reply is the caller's to free.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace korvane
