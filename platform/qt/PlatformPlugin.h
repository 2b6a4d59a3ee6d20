// The Qt platform plugin a program is about to start with. QApplication
// aborts the program when it finds no plugin for the platform asked for
// (QT_QPA_PLATFORM, the -platform option) or cannot start the one it found;
// these let the program end with a plain message and status 1 instead.
#pragma once

#include <string>
#include <vector>

namespace korvane {

// The platforms QApplication will try, in order, for the program's Qt
// options (the program's name first, then option and value pairs as
// CommandLine gives them): each name as Qt matches it (lower case, without
// its ":arguments").
std::vector<std::string> RequestedPlatforms(const std::vector<std::string>& qtArguments);

// The directories Qt searches for platform plugins, in Qt's order: the
// plugin path asked for (QT_QPA_PLATFORM_PLUGIN_PATH, -platformpluginpath),
// then "platforms" under each entry of QT_PLUGIN_PATH, under Qt's own plugin
// directory and under the program's directory.
std::vector<std::string> PlatformPluginDirectories(const std::vector<std::string>& qtArguments);

// The keys of the platform plugins in those directories (read from the
// plugins' metadata, without loading them), lower case, each once.
std::vector<std::string> AvailablePlatforms(const std::vector<std::string>& directories);

// Empty when Qt has a plugin for one of the requested platforms; else the
// line to print after "program: ".
std::string MissingPlatformPlugin(const std::vector<std::string>& qtArguments);

// While one lives, a fatal Qt message (QApplication's "no Qt platform plugin
// could be initialized") ends the program with one line and status 1 instead
// of an abort. Meant around the construction of QApplication.
class PlatformStartGuard {
 public:
  PlatformStartGuard(const char* program, const std::vector<std::string>& qtArguments);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

}  // namespace korvane
