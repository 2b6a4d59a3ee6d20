// The two places where quenda3 asks the dictionary libraries: the Chinese
// family query of one word length and the English word-list query. Both take
// the lookups as parameters, so tests can hand them recording fakes while
// quenda3 hands them the linked exports (LinkedLibraries.h).
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dictionary/DataLookup.h"
#include "dictionary/KeptLists.h"
#include "dictionary/RecordCodec.h"

namespace korvane::dictionary {

// How many bytes of list data lie from a list address to the end of the data
// it belongs to. Without one, the readers are bounded by their limits alone.
using ListExtent = std::function<std::size_t(const char* list)>;
// Told of a list whose walk reached the end of its data, or a limit, without
// finding its end record; the records before it are used all the same.
using UnendedList = std::function<void(const char* list)>;

// Both, as the English lookups of quenda3 are given them.
struct ListBounds {
  ListExtent extent;
  UnendedList unended;
};

// Calls every lookup of `family` in order with the two codes and one pair of
// arrays, then reads the list of every EntryCode (the pointer at the same
// index) and appends its records to out, each as EntryCode "^" record, list
// by list in EntryCode order. A null lookup, a null list and an EntryCode
// without a pointer are passed over. Nothing in out is read or removed.
void QueryWordLibraries(std::span<ChineseDataLookup* const> family,
                        const std::string& firstSyllableCode, const std::string& lastSyllableCode,
                        std::vector<std::string>* out, const ListExtent& extent = {},
                        const UnendedList& unended = {});

// The same into one buffer of records; with `kept`, through the lists kept
// decoded there (the extent is then asked only of a list read from its bytes).
void QueryWordLibraries(std::span<ChineseDataLookup* const> family,
                        const std::string& firstSyllableCode, const std::string& lastSyllableCode,
                        CandidateRecordBuffer* out, const ListExtent& extent = {},
                        const UnendedList& unended = {}, KeptCandidateLists* kept = nullptr);

// Asks `lookup` for the word list of the code's first and last letter and
// appends the list's words to words, spelled with those two letters in lower
// case (no words when either is not a letter A-Z or a-z, or when the lookup
// gives no list).
void QueryEnglishLibrary(EnglishDataLookup* lookup, const std::string& code,
                         std::vector<std::string>* words, const ListExtent& extent = {},
                         const UnendedList& unended = {});

}  // namespace korvane::dictionary
