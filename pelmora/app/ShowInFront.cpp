/*
 * Reads visibility before show() changes it, so only an already shown window is activated.
 */
#include "pelmora/app/ShowInFront.h"

namespace korvane::pelmora {

void ShowInFront(QWidget& window) {
  const bool shown = window.isVisible();
  window.show();
  window.raise();
  if (shown) window.activateWindow();
}

}  // namespace korvane::pelmora
