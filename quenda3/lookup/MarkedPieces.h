// The pinyin builder's reduction of one marked piece of a stroke.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::lookup {

// Appends one piece of the MarkedSyllableString, reduced, to the stroke text.
void ReduceMarkedPiece(CString piece, CString& strokeText);

}  // namespace korvane::lookup
