// The program's Chinese candidate lookup, step by step as the lookup pages
// describe it, over the real libraries and the frame's own lookup steps:
// composition codes from spelled syllables (pinyin::CompactSyllable), the
// split into first and last code and the library keys
// (lookup::SplitFirstLast, SplitSingleLetter, MakeLibraryKeys), the family
// query (DictionaryLookups::QueryWordLibraries over the loaded libraries), the
// record's comparison pinyin (lookup::UnpackRecord) and the two filters of
// an exact match (lookup::HasForeignLetter and InnerLettersInOrder on the
// SpellFilterCode). Loose matches, which need the
// marker letters of real strokes, are not modelled.
#pragma once

#include <string>
#include <vector>

#include "quenda3/frame/MainFrame.h"
#include "tests/support/TestFrame.h"

namespace lorvexcn::testing {

struct QueryCodes {
  std::string first, last;
};

struct Candidate {
  std::string word;    // code page 936
  std::string weight;  // the weight text of the record
};

class CandidateModel : private korvane::test::FrameParts {
 public:
  // The frame asks the libraries loaded as the program loads them.
  CandidateModel();

  // The composition of spelled syllables: each in compact code, joined by "-"
  // ("zhong", "guo" -> "ZoG-guo").
  std::string Compose(const std::vector<std::string>& spelled);

  // The codes the per-syllable lookup sends for one compact syllable (a
  // one-letter syllable is completed by its default final), and those the
  // word lookup sends for a joined code of two or more syllables.
  QueryCodes SyllableCodes(const std::string& syllable);
  QueryCodes WordCodes(const std::string& joined);

  // The records the family of the word length returns for the codes.
  std::vector<std::string> Query(int wordLength, const QueryCodes& codes);

  // The record's comparison pinyin, and whether an exact match accepts the
  // record for the composition code (one syllable or the joined syllables).
  std::string RecordPinyin(const std::string& record, const std::string* filter = nullptr);
  bool Accepts(const std::string& record, const std::string& code);

  // The accepted candidates of a composition code in record order: one
  // syllable asks the single characters, n syllables the words of length n.
  std::vector<Candidate> Lookup(const std::string& code);

  // The word and the weight text of a record.
  Candidate WordOf(const std::string& record);
  static int SyllableCount(const std::string& code);

 private:
  // The library keys of a first code and a last code.
  QueryCodes LibraryKeys(const std::string& first, const std::string& last);

  korvane::CMainFrame frame_{keys, host, launcher};
};

}  // namespace lorvexcn::testing
