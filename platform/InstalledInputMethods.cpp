/*
 * Decides from files on disk alone whether an input method is installed, without asking a running
 * framework. DataFolders turns the XDG environment variables into an ordered folder list;
 * InputMethodInstalled takes such a list and looks for the file that would describe the name.
 * InstalledTableInputMethod runs that check down the list from TableInputMethods and stops at the
 * first hit.
 */
#include "platform/InstalledInputMethods.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvane {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(list);
  // Empty parts are dropped, so "/a::/b:" gives just /a and /b.
  while (std::getline(in, part, ':'))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

bool IsFile(const fs::path& path) {
  // With an error_code the check does not throw on a missing or unreadable path; it simply answers
  // false.
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// An IBus component file that names the engine (<name>engine</name>).
bool IbusComponentNames(const fs::path& folder, const std::string& engine) {
  std::error_code error;
  // The tags are part of the search text, so pinyin does not match an element that holds
  // libpinyin.
  const std::string tag = "<name>" + engine + "</name>";
  // A missing folder sets error and ends the loop before its first pass; increment(error) reports
  // a failure the same way instead of throwing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() != ".xml") continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find(tag) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home != nullptr && *home != '\0') {
    folders.push_back(home);
  } else if (const char* user = std::getenv("HOME")) {
    folders.push_back(std::string(user) + "/.local/share");
  }
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  for (const std::string& dir :
       Split(dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share"))
    folders.push_back(dir);
  return folders;
}

bool InputMethodInstalled(ImFramework framework, const std::string& name,
                          const std::vector<std::string>& dataFolders) {
  if (name.empty()) return true;
  switch (framework) {
    case ImFramework::None:
      return true;
    case ImFramework::Fcitx5:
      if (name.rfind("keyboard-", 0) == 0) return true;
      for (const std::string& folder : dataFolders)
        if (IsFile(fs::path(folder) / "fcitx5" / "inputmethod" / (name + ".conf"))) return true;
      return false;
    case ImFramework::Ibus: {
      if (name.rfind("xkb:", 0) == 0) return true;
      const std::string table = "table:";
      for (const std::string& folder : dataFolders) {
        // The prefix is cut off for the file name: table:wubi-jidian86 is looked for as
        // ibus-table/tables/wubi-jidian86.db.
        if (name.rfind(table, 0) == 0) {
          if (IsFile(fs::path(folder) / "ibus-table" / "tables" /
                     (name.substr(table.size()) + ".db")))
            return true;
        } else if (IbusComponentNames(fs::path(folder) / "ibus" / "component", name)) {
          return true;
        }
      }
      return false;
    }
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return true;
}

const std::vector<std::string>& TableInputMethods(ImFramework framework) {
  // fcitx5-table's tables (Wubi first, the most used shape code), and
  // ibus-table-wubi's.
  static const std::vector<std::string> fcitx5 = {"wbx",  "cangjie", "zrm",
                                                  "erbi", "qxm",     "wanfeng"};
  static const std::vector<std::string> ibus = {"table:wubi-jidian86", "table:wubi-haifeng86"};
  static const std::vector<std::string> none;
  switch (framework) {
    case ImFramework::Fcitx5:
      return fcitx5;
    case ImFramework::Ibus:
      return ibus;
    case ImFramework::None:
      break;
  }
  return none;
}

std::string InstalledTableInputMethod(ImFramework framework,
                                      const std::vector<std::string>& dataFolders) {
  // For None the list is empty, so the result is "" although InputMethodInstalled would answer
  // true.
  for (const std::string& name : TableInputMethods(framework))
    if (InputMethodInstalled(framework, name, dataFolders)) return name;
  return {};
}

}  // namespace korvane
