#include "tests/lorvexcn/CandidateModel.h"

#include "common/ByteString.h"
#include "dictionary/FamilyQuery.h"
#include "quenda3/lookup/HanziTables.h"
#include "tests/lorvexcn/Libraries.h"

namespace lorvexcn::testing {

using korvane::Find;
using korvane::Left;
using korvane::Len;
using korvane::Mid;
using korvane::Replace;
using korvane::Right;

namespace {

// The code letters spelled out, "-" removed: the filter code.
std::string FilterCode(std::string code) {
  for (auto [from, to] : {std::pair{"C", "ch"}, {"S", "sh"}, {"Z", "zh"}, {"H", "h"}, {"G", "ng"}, {"N", "n"}})
    Replace(code, from, to);
  Replace(code, "-", "");
  return code;
}

// The readings of the word's inner characters, each followed by "-".
std::string InnerReadings(const std::string& word) {
  std::string readings;
  for (int i = 2; i < Len(word) - 2;) {
    const auto lead = static_cast<unsigned char>(word[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const auto trail = static_cast<unsigned char>(word[i + 1]);
    std::string_view entry = korvane::HanziReadingTable.At(lead, trail);
    if (!entry.empty()) readings.append(entry).append("-");
    i += 2;
  }
  return readings;
}

std::string CodePart(const std::string& record) {
  int i = 0;
  while (i < Len(record) && static_cast<unsigned char>(record[i]) < 0x80) ++i;
  return Left(record, i);
}

}  // namespace

bool HasForeignLetter(const std::string& text, const std::string& code) {
  if (text.empty()) return !code.empty();
  if (code.empty()) return false;
  for (char c : text) {
    if (c != '\'' && code.find(c) == std::string::npos) return true;
  }
  return false;
}

bool InnerLettersInOrder(const std::string& code, const std::string& text) {
  int position = 0;
  for (int i = 1; i <= Len(code) - 2; ++i) {
    const char c = code[i];
    if (c == '\'' || c == '/' || c == '|' || c == '-') continue;
    const int hit = Find(text, c, position);
    if (hit < 0) return false;
    position = hit;
  }
  return true;
}

std::string CandidateModel::Compose(const std::vector<std::string>& spelled) {
  std::string joined;
  for (std::string syllable : spelled) {
    frame_.CompactSyllable(syllable);
    joined += (joined.empty() ? "" : "-") + syllable;
  }
  return joined;
}

QueryCodes CandidateModel::PieceCodes(const std::string& first, const std::string& last) {
  std::string firstKey = Left(first, 1), firstRest = Mid(first, 1);
  std::string lastKey = Right(last, 1), lastRest = Left(last, Len(last) - 1);
  frame_.ToLibraryKey(firstKey, firstRest);
  frame_.ToLibraryKey(lastKey, lastRest);
  return {firstKey + firstRest, lastRest + lastKey};
}

QueryCodes CandidateModel::SyllableCodes(const std::string& syllable) {
  std::string first, last;
  if (Len(syllable) > 1) {
    first = Left(syllable, Len(syllable) - 1);
    last = Right(syllable, 1);
  } else {
    first = syllable;
    if (syllable == "a" || syllable == "e" || syllable == "o") last = "";
    else if (syllable == "w" || syllable == "f") last = "o";
    else if (syllable == "g" || syllable == "h") last = "e";
    else last = "i";
  }
  return PieceCodes(first, last);
}

QueryCodes CandidateModel::WordCodes(const std::string& joined) {
  const int dash = Find(joined, '-');
  const int lastDash = korvane::ReverseFind(joined, '-');
  return PieceCodes(Left(joined, dash), Mid(joined, lastDash + 1));
}

std::vector<std::string> CandidateModel::Query(int wordLength, const QueryCodes& codes) {
  std::vector<std::string> records;
  korvane::dictionary::QueryWordLibraries(Family(wordLength), codes.first, codes.last, &records);
  return records;
}

std::string CandidateModel::RecordPinyin(const std::string& record) {
  const std::string code = CodePart(record);
  std::string head = Mid(code, 0, 1), tail = Mid(code, 2, 1);
  frame_.FromLibraryKey(head);
  frame_.FromLibraryKey(tail);
  std::string pinyin = head + Mid(code, 4, 1) + InnerReadings(WordOf(record).word) + Mid(code, 5) + tail;
  for (const char* mark : {"/", "|", "-", "^"}) Replace(pinyin, mark, "");
  return pinyin;
}

bool CandidateModel::Accepts(const std::string& record, const std::string& code) {
  const std::string filter = FilterCode(code);
  const std::string pinyin = RecordPinyin(record);
  return !HasForeignLetter(pinyin, filter) && InnerLettersInOrder(filter, pinyin);
}

std::vector<Candidate> CandidateModel::Lookup(const std::string& code) {
  const int n = SyllableCount(code);
  std::vector<Candidate> out;
  if (n < 1 || n > 5) return out;
  for (const std::string& record : Query(n, n == 1 ? SyllableCodes(code) : WordCodes(code)))
    if (Accepts(record, code)) out.push_back(WordOf(record));
  return out;
}

Candidate CandidateModel::WordOf(const std::string& record) {
  const std::string rest = Mid(record, Len(CodePart(record)));
  const int tab = korvane::ReverseFind(rest, '\t');
  if (tab < 0) return {"", rest};
  return {Left(rest, tab), Mid(rest, tab + 1)};
}

int CandidateModel::SyllableCount(const std::string& code) {
  if (code.empty()) return 0;
  int n = 1;
  for (char c : code) n += c == '-';
  return n;
}

}  // namespace lorvexcn::testing
