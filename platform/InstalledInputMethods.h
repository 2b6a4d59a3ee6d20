// Which input methods a framework has installed, from the files its
// packages install under the data folders ($XDG_DATA_HOME, then
// $XDG_DATA_DIRS): fcitx5 describes each input method in
// fcitx5/inputmethod/<name>.conf (its keyboards, keyboard-<layout>, are
// built in); IBus names its engines in the component files under
// ibus/component/ (its keyboards, xkb:..., are built in), and its table
// engine, table:<table>, reads ibus-table/tables/<table>.db.
#pragma once

#include <string>
#include <vector>

namespace korvane {

enum class ImFramework { None, Fcitx5, Ibus };

// The data folders, most important first: $XDG_DATA_HOME (~/.local/share)
// and $XDG_DATA_DIRS (/usr/local/share:/usr/share).
std::vector<std::string> DataFolders();

// Whether the framework has the named input method. True for no framework
// (there is nothing to ask) and for an empty name.
bool InputMethodInstalled(ImFramework framework, const std::string& name,
                          const std::vector<std::string>& dataFolders);

// The table input methods for shape codes that the framework's table
// packages ship, in the order they are preferred.
const std::vector<std::string>& TableInputMethods(ImFramework framework);

// The first of those that is installed, "" when none is.
std::string InstalledTableInputMethod(ImFramework framework,
                                      const std::vector<std::string>& dataFolders);

}  // namespace korvane
