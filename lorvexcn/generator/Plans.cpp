#include "lorvexcn/generator/Plans.h"

#include <array>
#include <set>
#include <utility>

#include "common/ByteString.h"
#include "lorvex004a/generator/KeyGroupFile.h"
#include "lorvex004a/generator/PhraseFile.h"
#include "lorvex004a/generator/TextFile.h"

namespace lorvexcn::gen {

namespace {

using korvane::dictionary::Library;

constexpr LibraryPlan kPlans[] = {
    {Library::Lorvex001, 1},  {Library::Lorvex002b, 2}, {Library::Lorvex002a, 2},
    {Library::Lorvex003b, 3}, {Library::Lorvex003a, 3}, {Library::Lorvex004b, 4},
    {Library::Lorvex0056, 5},
};

// The weight letter of the smallest weight (10).
constexpr char kLeastWeight = 'e';

// The lines of the word table by the length of their word (UTF-8: a hanzi
// is three bytes), so each length is parsed once. A line whose word is no
// run of one to five hanzi is counted in skipped.
std::array<std::string, 6> LinesByLength(std::string_view text, std::size_t& skipped) {
  std::array<std::string, 6> out;
  for (std::string_view line : lorvex004a::gen::SplitText(text, '\n')) {
    if (line.empty() || line == "\r" || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    const std::size_t characters = (tab == std::string_view::npos || tab % 3 != 0) ? 0 : tab / 3;
    if (characters < 1 || characters >= out.size()) {
      ++skipped;
      continue;
    }
    out[characters].append(line).push_back('\n');
  }
  return out;
}

}  // namespace

std::span<const LibraryPlan> Plans() { return kPlans; }

std::string TablePrefix(Library library) {
  return korvane::MakeLower(korvane::dictionary::LibraryName(library));
}

WordsByLength ReadWords(std::string_view charsText, std::string_view wordsText,
                        std::size_t& skipped) {
  WordsByLength words;
  std::size_t skippedHere = 0;
  skipped = 0;
  const auto parse = [&](std::string_view text, std::size_t characters) {
    std::vector<Phrase> phrases = lorvex004a::gen::ParsePhrases(text, skippedHere, characters);
    skipped += skippedHere;
    return phrases;
  };
  words[1] = parse(charsText, 1);
  const std::array<std::string, 6> lines = LinesByLength(wordsText, skipped);
  // A single character of the word table whose reading there is none of its
  // readings in the character table is kept with that reading too, as its
  // least used one: the word table counts on another scale.
  std::set<std::pair<std::string, std::string>> readings;
  for (const Phrase& p : words[1]) readings.emplace(p.word, p.syllables.front());
  for (Phrase& p : parse(lines[1], 1)) {
    if (!readings.emplace(p.word, p.syllables.front()).second) continue;
    p.frequency = 0;
    p.weight.assign(1, kLeastWeight);
    words[1].push_back(std::move(p));
  }
  for (std::size_t n = 2; n < words.size(); ++n) words[n] = parse(lines[n], n);
  return words;
}

void WriteLibraryReport(std::ostream& out, const LibraryPlan& plan,
                        std::span<const korvane::dictionary::ExportInfo> exports,
                        const FiledWords& filed, const lorvex004a::gen::BuiltTables& tables) {
  std::size_t words = 0, shortened = 0, records = 0, entries = 0, groups = 0;
  out << '\n'
      << korvane::dictionary::LibraryName(plan.library) << " (words of " << plan.characters
      << (plan.characters == 1 ? " character" : " characters") << ")\n";
  out << "ordinal head groups entries words shortened-keyings records\n";
  for (std::size_t h = 0; h < exports.size(); ++h) {
    const lorvex004a::gen::HeadStats& s = tables.stats[h];
    const FilingStats& f = filed.stats[h];
    out << exports[h].ordinal << ' ' << lorvex004a::gen::GroupFileStem(exports[h].head) << ' '
        << s.groups << ' ' << s.entries << ' ' << f.words << ' ' << f.shortened << ' ' << s.records
        << '\n';
    words += f.words;
    shortened += f.shortened;
    records += s.records;
    entries += s.entries;
    groups += s.groups;
  }
  out << "total: " << words << " words, " << shortened << " shortened keyings, " << groups
      << " groups, " << entries << " entries, " << records << " records, " << tables.lists.size()
      << " list bytes\n";
}

}  // namespace lorvexcn::gen
