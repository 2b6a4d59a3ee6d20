// Qt's mouse buttons as the pads' handlers get them.
#pragma once

#include <Qt>

#include "pelmora/forms/Forms.h"

namespace korvane::pelmora {

inline int PadButtons(Qt::MouseButtons buttons) {
  int b = 0;
  if (buttons & Qt::LeftButton) b |= kLeftButton;
  if (buttons & Qt::RightButton) b |= kRightButton;
  if (buttons & Qt::MiddleButton) b |= kMiddleButton;
  return b;
}

}  // namespace korvane::pelmora
