// quenda3 as started: checks the dictionary libraries that the window
// program is linked with, then becomes that program (same process, same
// arguments). The loader maps a library cut short all the same, and the
// first touch of the missing part ends the process with SIGBUS before main
// and without a word; checked here first, it is one line and exit status 1.
// A missing library is left to the loader, which names it.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/LibraryFiles.h"

int main(int argc, char** argv) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = ".";
  if (n > 0) {
    self[n] = '\0';
    const std::string path(self, static_cast<std::size_t>(n));
    dir = path.substr(0, path.rfind('/'));
  }
  // The window program, where the build and the installation put it
  // beside the libraries.
  const std::string program = dir + "/" KORVANE_WINDOW_PROGRAM;
  std::vector<korvane::LinkedLibrary> libraries;
  std::string why;
  const char* ldLibraryPath = std::getenv("LD_LIBRARY_PATH");
  if (!korvane::FindLinkedLibraries(program, "liblorvex", ldLibraryPath ? ldLibraryPath : "",
                                    libraries, why)) {
    std::fprintf(stderr, "quenda3: the program %s %s; reinstall Korvane\n", program.c_str(),
                 why.c_str());
    return 1;
  }
  for (const korvane::LinkedLibrary& library : libraries) {
    if (library.path.empty()) continue;
    const std::string missing = korvane::LoadedSegmentsMissing(library.path);
    if (!missing.empty()) {
      std::fprintf(stderr,
                   "quenda3: the dictionary library %s %s: it is damaged or cut short; "
                   "reinstall Korvane\n",
                   library.path.c_str(), missing.c_str());
      return 1;
    }
  }
  // The window program looks for its companion beside this program, which
  // it finds from argv[0].
  if (n > 0 && argc > 0) argv[0] = self;
  execv(program.c_str(), argv);
  std::fprintf(stderr, "quenda3: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 1;
}
