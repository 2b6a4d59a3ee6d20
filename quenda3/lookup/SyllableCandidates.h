// The common characters of an initial, offered when no library answers.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::lookup {

void CommonCharsForInitial(const CString& code, CString& characters);

}  // namespace korvane::lookup
