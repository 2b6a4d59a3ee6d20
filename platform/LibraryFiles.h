// The shared libraries a program is linked with, found as the dynamic
// loader finds them, and whether each file holds all that the loader maps
// of it. A library file cut short is mapped all the same, and the first
// touch of a page past its end (by the loader itself, zeroing the end of the
// data segment, or later by the program) kills the process with SIGBUS and
// no word: checked before the program is started, it is a message instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct LinkedLibrary {
  std::string name;  // as the program names it (DT_NEEDED)
  std::string path;  // the file the loader takes; "" when none is found
};

// The libraries program needs whose names begin with prefix, looked up in
// the program's run path (DT_RPATH when it has no DT_RUNPATH, with $ORIGIN
// expanded), in LD_LIBRARY_PATH (ldLibraryPath) and in its DT_RUNPATH, in
// the loader's order. False, with the reason in why, when program is no
// readable ELF file of this machine's kind.
bool FindLinkedLibraries(const std::string& program, std::string_view prefix,
                         const std::string& ldLibraryPath, std::vector<LinkedLibrary>& libraries,
                         std::string& why);

// "" when every loadable segment of the ELF file lies within the file; else
// what is wrong, to follow the file's name ("is 24576 bytes, but its
// segments reach to byte 93208").
std::string LoadedSegmentsMissing(const std::string& path);

}  // namespace korvane
