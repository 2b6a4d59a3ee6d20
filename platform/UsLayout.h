// The US keyboard layout's answer for a character: virtual key in the low
// byte, Shift in bit 8; -1 when the layout has no key. Used by the recording
// fake and as the fixed virtual-key numbering of the X11 back end.
#pragma once

#include <cstdint>

namespace korvane {

int16_t UsLayoutKeyScan(char16_t ch);

// The printable character the US layout's key of ch gives with Shift or
// without it (the letter's case, a digit's symbol); 0 when ch has no key
// there.
char16_t UsLayoutCharOnKeyOf(char16_t ch, bool shift);

}  // namespace korvane
