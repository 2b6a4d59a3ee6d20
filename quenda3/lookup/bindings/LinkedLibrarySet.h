// The Chinese families of the linked dictionary libraries. Whatever includes
// this links korvane_dictionary_bindings, and with it the libraries.
#pragma once

#include "quenda3/lookup/ChineseLibraries.h"

namespace korvane {

const ChineseLibrarySet& LinkedChineseLibraries();

}  // namespace korvane
