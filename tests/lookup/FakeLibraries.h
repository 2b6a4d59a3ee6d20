// A stand-in for the Chinese dictionary libraries: entries added by word
// length, EntryCode and records, stored with the list writer in the real
// byte format and answered by the rules every export follows (HeadCode,
// LookupKey, FirstSet and LastSet tested against the rests). It records every
// query. One set is current at a time; the lookups read the current one.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/ByteString.h"
#include "dictionary/ListWriter.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/ChineseLibraries.h"

namespace korvane::lookup_test {

struct Query {
  int wordLength;
  std::string first;
  std::string last;
  friend bool operator==(const Query&, const Query&) = default;
};

inline void PrintTo(const Query& q, std::ostream* os) {
  *os << q.wordLength << ":" << q.first << "|" << q.last;
}

class FakeLibraries {
 public:
  FakeLibraries() : set_(MakeSet()) { Current() = this; }
  ~FakeLibraries() {
    if (Current() == this) Current() = nullptr;
  }
  FakeLibraries(const FakeLibraries&) = delete;
  FakeLibraries& operator=(const FakeLibraries&) = delete;

  // One entry of a library of the word length: its EntryCode ("h/t^first/last")
  // and its records (code letters, word, TAB, weight), in list order.
  void Add(int wordLength, const std::string& entryCode, const std::vector<std::string>& records) {
    writer_.AlignBlock();
    entries_.push_back({wordLength, entryCode, writer_.AddCandidateList(records, entryCode)});
  }

  const ChineseLibrarySet* Set() const { return &set_; }
  std::vector<Query> queries;

 private:
  struct Entry {
    int wordLength;
    std::string entryCode;
    size_t offset;
  };

  static FakeLibraries*& Current() {
    static FakeLibraries* current = nullptr;
    return current;
  }

  // A set is met by a rest that holds one of its characters; an empty set
  // only by an empty rest.
  static bool Meets(const std::string& set, const std::string& rest) {
    return set.empty() ? rest.empty() : FindOneOf(rest, set) >= 0;
  }

  void Answer(int wordLength, const std::string& first, const std::string& last,
              std::vector<std::string>* codes, std::vector<const char*>* lists) {
    queries.push_back({wordLength, first, last});
    if (first.empty()) return;
    const std::string lookupKey =
        first.substr(0, 1) + (last.empty() ? Right(first, 1) : Right(last, 1));
    const std::string firstRest = first.size() < 2 ? std::string() : first.substr(1);
    const std::string lastRest = last.size() < 2 ? std::string() : Left(last, Len(last) - 1);
    for (const Entry& e : entries_) {
      const int caret = Find(e.entryCode, '^');
      const int slash = Find(e.entryCode, '/', caret + 1);
      if (e.wordLength != wordLength || caret != 3 || slash < 0) continue;
      if (e.entryCode.substr(0, 1) + e.entryCode.substr(2, 1) != lookupKey) continue;
      if (!Meets(Mid(e.entryCode, 4, slash - 4), firstRest) ||
          !Meets(Mid(e.entryCode, slash + 1), lastRest))
        continue;
      codes->push_back(e.entryCode);
      lists->push_back(writer_.Bytes().data() + e.offset);
    }
  }

  template <int WordLength>
  static void Lookup(const std::string* first, const std::string* last,
                     std::vector<std::string>* codes, std::vector<const char*>* lists) {
    if (Current() != nullptr) Current()->Answer(WordLength, *first, *last, codes, lists);
  }

  // One answering lookup per family; the other 25 places stay empty.
  ChineseLibrarySet MakeSet() {
    ChineseLibrarySet set;
    set.families[0][0] = &Lookup<1>;
    set.families[1][0] = &Lookup<2>;
    set.families[2][0] = &Lookup<3>;
    set.families[3][0] = &Lookup<4>;
    set.families[4][0] = &Lookup<5>;
    set.extent = [this](const char* list) {
      return static_cast<size_t>(writer_.Bytes().data() + writer_.Bytes().size() - list);
    };
    return set;
  }

  dictionary::ListWriter writer_;
  std::vector<Entry> entries_;
  ChineseLibrarySet set_;
};

}  // namespace korvane::lookup_test
