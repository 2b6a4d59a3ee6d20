/*
 * Reads the DebugInfo text line by line and strictly: group headers are passed over, each context
 * line is checked field by field, and the first line that does not fit ends the parse with
 * nullopt, so an unknown format is not half read. One line with focus:1 fills the result; none or
 * several leave a valid result with an empty id.
 */
#include "platform/dbus/Fcitx5Focus.h"

#include <sstream>

namespace korvane {

std::optional<InputMethodSwitch::FocusedContext> Fcitx5FocusedContext(const std::string& debugInfo,
                                                                      const std::string& program) {
  InputMethodSwitch::FocusedContext focused;
  focused.perContext = true;
  bool headed = false;
  int withFocus = 0;
  std::istringstream lines(debugInfo);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Group [", 0) == 0 || line == "Input Context without group") {
      headed = true;
      continue;
    }
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    if (!headed || start == 0 || line.compare(start, 4, "IC [") != 0) return std::nullopt;
    const size_t idEnd = line.find(']', start + 4);
    const size_t name = line.find(" program:", start);
    const size_t frontend = line.find(" frontend:", start);
    const size_t focus = line.rfind(" focus:");
    // The fields must come in this order with the focus last: " focus:" is 7 characters and one
    // digit follows, hence focus + 8.
    if (idEnd == std::string::npos || name == std::string::npos || frontend == std::string::npos ||
        focus == std::string::npos || name < idEnd || frontend < name || focus < frontend ||
        line.size() != focus + 8 || (line.back() != '0' && line.back() != '1'))
      return std::nullopt;
    if (line.back() == '0') continue;
    ++withFocus;
    focused.id = line.substr(start + 4, idEnd - start - 4);
    // The program's name may hold spaces: it ends where the frontend begins.
    focused.ours = line.substr(name + 9, frontend - name - 9) == program;
  }
  if (!headed) return std::nullopt;
  if (withFocus != 1) {
    focused.id.clear();
    focused.ours = false;
  }
  return focused;
}

}  // namespace korvane
