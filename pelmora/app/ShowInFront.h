// Showing a pad in front of the other windows, with the focus.
#pragma once

#include <QWidget>

namespace korvane::pelmora {

// Shows the top-level window and raises it. One already shown is also given
// the focus. One shown now gets it from the window manager, by its rule for
// new windows: a request of its own would go out only once the window is
// mapped, and on a busy machine that can be after the user has put the focus
// on another window, from which it would then take it back.
void ShowInFront(QWidget& window);

}  // namespace korvane::pelmora
