// The desktop layer the forms and the stroke pads stand on: keystrokes in the
// pads' notation through XTest (with and without waiting), the clipboard,
// input-method switching by name, program starts by argument list, and the
// per-user settings (~/.config/korvane/Pelmora.ini).
#pragma once

#include "pelmora/desktop/Keystrokes.h"
#include "platform/SpawnLauncher.h"
#include "platform/dbus/DBusInputMethodSwitch.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtSettings.h"
#include "platform/x11/XTestKeyOutput.h"

namespace korvane::pelmora {

struct Desktop {
  Desktop();
  XTestKeyOutput keys;
  KeystrokeSender keystrokes;
  QtClipboard clipboard;
  DBusInputMethodSwitch inputMethods;
  SpawnLauncher launcher;
  QtSettings settings;
};

// Returns once keyEvents key events have reached this program's windows and
// have been handled, or after ten seconds when they go elsewhere.
void WaitForKeyDelivery(size_t keyEvents);

}  // namespace korvane::pelmora
