// Code page 936 (GBK) conversion at the program's edges, through iconv.
// Bytes that do not form a character become U+FFFD (or '?' the other way),
// one byte at a time, so nothing stops a conversion; a UTF-8 character that
// GBK lacks becomes one '?'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

std::u16string Cp936ToUtf16(std::string_view gbk);
std::string Utf16ToCp936(std::u16string_view text);
std::string Cp936ToUtf8(std::string_view gbk);
// *replaced, when given, counts what became '?'.
std::string Utf8ToCp936(std::string_view utf8, std::size_t* replaced = nullptr);

}  // namespace korvane
