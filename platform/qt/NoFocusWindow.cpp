/*
 * Edits a window's X properties through xcb on the connection Qt itself uses, so these requests
 * keep their order with Qt's own. KeepOutOfFocus sets the window type first, then reads
 * WM_PROTOCOLS back, filters it and writes it again if something was removed. OnXwayland judges by
 * the names of Qt's screens.
 */
#include "platform/qt/NoFocusWindow.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <vector>

#include "platform/qt/XcbAtoms.h"

namespace korvane {

void KeepOutOfFocus(QWindow* window) {
  xcb_connection_t* connection = QtXcbConnection();
  if (window == nullptr || connection == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  if (window->flags().testFlag(Qt::BypassWindowManagerHint)) {
    const xcb_atom_t type = InternXcbAtom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t utility = InternXcbAtom(connection, "_NET_WM_WINDOW_TYPE_UTILITY");
    if (type != XCB_ATOM_NONE && utility != XCB_ATOM_NONE)
      xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1,
                          &utility);
  }
  const xcb_atom_t protocols = InternXcbAtom(connection, "WM_PROTOCOLS");
  const xcb_atom_t takeFocus = InternXcbAtom(connection, "WM_TAKE_FOCUS");
  if (protocols == XCB_ATOM_NONE || takeFocus == XCB_ATOM_NONE) return;
  // A round trip: the server handles one connection's requests in order, so the reply shows the
  // list as Qt's earlier requests left it. Waiting also sends the type change queued above, so the
  // returns below need no flush.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, id, protocols, XCB_ATOM_ATOM, 0, 64), nullptr);
  if (reply == nullptr) return;
  std::vector<xcb_atom_t> kept;
  bool listed = false;
  if (reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The length is in bytes: 12 bytes are 3 atoms.
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count; ++i) {
      if (atoms[i] == takeFocus)
        listed = true;
      else
        kept.push_back(atoms[i]);
    }
  }
  // The caller owns an xcb reply, allocated with malloc; the atoms needed are already copied into
  // kept.
  std::free(reply);
  if (!listed) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, protocols, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(kept.size()), kept.data());
  xcb_flush(connection);
}

bool OnXwayland() {
  if (QtXcbConnection() == nullptr) return false;
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->name().startsWith(QLatin1String("XWAYLAND"))) return true;
  return false;
}

}  // namespace korvane
