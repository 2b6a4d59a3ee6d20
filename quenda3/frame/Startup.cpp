// Start-up: the window's start size and creation, and the stock list file.
#include <algorithm>
#include <cstdio>
#include <vector>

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

// How a line reads as UTF-8: whether every character in it is whole but
// perhaps one cut off by the line's end (`cut`: that character's bytes), and
// whether a whole character beyond ASCII is among them.
struct Utf8Line {
  bool valid = true;
  bool wide = false;
  std::size_t cut = 0;
};

Utf8Line ReadUtf8Line(std::string_view line) {
  Utf8Line read;
  for (std::size_t i = 0; i < line.size();) {
    auto b = static_cast<unsigned char>(line[i]);
    std::size_t n = b < 0x80                   ? 1
                    : (b >= 0xC2 && b <= 0xDF) ? 2
                    : (b >= 0xE0 && b <= 0xEF) ? 3
                    : (b >= 0xF0 && b <= 0xF4) ? 4
                                               : 0;
    if (n == 0) return {false, read.wide, 0};
    const std::size_t have = std::min(n, line.size() - i);
    for (std::size_t k = 1; k < have; ++k) {
      if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return {false, read.wide, 0};
    }
    if (have < n) {
      read.cut = have;
      return read;
    }
    read.wide = read.wide || n > 1;
    i += n;
  }
  return read;
}

// A line of the file without its line end: LF, or CR LF.
std::string_view LineText(std::string_view bytes, std::size_t start, std::size_t* next) {
  std::size_t end = bytes.find('\n', start);
  if (end == std::string_view::npos) end = bytes.size();
  *next = end == bytes.size() ? end : end + 1;
  std::string_view line = bytes.substr(start, end - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Whether the file is UTF-8 text: every line UTF-8, but for a character cut
// off at a line's end, and at least one whole character beyond ASCII. Bytes
// that read both ways, such as a lone cut character after ASCII, stay GBK.
// *cutLines gets the numbers of the lines that end inside a character.
bool IsUtf8Text(std::string_view bytes, std::vector<std::size_t>* cutLines) {
  bool wide = false;
  std::size_t number = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    const Utf8Line line = ReadUtf8Line(LineText(bytes, start, &start));
    ++number;
    if (!line.valid) return false;
    if (line.cut > 0) cutLines->push_back(number);
    wide = wide || line.wide;
  }
  return wide;
}

// The UTF-8 text without the characters that its lines' ends cut off.
std::string WithoutCutCharacters(std::string_view bytes) {
  std::string whole;
  whole.reserve(bytes.size());
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t lineStart = start;
    const std::string_view line = LineText(bytes, start, &start);
    whole.append(line.substr(0, line.size() - ReadUtf8Line(line).cut));
    whole.append(bytes.substr(lineStart + line.size(), start - lineStart - line.size()));
  }
  return whole;
}

// What a control character is called in a message.
std::string ControlName(unsigned char c) {
  switch (c) {
    case '\t':
      return "tab";
    case '\r':
      return "CR";
    case 0x1B:
      return "ESC";
    case 0x7F:
      return "DEL";
    default: {
      char name[8];
      std::snprintf(name, sizeof name, "U+%04X", c);
      return name;
    }
  }
}

// How many lines something happened to, and the first of them.
struct LineTally {
  std::size_t count = 0;
  std::size_t first = 0;
  void Note(std::size_t line) {
    if (count++ == 0) first = line;
  }
  std::string Lines(const char* one, const char* many) const {
    return std::to_string(count) + (count == 1 ? one : many);
  }
};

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
  // A list written as UTF-8 is taken as the characters it holds; a character
  // that a line's end cuts off is dropped.
  std::vector<std::size_t> cutLines;
  std::string written;  // the UTF-8 text, kept only to find the characters GBK lacks
  if (IsUtf8Text(bytes, &cutLines)) {
    std::string text = cutLines.empty() ? std::move(bytes) : WithoutCutCharacters(bytes);
    std::size_t replaced = 0;
    bytes = Utf8ToCp936(text, &replaced);
    if (replaced > 0) written = std::move(text);
  } else {
    cutLines.clear();
  }

  LineTally skipped;     // not text
  LineTally tooLong;     // longer than the bar
  LineTally cut;         // ending inside a UTF-8 character, which is dropped
  LineTally controls;    // control characters dropped
  LineTally outsideGbk;  // characters GBK lacks, each typed as ?; counts characters
  bool controlSeen[0x80] = {};
  std::size_t nextCut = 0;
  std::size_t writtenStart = 0;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  CStringArray entries = Bars().StockList();
  while (start < bytes.size() && entries.size() < kStockEntriesLimit) {
    std::string_view text = LineText(bytes, start, &start);
    ++lineNumber;
    const bool lineCut = nextCut < cutLines.size() && cutLines[nextCut] == lineNumber;
    if (lineCut) ++nextCut;
    // A character GBK lacks became a '?' that the line as written does not have.
    std::size_t replaced = 0;
    if (!written.empty()) {
      const std::string_view line = LineText(written, writtenStart, &writtenStart);
      replaced = static_cast<std::size_t>(std::count(text.begin(), text.end(), '?') -
                                          std::count(line.begin(), line.end(), '?'));
    }
    if (!IsGbkLine(text)) {
      skipped.Note(lineNumber);
      continue;
    }
    // Control characters (a stray tab, an end-of-file mark) are no part of a
    // code or a name; an empty line stays an entry. A GBK trail byte is never
    // one of them.
    std::string entry;
    entry.reserve(text.size());
    bool dropped = false;
    for (unsigned char c : text) {
      if (c < 0x20 || c == 0x7F) {
        controlSeen[c] = true;
        dropped = true;
      } else {
        entry.push_back(static_cast<char>(c));
      }
    }
    if (entry.size() > kStockEntryLimit) {
      tooLong.Note(lineNumber);
      continue;
    }
    if (lineCut) cut.Note(lineNumber);
    if (dropped) controls.Note(lineNumber);
    if (replaced > 0) {
      if (outsideGbk.count == 0) outsideGbk.first = lineNumber;
      outsideGbk.count += replaced;
    }
    entries.push_back(std::move(entry));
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
  if (tooLong.count > 0) {
    Report(fileName, "has " + tooLong.Lines(" line", " lines") + " skipped as longer than " +
                         std::to_string(kStockEntryLimit) +
                         " bytes (a code and a name); the first is line " +
                         std::to_string(tooLong.first));
  }
  if (skipped.count > 0) {
    Report(fileName, "has " + skipped.Lines(" line", " lines") +
                         " skipped as not GBK or UTF-8 text; the first is line " +
                         std::to_string(skipped.first));
  }
  if (cut.count > 0) {
    Report(fileName,
           "has " + cut.Lines(" line that ends", " lines that end") +
               " inside a UTF-8 character; that character is dropped; the first is line " +
               std::to_string(cut.first));
  }
  if (controls.count > 0) {
    std::string names;
    for (unsigned char c = 0; c < 0x80; ++c) {
      if (controlSeen[c]) names += (names.empty() ? "" : ", ") + ControlName(c);
    }
    Report(fileName, "has " + controls.Lines(" line", " lines") + " whose control characters (" +
                         names + ") are dropped; the first is line " +
                         std::to_string(controls.first));
  }
  if (outsideGbk.count > 0) {
    Report(fileName, "has " + outsideGbk.Lines(" character", " characters") +
                         " that GBK lacks; each is shown and typed as ?; the first is on line " +
                         std::to_string(outsideGbk.first));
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
