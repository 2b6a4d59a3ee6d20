/*
 * Runs Chinese candidate queries from spelled syllables instead of typed strokes. A spelling
 * becomes one joined code, the code becomes a pair of library keys, the keys fetch raw records
 * from the family for that word length, and the filters decide which records stay. Lookup chains
 * these steps for one code, and the single steps can also be called alone. The frame supplies the
 * query step and points at a library set that the models share.
 */
#include "tests/lorvexcn/CandidateModel.h"

#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/ChineseLibraries.h"
#include "quenda3/lookup/LookupSteps.h"
#include "quenda3/lookup/MatchFilters.h"
#include "quenda3/lookup/SyllableSplitting.h"
#include "quenda3/stroke/CodeAlphabets.h"
#include "tests/lorvexcn/Libraries.h"
#include "tests/support/ComposerAccess.h"

namespace lorvexcn::testing {

namespace {

// The set is built on the first call and lives until the program ends, so the pointer handed to
// each frame outlives that frame.
const korvane::ChineseLibrarySet& LoadedLibraries() {
  static const auto set = korvane::ChineseLibrarySet::FromResolver(ResolveExport);
  return set;
}

}  // namespace

CandidateModel::CandidateModel() {
  frame_.Composing().UseChineseLibraries(&LoadedLibraries());
}

std::string CandidateModel::Compose(const std::vector<std::string>& spelled) {
  std::string joined;
  // Each syllable is copied because CompactSyllable rewrites its argument in place.
  for (std::string syllable : spelled) {
    korvane::pinyin::CompactSyllable(syllable);
    joined += (joined.empty() ? "" : "-") + syllable;
  }
  return joined;
}

QueryCodes CandidateModel::LibraryKeys(const std::string& first, const std::string& last) {
  QueryCodes codes;
  korvane::lookup::MakeLibraryKeys(first, last, codes.first, codes.last);
  return codes;
}

// The length decides the splitter: "ba" goes through SplitFirstLast and ends as the keys b and a,
// while "a" goes through SplitSingleLetter.
QueryCodes CandidateModel::SyllableCodes(const std::string& syllable) {
  std::string first, last;
  if (korvane::Len(syllable) > 1)
    korvane::lookup::SplitFirstLast(syllable, first, last);
  else
    korvane::lookup::SplitSingleLetter(syllable, first, last);
  return LibraryKeys(first, last);
}

QueryCodes CandidateModel::WordCodes(const std::string& joined) {
  std::string first, last;
  korvane::lookup::SplitFirstLast(joined, first, last);
  return LibraryKeys(first, last);
}

std::vector<std::string> CandidateModel::Query(int wordLength, const QueryCodes& codes) {
  std::vector<std::string> records;
  LookupsOf(frame_).QueryWordLibraries(wordLength, codes.first, codes.last, records);
  return records;
}

std::string CandidateModel::RecordPinyin(const std::string& record, const std::string* filter) {
  korvane::lookup::UnpackedRecord unpacked;
  korvane::lookup::UnpackRecord(record, unpacked, filter);
  return unpacked.pinyin;
}

bool CandidateModel::Accepts(const std::string& record, const std::string& code) {
  // SpellFilterCode rewrites its argument, so it works on a copy. Unpacking and both filters must
  // see this same spelled form, not the compact code.
  std::string filter = code;
  korvane::lookup::SpellFilterCode(filter);
  // Word lookups keep the readings of each inner character that fit.
  const std::string pinyin = RecordPinyin(record, &filter);
  // The two filters take pinyin and filter in opposite order, and swapping them would ask a
  // different question. A record passes with 0 from the first and 1 from the second.
  return korvane::lookup::HasForeignLetter(pinyin, filter) == 0 &&
         korvane::lookup::InnerLettersInOrder(filter, pinyin) == 1;
}

std::vector<Candidate> CandidateModel::Lookup(const std::string& code) {
  const int n = SyllableCount(code);
  std::vector<Candidate> out;
  // An empty code or one of more than five syllables gives an empty list without any query.
  if (n < 1 || n > 5) return out;
  for (const std::string& record : Query(n, n == 1 ? SyllableCodes(code) : WordCodes(code)))
    if (Accepts(record, code)) out.push_back(WordOf(record));
  return out;
}

Candidate CandidateModel::WordOf(const std::string& record) {
  std::string code, readings;
  Candidate c;
  int tab = -1;
  // The parser also fills code, readings and tab, which are not needed here.
  korvane::lookup::ParseCandidateRecord(record, code, readings, c.word, c.weight, tab);
  return c;
}

// One more than the number of hyphens: "ZoG-guo" has one hyphen and counts 2. An empty code counts
// 0, which Lookup relies on to return early.
int CandidateModel::SyllableCount(const std::string& code) {
  if (code.empty()) return 0;
  int n = 1;
  for (char c : code) n += c == '-';
  return n;
}

}  // namespace lorvexcn::testing
