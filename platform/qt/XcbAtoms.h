// Qt's own xcb connection, and atoms interned on it, for the few window
// properties Qt does not set the way this program needs.
#pragma once

#include <xcb/xcb.h>

namespace korvane {

// The connection Qt talks to the X server over; null off X11.
xcb_connection_t* QtXcbConnection();

// The atom of name, XCB_ATOM_NONE if the server gives none.
xcb_atom_t InternXcbAtom(xcb_connection_t* connection, const char* name);

}  // namespace korvane
