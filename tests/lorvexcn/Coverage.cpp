/*
 * Measures which words of a dictionary table a CandidateModel finds. ReadTable turns rows into
 * words with syllables, and WithFirstLetter can narrow that list. Measure groups the words by
 * their library keys, queries each pair of keys once, and counts every word as found or under one
 * reason for its absence; Print writes the totals and examples. A word that comes back but is
 * refused by the filters is classified by comparing its inner characters' reading-table entries
 * with its own syllables.
 */
#include "tests/lorvexcn/Coverage.h"

#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

#include "common/ByteString.h"
#include "platform/Gbk.h"
#include "quenda3/lookup/HanziTables.h"

namespace lorvexcn::testing {

namespace {

// Empty fields between separators are kept, but a separator at the very end adds no empty field,
// and an empty string gives no fields.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream stream(s);
  for (std::string part; std::getline(stream, part, sep);) out.push_back(part);
  return out;
}

// Why the filters refuse a record that the query brought back.
enum class Refusal { kSeveralReadings, kOtherReading, kOther };

// The first letter of an inner character's entry that occurs nowhere in the word's syllables
// decides the reason. The bar separates readings, so an entry that holds one has several. Words of
// one or two characters have no inner character and end as kOther.
Refusal WhyRefused(const TableWord& w) {
  std::string pinyin;
  for (const std::string& s : w.syllables) pinyin += s;
  // Characters are two bytes each, and the bounds skip the first and the last one. A
  // three-character word has 6 bytes, so only i = 2 is visited; with 4 bytes the loop does not
  // run.
  for (std::size_t i = 2; i + 2 < w.word.size(); i += 2) {
    std::string_view entry = korvane::HanziReadingTable.At(
        static_cast<unsigned char>(w.word[i]), static_cast<unsigned char>(w.word[i + 1]));
    for (char c : entry) {
      if (c == '|' || pinyin.find(c) != std::string::npos) continue;
      return entry.find('|') != std::string_view::npos ? Refusal::kSeveralReadings
                                                       : Refusal::kOtherReading;
    }
  }
  return Refusal::kOther;
}

}  // namespace

// A path that cannot be opened gives an empty list, not an error.
std::vector<TableWord> ReadTable(const std::string& path, std::size_t characters,
                                 std::size_t stride) {
  std::vector<TableWord> out;
  std::ifstream file(path);
  std::size_t index = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = Split(line, '\t');
    // The length is checked in UTF-8 bytes, three for each Chinese character: two characters need
    // a field of 6 bytes. This has to happen before the conversion to code page 936, where they
    // take 4.
    if (fields.size() < 2 || fields[0].size() != 3 * characters) continue;
    // The index advances only for rows of the wanted length, so stride 10 keeps the matching rows
    // 0, 10, 20 and so on, wherever they stand in the file. The stride must be at least 1.
    if (index++ % stride != 0) continue;
    TableWord w{korvane::Utf8ToCp936(fields[0]), Split(fields[1], ' ')};
    for (std::string& s : w.syllables) {
      if (s == "lve") s = "lue";
      if (s == "nve") s = "nue";
    }
    out.push_back(std::move(w));
  }
  return out;
}

std::vector<TableWord> WithFirstLetter(const std::vector<TableWord>& words,
                                       const std::string& letters) {
  std::vector<TableWord> out;
  for (const TableWord& w : words)
    if (!w.syllables.empty() && !w.syllables[0].empty() &&
        letters.find(w.syllables[0][0]) != std::string::npos)
      out.push_back(w);
  return out;
}

Coverage Measure(CandidateModel& model, const std::vector<TableWord>& words) {
  Coverage c;
  // Words asked with the same codes share one query.
  std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> byQuery;
  std::vector<std::string> codes(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    codes[i] = model.Compose(words[i].syllables);
    // Single syllables and longer words are split by different rules, as in
    // CandidateModel::Lookup, so the measured keys equal those of a real lookup.
    const QueryCodes q =
        words[i].syllables.size() == 1 ? model.SyllableCodes(codes[i]) : model.WordCodes(codes[i]);
    byQuery[{q.first, q.last}].push_back(i);
  }
  for (const auto& [query, indexes] : byQuery) {
    // The first word's syllable count chooses the family for the whole group, so the words passed
    // in one call should all have the same count.
    const int length = static_cast<int>(words[indexes.front()].syllables.size());
    const std::vector<std::string> records = model.Query(length, {query.first, query.second});
    ++c.queries;
    c.records += records.size();
    c.mostRecords = std::max(c.mostRecords, records.size());
    for (std::size_t i : indexes) {
      const TableWord& w = words[i];
      ++c.words;
      bool returned = false;
      bool found = false;
      // Several records can carry the same word. One accepted record is enough, so a refused one
      // only sets the flag and the search goes on.
      for (const std::string& record : records) {
        if (model.WordOf(record).word != w.word) continue;
        if (model.Accepts(record, codes[i])) {
          found = true;
          break;
        }
        returned = true;
      }
      if (found) {
        ++c.found;
        continue;
      }
      // Points at the counter to raise. It stays on notReturned unless a record of the word came
      // back and was refused.
      std::size_t* reason = &c.notReturned;
      if (returned) {
        switch (WhyRefused(w)) {
          case Refusal::kSeveralReadings:
            reason = &c.innerSeveralReadings;
            break;
          case Refusal::kOtherReading:
            reason = &c.innerOtherReading;
            break;
          case Refusal::kOther:
            reason = &c.otherFilter;
            break;
        }
      }
      // Each of the four counters contributes at most four examples. The two inner-character
      // reasons share one label but are limited separately.
      if (++*reason <= 4) {
        const char* why = reason == &c.notReturned   ? "not returned"
                          : reason == &c.otherFilter ? "other"
                                                     : "inner reading";
        c.examples.push_back(korvane::Cp936ToUtf8(w.word) + " " + codes[i] + " (" + why + ")");
      }
    }
  }
  return c;
}

// The average is an integer division, so 7 records over 2 queries print as 3, and zero queries
// print 0. The fixed format with one decimal stays set on the stream afterwards.
void Print(std::ostream& out, const std::string& label, const Coverage& c) {
  out << label << ": " << c.found << " of " << c.words << " found (" << std::fixed
      << std::setprecision(1) << 100.0 * c.Share() << "%); not found: " << c.notReturned
      << " not returned, " << c.innerSeveralReadings << " inner character with several readings, "
      << c.innerOtherReading << " inner character read otherwise, " << c.otherFilter << " other; "
      << c.queries << " queries, " << (c.queries ? c.records / c.queries : 0)
      << " records per query on average, " << c.mostRecords << " at most\n";
  for (const std::string& e : c.examples) out << "    not found: " << e << '\n';
}

}  // namespace lorvexcn::testing
