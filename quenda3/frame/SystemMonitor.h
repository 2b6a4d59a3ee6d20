// The program that Ctrl+Alt+Del on the on-screen keyboards starts: the
// desktop's system monitor.
#pragma once

#include <string>
#include <vector>

#include "platform/Launcher.h"

namespace korvane {

// The command line of the system monitor, program first: the words of
// `setting` (split at blanks, never given to a shell) when it holds any;
// else the first installed of the common monitors; else a terminal running
// top. Empty only when not even a terminal is installed.
std::vector<std::string> SystemMonitorCommand(const char* setting, Launcher& programs);

}  // namespace korvane
