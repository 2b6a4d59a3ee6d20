// The syllable composer: an initial code and the letters of the finals row
// that a stroke crossed become one spelled-out pinyin syllable.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::pinyin {

void ComposeSyllables(CString& syllable);

}  // namespace korvane::pinyin
