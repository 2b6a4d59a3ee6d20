/*
 * Answers a dictionary query in two steps: lookups first collect the addresses of candidate or
 * word lists, then the readers decode those lists into the caller's output. Both Chinese overloads
 * run through one template and differ in the type of the output and in the optional kept lists.
 * The English query follows the same path with a single lookup and a single list. An optional
 * extent bounds each read, and an optional callback hears of a list that did not end properly.
 */
#include "dictionary/FamilyQuery.h"

#include <type_traits>

#include "common/ByteString.h"
#include "dictionary/RecordCodec.h"

namespace korvane::dictionary {
namespace {

// The extent is never asked about a null list. Without an extent the reader gets kNoBound.
std::size_t Available(const ListExtent& extent, const char* list) {
  return (extent && list != nullptr) ? extent(list) : kNoBound;
}

bool IsKeyLetter(const std::string& s) {
  return s.size() == 1 && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'));
}

constexpr auto Lower = MakeLower;

template <class Records>
void QueryFamily(std::span<ChineseDataLookup* const> family, const std::string& firstSyllableCode,
                 const std::string& lastSyllableCode, Records* out, const ListExtent& extent,
                 const UnendedList& unended, KeptCandidateLists* kept = nullptr) {
  // The two arrays keep their capacity between queries on a thread, hence the clearing before use.
  // The extent and unended callbacks must not start another query with the same Records type on
  // this thread, since that would clear the arrays while the loop below walks them.
  thread_local std::vector<std::string> entryCodes;
  thread_local std::vector<const char*> lists;
  entryCodes.clear();
  lists.clear();
  for (ChineseDataLookup* lookup : family) {
    if (lookup != nullptr) lookup(&firstSyllableCode, &lastSyllableCode, &entryCodes, &lists);
  }
  for (std::size_t i = 0; i < entryCodes.size(); ++i) {
    // Code and list belong together by index alone, so a lookup has to append to both arrays in
    // step.
    const char* list = i < lists.size() ? lists[i] : nullptr;
    bool ended = true;
    if constexpr (std::is_same_v<Records, CandidateRecordBuffer>) {
      if (kept != nullptr) {
        // The extent goes in as a callable, so it costs nothing unless Read asks for it.
        ended = kept->Read(
            list, entryCodes[i], [&] { return Available(extent, list); }, out);
      } else {
        ended = ReadCandidateList(list, Available(extent, list), entryCodes[i], out);
      }
    } else {
      ended = ReadCandidateList(list, Available(extent, list), entryCodes[i], out);
    }
    // Calling an empty std::function would throw, so the callback is tested first.
    if (!ended && unended) unended(list);
  }
}

}  // namespace

void QueryWordLibraries(std::span<ChineseDataLookup* const> family,
                        const std::string& firstSyllableCode, const std::string& lastSyllableCode,
                        std::vector<std::string>* out, const ListExtent& extent,
                        const UnendedList& unended) {
  QueryFamily(family, firstSyllableCode, lastSyllableCode, out, extent, unended);
}

void QueryWordLibraries(std::span<ChineseDataLookup* const> family,
                        const std::string& firstSyllableCode, const std::string& lastSyllableCode,
                        CandidateRecordBuffer* out, const ListExtent& extent,
                        const UnendedList& unended, KeptCandidateLists* kept) {
  QueryFamily(family, firstSyllableCode, lastSyllableCode, out, extent, unended, kept);
}

void QueryEnglishLibrary(EnglishDataLookup* lookup, const std::string& code,
                         std::vector<std::string>* words, const ListExtent& extent,
                         const UnendedList& unended) {
  std::string first = Left(code, 1);
  std::string last = Right(code, 1);
  // One bad end empties both letters: "a1" gives neither "a" nor "1". A one-letter code such as
  // "a" passes, with the same letter as first and last.
  if (!IsKeyLetter(first) || !IsKeyLetter(last)) {
    first.clear();
    last.clear();
  }
  std::vector<const char*> lists;
  if (lookup != nullptr) lookup(&code, &lists);
  const char* list = lists.empty() ? nullptr : lists.front();
  // ReadWordList has to stay the left operand: it appends the words, and with the test of unended
  // first it would be skipped whenever no callback is given.
  if (!ReadWordList(list, Available(extent, list), Lower(first), Lower(last), words) && unended)
    unended(list);
}

}  // namespace korvane::dictionary
