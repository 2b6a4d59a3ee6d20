// Reading and writing small files that must be regular files: a FIFO, a
// device or a directory of that name never holds up or changes anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// Reads at most limit + 1 bytes of a regular file (so that a caller can tell
// a file over the limit), opened without waiting. False, with the reason in
// why, for anything else; a missing file is false with why empty.
bool ReadSmallRegularFile(const std::string& fileName, std::size_t limit, std::string& bytes,
                          std::string& why);

// Replaces the file with bytes atomically: a temporary file in the same
// folder, then renamed over it. A symbolic link is followed and its target
// replaced, so the link stays. Only a regular file is replaced (or a missing
// one created); anything else is left alone and false returned, with the
// reason in why.
bool WriteRegularFileAtomically(const std::string& fileName, std::string_view bytes,
                                std::string& why);

// Makes the folder and every missing folder above it. False, with the
// reason in why (the folder that could not be made and the system's cause),
// when one of them cannot be made or a name on the way is not a folder.
bool MakeFolders(const std::string& folder, std::string& why);

}  // namespace korvane
