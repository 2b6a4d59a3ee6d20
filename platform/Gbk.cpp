#include "platform/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace korvane {

namespace {

// Converts with one iconv descriptor; on an invalid or incomplete sequence
// appends `bad` (already in the target encoding) and skips one input unit.
std::string Convert(const char* to, const char* from, const char* in, size_t inBytes, size_t unit,
                    std::string_view bad) {
  std::string out;
  if (inBytes == 0) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  std::vector<char> buf(inBytes * 4 + 16);
  char* src = const_cast<char*>(in);
  size_t left = inBytes;
  while (left > 0) {
    char* dst = buf.data();
    size_t room = buf.size();
    size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf.data(), static_cast<size_t>(dst - buf.data()));
    if (rc == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace one unit and go on.
      out.append(bad);
      size_t skip = unit < left ? unit : left;
      src += skip;
      left -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::u16string Cp936ToUtf16(std::string_view gbk) {
  static const char16_t kBad = u'\uFFFD';
  std::string bytes = Convert("UTF-16LE", "CP936", gbk.data(), gbk.size(), 1,
                              std::string_view(reinterpret_cast<const char*>(&kBad), 2));
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

std::string Utf16ToCp936(std::u16string_view text) {
  return Convert("CP936", "UTF-16LE", reinterpret_cast<const char*>(text.data()), text.size() * 2,
                 2, "?");
}

std::string Cp936ToUtf8(std::string_view gbk) {
  return Convert("UTF-8", "CP936", gbk.data(), gbk.size(), 1, "\xEF\xBF\xBD");
}

std::string Utf8ToCp936(std::string_view utf8) {
  return Convert("CP936", "UTF-8", utf8.data(), utf8.size(), 1, "?");
}

}  // namespace korvane
