// Byte-string helpers of the tests: GBK text written as UTF-8 in the tests,
// and GBK results shown as UTF-8 in failures.
#pragma once

#include <string>
#include <vector>

#include "platform/Gbk.h"

namespace korvane::test {

// GBK bytes of UTF-8 text.
inline std::string G(const std::string& utf8) { return Utf8ToCp936(utf8); }
inline std::vector<std::string> G(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& s : utf8) out.push_back(G(s));
  return out;
}

// UTF-8 text of GBK bytes.
inline std::string U(const std::string& gbk) { return Cp936ToUtf8(gbk); }
inline std::vector<std::string> U(const std::vector<std::string>& gbk) {
  std::vector<std::string> out;
  for (const std::string& s : gbk) out.push_back(U(s));
  return out;
}

}  // namespace korvane::test
