// The accessibility bus's launcher (org.a11y.Bus on the session bus), asked
// before the first window is made.
//
// Qt asks the launcher whether accessibility is on when the program's first
// widget changes, with two calls that each wait for their answer up to 25 s:
// a launcher that does not answer (stopped, or hung) holds the first window
// up for almost a minute. So the program asks it first, with a wait of a
// few seconds; when no answer comes, Qt is told to take accessibility as on
// (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), so that it asks for the accessibility
// bus without waiting instead. A launcher that answers, one that does not
// run, and a setting the user made are left as they are.
#pragma once

#include <chrono>

namespace korvane {

// Call after the application object is made and before any widget is.
// Returns whether Qt was told to take accessibility as on.
bool AvoidWaitingForTheAccessibilityBus(
    std::chrono::milliseconds answerWithin = std::chrono::seconds(3));

}  // namespace korvane
