#include "platform/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace korvane {

namespace {

// How many bytes a well-formed UTF-8 sequence at p takes (1 for a stray byte).
size_t Utf8SequenceLength(const char* p, size_t left) {
  const auto b = static_cast<unsigned char>(p[0]);
  const size_t n = b < 0x80                   ? 1
                   : (b >= 0xC2 && b <= 0xDF) ? 2
                   : (b >= 0xE0 && b <= 0xEF) ? 3
                   : (b >= 0xF0 && b <= 0xF4) ? 4
                                              : 1;
  if (n > left) return 1;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

enum Direction { kGbkToUtf16, kUtf16ToGbk, kGbkToUtf8, kUtf8ToGbk, kDirections };

// The descriptors of one thread, each opened at its first use and closed
// when the thread ends: an iconv descriptor keeps state, so threads do not
// share one.
class Converters {
 public:
  ~Converters() {
    for (iconv_t cd : open_) {
      if (cd != kNone) iconv_close(cd);
    }
  }
  iconv_t Get(Direction d, const char* to, const char* from) {
    if (open_[d] == kNone) open_[d] = iconv_open(to, from);
    return open_[d];
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t open_[kDirections] = {kNone, kNone, kNone, kNone};
};

// Converts with the thread's descriptor of one direction; on an invalid or
// incomplete sequence appends `bad` (already in the target encoding) and
// skips one input unit (from UTF-8: one whole character where the bytes form
// one), counting it in *replaced.
std::string Convert(Direction d, const char* to, const char* from, const char* in, size_t inBytes,
                    size_t unit, std::string_view bad, size_t* replaced = nullptr) {
  const bool utf8 = d == kUtf8ToGbk;
  std::string out;
  if (inBytes == 0) return out;
  thread_local Converters converters;
  iconv_t cd = converters.Get(d, to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the initial state, whatever came before
  out.reserve(inBytes * 2);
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
      if (replaced != nullptr) ++*replaced;
      size_t skip = utf8 ? Utf8SequenceLength(src, left) : unit < left ? unit : left;
      src += skip;
      left -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace

std::u16string Cp936ToUtf16(std::string_view gbk) {
  static const char16_t kBad = u'\uFFFD';
  std::string bytes = Convert(kGbkToUtf16, "UTF-16LE", "CP936", gbk.data(), gbk.size(), 1,
                              std::string_view(reinterpret_cast<const char*>(&kBad), 2));
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

std::string Utf16ToCp936(std::u16string_view text) {
  return Convert(kUtf16ToGbk, "CP936", "UTF-16LE", reinterpret_cast<const char*>(text.data()),
                 text.size() * 2, 2, "?");
}

std::string Cp936ToUtf8(std::string_view gbk) {
  return Convert(kGbkToUtf8, "UTF-8", "CP936", gbk.data(), gbk.size(), 1, "\xEF\xBF\xBD");
}

std::string Utf8ToCp936(std::string_view utf8, size_t* replaced) {
  return Convert(kUtf8ToGbk, "CP936", "UTF-8", utf8.data(), utf8.size(), 1, "?", replaced);
}

}  // namespace korvane
