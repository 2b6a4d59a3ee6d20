// Quality report: the commonest words, typed as a user writes them, and where
// the word meant lands. Chinese words of two, three and four characters and
// idioms (the jieba tag "i") are typed one clean stroke per syllable on page
// 拼1 through the real libraries; the report prints the share put first (and
// the share that a commoner word of the very same pinyin precedes, which no
// ranking can put first as well), the share on the first bar line, the share
// not offered at all, and the commonest misses. The commonest English words
// are each written as one clean stroke through their letters on page 英1,
// through the page's own mouse handlers: the share first and on the first
// line of the word bar.
//
//   quality_report [--count N] [--misses M] [--word W] [--bar-expectation FILE]
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/LinkedLibraries.h"
#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Gbk.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "quenda3/stroke/CodeAlphabets.h"
#include "tests/lookup/CleanStrokes.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

struct Word {
  std::string text;    // UTF-8
  std::string pinyin;  // syllables separated by blanks
  long long frequency = 0;
};

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(s);
  while (std::getline(in, piece, by)) out.push_back(piece);
  return out;
}

size_t CharCount(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// zh_words.tsv: word, pinyin, frequency, letter.
std::vector<Word> ReadWordTable(const std::string& path) {
  std::vector<Word> words;
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "quality_report: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() < 3) continue;
    words.push_back({f[0], f[1], std::atoll(f[2].c_str())});
  }
  return words;
}

// The jieba words tagged as idioms.
std::map<std::string, bool> ReadIdioms(const std::string& path) {
  std::map<std::string, bool> idioms;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Split(line, ' ');
    if (f.size() >= 3 && f[2] == "i") idioms[f[0]] = true;
  }
  return idioms;
}

// One clean stroke through the keys of a syllable written in full pinyin.
void StrokeSyllable(CMainFrame& f, const std::string& syllable) {
  CString compact = syllable;
  pinyin::CompactSyllable(compact);
  std::string start = syllable.substr(0, 1);
  if (syllable.size() >= 2 && syllable[1] == 'h' &&
      (start == "z" || start == "c" || start == "s")) {
    start = syllable.substr(0, 2);
  }
  lookup_test::StrokeSyllable(f, compact, start);
}

std::string WordOfEntry(const std::string& entry) {
  const size_t tab = entry.rfind('\t');
  std::string head = tab == std::string::npos ? entry : entry.substr(0, tab);
  size_t i = 0;
  while (i < head.size() && static_cast<unsigned char>(head[i]) < 0x80) ++i;
  return head.substr(i);
}

struct Outcome {
  bool first = false;
  bool behindHomophone = false;  // first is a commoner word of the same pinyin
  bool firstLine = false;
  bool offered = false;
  std::string composition;
};

// Pinyin and frequency of every word of the table, by its GBK spelling (the
// commonest reading where a word has several).
std::map<std::string, const Word*> g_byGbk;
bool g_trace = false;  // print the composition after every stroke

Outcome TypeWord(CMainFrame& f, const Word& w) {
  lookup_test::StartComposition(f);
  for (const std::string& s : Split(w.pinyin, ' ')) {
    StrokeSyllable(f, s);
    if (g_trace)
      std::printf("  stroke %s: %s\n", s.c_str(), Cp936ToUtf8(Composed(f).Composition).c_str());
  }
  Outcome out;
  out.composition = Composed(f).Composition;
  const std::string gbk = Utf8ToCp936(w.text);
  for (size_t k = 0; k < GatheredOf(f).Merged().size(); ++k) {
    if (WordOfEntry(GatheredOf(f).Merged()[k]) != gbk) continue;
    out.offered = true;
    out.first = k == 0;
    break;
  }
  if (out.offered && !out.first) {
    const auto leader = g_byGbk.find(WordOfEntry(GatheredOf(f).Merged()[0]));
    out.behindHomophone = leader != g_byGbk.end() && leader->second->pinyin == w.pinyin &&
                          leader->second->frequency >= w.frequency;
  }
  if (!Composed(f).CandidateBar.empty()) {
    std::istringstream line(Composed(f).CandidateBar[0]);
    std::string item;
    while (line >> item) {
      if (item == gbk) out.firstLine = true;
    }
  }
  return out;
}

void Report(CMainFrame& f, const char* title, const std::vector<Word>& words, size_t misses) {
  size_t first = 0, homophone = 0, firstLine = 0, offered = 0;
  std::vector<std::pair<const Word*, Outcome>> missed;
  for (const Word& w : words) {
    const Outcome o = TypeWord(f, w);
    first += o.first;
    homophone += o.behindHomophone;
    firstLine += o.firstLine;
    offered += o.offered;
    if (!o.first && !o.behindHomophone) missed.push_back({&w, o});
  }
  const double n = words.empty() ? 1.0 : static_cast<double>(words.size());
  std::printf(
      "%s (%zu words): first %.1f%% (and %.1f%% behind a commoner word of the same pinyin: "
      "%.1f%% in all), on the first line %.1f%%, not offered %.1f%%\n",
      title, words.size(), 100.0 * first / n, 100.0 * homophone / n,
      100.0 * (first + homophone) / n, 100.0 * firstLine / n, 100.0 * (words.size() - offered) / n);
  for (size_t i = 0; i < missed.size() && i < misses; ++i) {
    const auto& [w, o] = missed[i];
    std::printf("  %s %-24s %-28s %s\n", w->text.c_str(), w->pinyin.c_str(),
                Cp936ToUtf8(o.composition).c_str(), o.offered ? "offered lower" : "not offered");
  }
}

// The compositions of the stored bar expectation: the commonest words of one
// to five syllables, then the long compositions of the benchmarks.
std::vector<std::string> ExpectationCompositions(const std::vector<Word>& table) {
  static const size_t kPerLength[] = {199, 199, 198, 198, 198};
  std::vector<std::string> compositions;
  std::map<std::string, bool> seen;
  for (const char* c : lookup_test::kBenchCompositions) seen[c] = true;
  for (size_t n = 1; n <= 5; ++n) {
    std::vector<const Word*> words;
    for (const Word& w : table) {
      if (CharCount(w.text) == n && Split(w.pinyin, ' ').size() == n) words.push_back(&w);
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const Word* a, const Word* b) { return a->frequency > b->frequency; });
    size_t taken = 0;
    for (const Word* w : words) {
      if (taken == kPerLength[n - 1]) break;
      std::string composition;
      for (const std::string& s : Split(w->pinyin, ' ')) {
        CString compact = s;
        pinyin::CompactSyllable(compact);
        composition += (composition.empty() ? "" : "-") + compact;
      }
      if (seen[composition]) continue;
      seen[composition] = true;
      compositions.push_back(composition);
      ++taken;
    }
  }
  for (const char* c : lookup_test::kBenchCompositions) compositions.push_back(c);
  return compositions;
}

// Writes the composition and the digest of the bars after every stroke, one
// composition a line.
void WriteBarExpectation(CMainFrame& f, const std::vector<Word>& table, const std::string& path) {
  std::ofstream out(path);
  out << "# The candidate bar after every stroke, typed one clean stroke per syllable:\n"
         "# composition, TAB, digest (tests/lookup/CleanStrokes.h). Written by\n"
         "# quality_report --bar-expectation FILE.\n";
  char digest[17];
  for (const std::string& composition : ExpectationCompositions(table)) {
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(lookup_test::ReplayDigest(f, composition)));
    out << composition << '\t' << digest << '\n';
  }
}

// English: one stroke through the letter keys of a word on page 英1, drawn
// through the frame's mouse handlers as a hand on the mouse draws it: a few
// moves from key to key and a short rest on each letter.
struct EnglishBoard {
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMainFrame frame{keys, host, launcher};

  EnglishBoard() {
    host.fullWidth = 1280;
    host.fullHeight = 1024 - FrameDecor::kCaption;
    host.workArea = {0, 0, 1280, 1024};
    frame.PreCreateWindow();
    host.ShowTopmost(frame.WindowX, frame.WindowY);
    frame.Composing().UseEnglishLibraries(dictionary::LinkedEnglishExport(1),
                                                    dictionary::LinkedEnglishExport(2));
    frame.ShowPage(PageId::English1);
  }

  // The middle of a letter's key: the three letter rows of the board.
  bool KeyOf(char letter, Point& p) const {
    static const char* const rows[] = {"qwertyuiop", "asdfghjkl", " zxcvbnm"};
    for (int r = 0; r < 3; ++r) {
      const char* at = std::strchr(rows[r], letter);
      if (at == nullptr || letter == ' ') continue;
      const int c = static_cast<int>(at - rows[r]);
      p = {c * frame.CellWidth + frame.CellWidth / 2,
           (r + 2) * frame.CellHeight + frame.CellHeight / 2};
      return true;
    }
    return false;
  }

  bool Write(const std::string& word) {
    std::vector<Point> keys;
    for (char c : word) {
      Point p;
      if (!KeyOf(c, p)) return false;
      keys.push_back(p);
    }
    frame.OnLButtonDown(MK_LBUTTON, keys.front());
    for (int d = 1; d <= 3; ++d)
      frame.OnMouseMove(MK_LBUTTON, {keys.front().x + d, keys.front().y});
    Point at = {keys.front().x + 3, keys.front().y};
    for (size_t i = 1; i < keys.size(); ++i) {
      const Point to = keys[i];
      for (int s = 4; s >= 1; --s) {
        at = {at.x + (to.x - at.x) / s, at.y + (to.y - at.y) / s};
        frame.OnMouseMove(MK_LBUTTON, at);
      }
      for (int d = 1; d <= 3; ++d) frame.OnMouseMove(MK_LBUTTON, {to.x + d, to.y});
      at = {to.x + 3, to.y};
    }
    frame.OnLButtonUp(0, at);
    if (std::getenv("KORVANE_QUALITY_TRACE") != nullptr) {
      std::printf("%s: start %s code %s composition %s caption %s bar %s\n", word.c_str(),
                  frame.StartKey.c_str(), frame.StrokeCode.c_str(),
                  Composed(frame).Composition.c_str(), frame.CaptionText.c_str(),
                  Composed(frame).WordBar.empty() ? "" : Composed(frame).WordBar[0].c_str());
    }
    return true;
  }
};

std::vector<std::string> ReadEnglishWords(const std::string& path, size_t count) {
  // en_words.tsv: WORD, rank; ranked by use, commonest first.
  std::vector<std::string> words;
  std::ifstream in(path);
  std::string line;
  while (words.size() < count && std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() < 2 || f[0].size() < 2 || f[0].find('\'') != std::string::npos) continue;
    std::string lower = f[0];
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    words.push_back(lower);
  }
  return words;
}

void EnglishReport(const std::vector<std::string>& words, size_t misses) {
  size_t first = 0, firstLine = 0, written = 0;
  std::vector<std::pair<std::string, std::string>> missed;
  for (const std::string& w : words) {
    EnglishBoard board;
    if (!board.Write(w)) continue;
    ++written;
    const CStringArray& bar = Composed(board.frame).WordBar;
    std::string top;
    bool onLine = false;
    if (!bar.empty()) {
      std::istringstream line(bar[0]);
      std::string item;
      while (line >> item) {
        if (top.empty()) top = item;
        if (item == w) onLine = true;
      }
    }
    first += top == w;
    firstLine += onLine;
    if (top != w)
      missed.push_back(
          {w, (top.empty() ? "(nothing)" : top) + (onLine ? "" : ", not on the first line")});
  }
  const double n = written == 0 ? 1.0 : static_cast<double>(written);
  std::printf(
      "English, one stroke a word on 英1 (%zu words): first %.1f%%, on the first line %.1f%%\n",
      written, 100.0 * first / n, 100.0 * firstLine / n);
  for (size_t i = 0; i < missed.size() && i < misses; ++i) {
    std::printf("  %-14s first: %s\n", missed[i].first.c_str(), missed[i].second.c_str());
  }
}

int Main(int argc, char** argv) {
  size_t count = 1000;
  size_t misses = 12;
  std::string probe;        // --word W: the candidates of one word of the table
  std::string expectation;  // --bar-expectation FILE: writes the stored bars
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--count")
      count = static_cast<size_t>(std::atol(argv[i + 1]));
    else if (flag == "--misses")
      misses = static_cast<size_t>(std::atol(argv[i + 1]));
    else if (flag == "--word")
      probe = argv[i + 1];
    else if (flag == "--bar-expectation")
      expectation = argv[i + 1];
  }
  const std::vector<Word> table =
      ReadWordTable(std::string(KORVANE_DICT_DATA_DIR) + "/zh_words.tsv");
  const std::map<std::string, bool> idiomTags = ReadIdioms(KORVANE_JIEBA_DICT);

  for (const Word& w : table) {
    const std::string gbk = Utf8ToCp936(w.text);
    const auto known = g_byGbk.find(gbk);
    if (known == g_byGbk.end() || known->second->frequency < w.frequency) g_byGbk[gbk] = &w;
  }
  std::map<size_t, std::vector<Word>> byLength;
  std::vector<Word> idioms;
  for (const Word& w : table) {
    const size_t n = CharCount(w.text);
    if (n >= 2 && n <= 4) byLength[n].push_back(w);
    if (n >= 2 && idiomTags.count(w.text) != 0) idioms.push_back(w);
  }
  for (auto* list : {&byLength[2], &byLength[3], &byLength[4], &idioms}) {
    std::stable_sort(list->begin(), list->end(),
                     [](const Word& a, const Word& b) { return a.frequency > b.frequency; });
    if (list->size() > count) list->resize(count);
  }

  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMainFrame f(keys, host, launcher);
  f.Composing().UseChineseLibraries(&LinkedChineseLibraries());
  f.ShowPage(PageId::Pinyin1);

  if (!expectation.empty()) {
    WriteBarExpectation(f, table, expectation);
    return 0;
  }
  if (!probe.empty()) {
    for (const Word& w : table) {
      if (w.text != probe) continue;
      g_trace = true;
      const Outcome o = TypeWord(f, w);
      g_trace = false;
      std::printf("%s %s -> %s: %s\n", w.text.c_str(), w.pinyin.c_str(),
                  Cp936ToUtf8(o.composition).c_str(),
                  o.first     ? "first"
                  : o.offered ? "offered lower"
                              : "not offered");
      for (size_t k = 0; k < GatheredOf(f).Merged().size() && k < 8; ++k) {
        std::printf("  %s\n", Cp936ToUtf8(GatheredOf(f).Merged()[k]).c_str());
      }
      for (int n = 0; n < 4; ++n) {
        std::printf(" words of %d syllables: %zu\n", n + 2,
                    GatheredOf(f).Words(n).size());
        for (size_t k = 0; k < GatheredOf(f).Words(n).size() && k < 5; ++k) {
          std::printf("    %s\n", Cp936ToUtf8(GatheredOf(f).Words(n)[k]).c_str());
        }
      }
    }
    return 0;
  }
  Report(f, "Chinese, 2 characters", byLength[2], misses);
  Report(f, "Chinese, 3 characters", byLength[3], misses);
  Report(f, "Chinese, 4 characters", byLength[4], misses);
  Report(f, "Chinese idioms", idioms, misses);
  EnglishReport(ReadEnglishWords(std::string(KORVANE_DICT_DATA_DIR) + "/en_words.tsv", count),
                misses);
  return 0;
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) { return korvane::Main(argc, argv); }
