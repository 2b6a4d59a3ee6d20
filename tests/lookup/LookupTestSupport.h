// Test helpers for the candidate lookups: a fresh frame wired to fake
// libraries and GBK text written in UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/LookupSteps.h"
#include "quenda3/lookup/MatchFilters.h"
#include "quenda3/lookup/PathToCodeRules.h"
#include "quenda3/lookup/SyllableCandidates.h"
#include "quenda3/lookup/SyllableSplitting.h"
#include "quenda3/lookup/WordCandidates.h"
#include "tests/lookup/FakeLibraries.h"
#include "tests/lookup/LookUp.h"
#include "tests/stroke/StrokeTestSupport.h"
#include "tests/support/ByteStrings.h"

namespace korvane::lookup_test {

using stroke_test::ExpectRewrites;

using test::G;
using test::U;

// Where the word of a CandidateEntry begins: its first byte of 0x80 or more.
inline size_t WordStart(const std::string& entry) {
  size_t word = 0;
  while (word < entry.size() && static_cast<unsigned char>(entry[word]) < 0x80) ++word;
  return word;
}

// The pinyin of a CandidateEntry: what stands before its word.
inline std::string PinyinOf(const std::string& entry) { return entry.substr(0, WordStart(entry)); }

// The word of a CandidateEntry (up to its last TAB), in UTF-8.
inline std::string WordOf(const std::string& entry) {
  const size_t word = WordStart(entry);
  const size_t tab = entry.rfind('\t');
  if (word == entry.size() || tab == std::string::npos || tab < word) return {};
  return U(entry.substr(word, tab - word));
}

inline std::vector<std::string> WordsOf(const std::vector<std::string>& entries) {
  std::vector<std::string> words;
  for (const std::string& e : entries) words.push_back(WordOf(e));
  return words;
}

// A test with a fresh frame whose lookups answer from `libraries`.
class LookupTest : public stroke_test::FrameTest {
 protected:
  LookupTest() { f.Composing().UseChineseLibraries(libraries.Set()); }

  FakeLibraries libraries;
};

}  // namespace korvane::lookup_test
