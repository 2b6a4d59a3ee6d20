// Which input context has fcitx5's focus, read from the text fcitx5's
// controller gives for DebugInfo: a "Group [display] has N InputContext(s)"
// line per focus group (and "Input Context without group") followed by a
// line per input context:
//   IC [uuid] program:NAME frontend:dbus cap:6000000012 focus:1
// (some versions give no cap: field).
#pragma once

#include <optional>
#include <string>

#include "platform/InputMethodSwitch.h"

namespace korvane {

// The input context with the focus (its uuid), and whether the program that
// made it is `program` (the name the desktop's input-method module gives:
// the file name of the program); id "" when none has the focus, or more than
// one has (one per display: the one fcitx5 answers for is not said).
// nullopt when the text is not in that form.
std::optional<InputMethodSwitch::FocusedContext> Fcitx5FocusedContext(const std::string& debugInfo,
                                                                      const std::string& program);

}  // namespace korvane
