// Start-up: the window's start size and creation, and the stock list file.
#include <algorithm>
#include <cstdio>

#include "platform/Gbk.h"
#include "platform/RegularFile.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {

namespace {

// The most of the stock list file that is read; a list of six-digit codes
// and names is a few kilobytes.
constexpr std::size_t kStockListLimit = 1 << 20;
// The longest entry (GBK bytes): one line of the stock bar holds 132 bytes,
// the entry and the blank after it. An entry is a code and a name.
constexpr std::size_t kStockEntryLimit = 131;
// The most entries taken: every security listed in China (shares, funds,
// bonds) fits, and a bar flipped a line at a time is not much longer. The
// bar is laid out again at every paint of its page.
constexpr std::size_t kStockEntriesLimit = 20000;

// A GBK text line: ASCII bytes, and pairs of a lead byte 0x81-0xFE with a
// trail byte 0x40-0xFE other than 0x7F. NUL is no text.
bool IsGbkLine(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    auto b = static_cast<unsigned char>(line[i]);
    if (b == 0) return false;
    if (b < 0x80) continue;
    if (b == 0x80 || b == 0xFF || i + 1 >= line.size()) return false;
    auto t = static_cast<unsigned char>(line[++i]);
    if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
  }
  return true;
}

// Whether bytes are UTF-8 with at least one character beyond ASCII.
bool IsUtf8Text(std::string_view bytes) {
  bool wide = false;
  for (std::size_t i = 0; i < bytes.size();) {
    auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t n = b < 0x80                   ? 1
                    : (b >= 0xC2 && b <= 0xDF) ? 2
                    : (b >= 0xE0 && b <= 0xEF) ? 3
                    : (b >= 0xF0 && b <= 0xF4) ? 4
                                               : 0;
    if (n == 0 || i + n > bytes.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    wide = wide || n > 1;
    i += n;
  }
  return wide;
}

void Report(const std::string& fileName, const std::string& what) {
  std::fprintf(stderr, "quenda3: %s %s\n", fileName.c_str(), what.c_str());
}

}  // namespace

bool CMainFrame::PreCreateWindow() {
  WindowWidth = Host.FullScreenWidth();
  WindowHeight = Host.FullScreenHeight() >> 1;
  if (!Host.CreateFrameWindow(WindowWidth, WindowHeight)) return false;
  // The first page was set before the window existed; its cells are computed
  // as soon as the window has its size, so that a mouse event that comes
  // before the first paint finds them.
  ComputeKeyCells();
  return true;
}

void CMainFrame::LoadStockQuickList(const std::string& fileName) {
  std::string bytes;
  std::string why;
  bool read = ReadSmallRegularFile(fileName, kStockListLimit, bytes, why);
  if (read && bytes.size() > kStockListLimit) {
    // Only whole lines of the first part are taken.
    bytes.resize(kStockListLimit);
    std::size_t lastEnd = bytes.rfind('\n');
    bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    Report(fileName, "is larger than " + std::to_string(kStockListLimit) +
                         " bytes; only the lines of its first " + std::to_string(kStockListLimit) +
                         " bytes are read");
  }
  // A byte-order mark is no part of the first entry.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  // A list written as UTF-8 is taken as the characters it holds.
  std::size_t outsideGbk = 0;
  if (IsUtf8Text(bytes)) bytes = Utf8ToCp936(bytes, &outsideGbk);
  if (outsideGbk > 0) {
    Report(fileName, "has " + std::to_string(outsideGbk) +
                         (outsideGbk == 1 ? " character" : " characters") +
                         " that GBK lacks; each is shown and typed as ?");
  }

  std::size_t skipped = 0;
  std::size_t firstSkipped = 0;
  std::size_t tooLong = 0;
  std::size_t firstTooLong = 0;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  CStringArray entries = Bars().StockList();
  while (start < bytes.size() && entries.size() < kStockEntriesLimit) {
    std::size_t end = bytes.find('\n', start);
    std::string_view line(bytes.data() + start,
                          (end == std::string::npos ? bytes.size() : end) - start);
    start = end == std::string::npos ? bytes.size() : end + 1;
    ++lineNumber;
    if (!IsGbkLine(line)) {
      if (skipped++ == 0) firstSkipped = lineNumber;
      continue;
    }
    // Line ends of either kind and every other control character (a stray
    // tab, an end-of-file mark) are dropped; an empty line stays an entry.
    std::string entry;
    entry.reserve(line.size());
    for (unsigned char c : line) {
      if (c >= 0x20 && c != 0x7F) entry.push_back(static_cast<char>(c));
    }
    if (entry.size() > kStockEntryLimit) {
      if (tooLong++ == 0) firstTooLong = lineNumber;
      continue;
    }
    entries.push_back(entry);
  }
  if (start < bytes.size()) {
    // The lines after the last entry taken, the last one without its line end too.
    const std::size_t left = static_cast<std::size_t>(std::count(
                                 bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), '\n')) +
                             (bytes.back() != '\n' ? 1 : 0);
    Report(fileName, "has more than " + std::to_string(kStockEntriesLimit) +
                         " entries; the first " + std::to_string(kStockEntriesLimit) +
                         " are taken and the " + std::to_string(left) + " lines from line " +
                         std::to_string(lineNumber + 1) + " on are left out");
  }
  if (tooLong > 0) {
    Report(fileName, "has " + std::to_string(tooLong) + (tooLong == 1 ? " line" : " lines") +
                         " skipped as longer than " + std::to_string(kStockEntryLimit) +
                         " bytes (a code and a name); the first is line " +
                         std::to_string(firstTooLong));
  }
  if (skipped > 0) {
    Report(fileName, "has " + std::to_string(skipped) + (skipped == 1 ? " line" : " lines") +
                         " skipped as not GBK or UTF-8 text; the first is line " +
                         std::to_string(firstSkipped));
  }
  const bool found = !entries.empty();
  Bars().SetStockList(std::move(entries));
  if (found) return;
  if (!why.empty()) {
    Report(fileName, why + "; the built-in stock list is used");
  } else if (read && bytes.empty()) {
    Report(fileName, "is empty; the built-in stock list is used");
  } else if (read) {
    Report(fileName, "holds no stock line; the built-in stock list is used");
  }
  LoadDefaultStockList();
}

}  // namespace korvane
