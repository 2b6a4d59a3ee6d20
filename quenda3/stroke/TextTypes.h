// The text types of quenda3's core: GBK byte strings and their lists, as the
// stroke logic, the lookups, the frame and the pages pass them.
#pragma once

#include <string>
#include <vector>

namespace korvane {

using CString = std::string;  // GBK bytes
using CStringArray = std::vector<std::string>;
using CUIntArray = std::vector<unsigned>;

// The twelve syllable strings of a composition.
using SyllableStrings = CString[12];

}  // namespace korvane
