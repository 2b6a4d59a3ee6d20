// The common characters of an initial, offered when no library answers.
#pragma once

#include "quenda3/frame/FrameState.h"

namespace korvane::lookup {

void CommonCharsForInitial(const CString& code, CString& characters);

}  // namespace korvane::lookup
