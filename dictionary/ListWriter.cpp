/*
 * Encodes candidate and word lists into one growing byte string. Both Add methods check each
 * record, shorten it by what it shares with earlier text, scramble it and collect it in a local
 * string closed by the end record. Only when the reader gives the same records back is that string
 * appended to bytes_ and its offset returned. A refusal throws ListFormatError through Complaint
 * before bytes_ is touched, so bytes_ holds no part of a refused list.
 */
#include "dictionary/ListWriter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "dictionary/RecordCodec.h"
#include "dictionary/WeightLetters.h"

namespace korvane::dictionary {
namespace {

// Bytes as a C string literal would show them: printable ASCII as it is,
// everything else as \xNN.
std::string Quote(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += c;
    } else if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      // Room for the four characters of \xNN and the NUL. b is unsigned, so 0xE4 prints as two
      // digits; a negative char would be widened to eight.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out + "\"";
}

// Builds the error messages of one list.
class Complaint {
 public:
  Complaint(const char* kind, std::size_t listNumber, std::string_view label) {
    where_ = std::string(kind) + " list " + std::to_string(listNumber);
    if (!label.empty()) where_ += " " + Quote(label);
  }
  [[noreturn]] void AboutList(const std::string& what) const {
    throw ListFormatError(where_ + ": " + what);
  }
  [[noreturn]] void AboutRecord(std::size_t index, std::string_view record,
                                const std::string& what) const {
    throw ListFormatError(where_ + ", record " + std::to_string(index + 1) + " " + Quote(record) +
                          ": " + what);
  }

 private:
  std::string where_;
};

// mismatch is given no end for b, so a's end is cut to the shorter length; otherwise a longer a
// would be compared past the end of b.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  const auto mismatch = std::mismatch(
      a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin());
  return static_cast<std::size_t>(mismatch.first - a.begin());
}

// A part with as long a sharing letter as source allows (from 2 bytes on).
std::string ShareFrom(std::string_view part, std::string_view source) {
  // With three bytes in common and kMaxShare allowing it, "abcde" against "abcxy" becomes
  // SharingLetter(3) followed by "de". A shorter match than kMinShare leaves the part as it is.
  const std::size_t n = std::min(CommonPrefix(part, source), kMaxShare);
  if (n < kMinShare) return std::string(part);
  return SharingLetter(n) + std::string(part.substr(n));
}

// The code letters of a candidate text and what follows them.
RecordParts SplitText(std::string_view text) {
  // "ab" followed by the byte 0xE4 splits into "ab" and everything from 0xE4 on; a text of code
  // letters alone has an empty rest. Both parts are views into text, which must outlive them.
  std::size_t j = 0;
  while (j < text.size()) {
    const auto b = static_cast<unsigned char>(text[j]);
    if (b >= 0x80 || IsCapital(b)) break;
    ++j;
  }
  return {text.substr(0, j), text.substr(j)};
}

// The weight as the candidate lookups cut it: after the last TAB of the text
// from its first byte of 0x80 or more (all of that when there is no TAB).
std::string_view WeightOf(std::string_view text) {
  // A text without a byte of 0x80 or more has an empty weight even if it holds a TAB: the
  // remainder starts at the text's end.
  std::size_t high = 0;
  while (high < text.size() && static_cast<unsigned char>(text[high]) < 0x80) ++high;
  const std::string_view remainder = text.substr(high);
  const std::size_t tab = remainder.rfind('\t');
  return tab == std::string_view::npos ? remainder : remainder.substr(tab + 1);
}

// A NUL closes every stored record, so one inside a record would cut it in two for the reader.
void CheckCommon(const Complaint& complaint, std::size_t index, std::string_view record) {
  if (record.find('\0') != std::string_view::npos)
    complaint.AboutRecord(index, record, "it holds a NUL byte");
}

// Appends one stored record and its NUL to list.
void AppendRecord(const Complaint& complaint, std::size_t index, std::string_view record,
                  std::string_view stored, std::size_t limit, std::string& list) {
  // Both tests look at the stored form, not at the text, since that is what the reader meets. A
  // form of exactly `limit` bytes still passes; its closing NUL is not counted.
  if (stored == kEndRecord)
    complaint.AboutRecord(index, record, "its stored form would read as the end record");
  if (stored.size() > limit) {
    complaint.AboutRecord(index, record,
                          "its stored form takes " + std::to_string(stored.size()) +
                              " bytes, more than the reader's " + std::to_string(limit));
  }
  list += stored;
  list += '\0';
}

// Closes list with the end record, which must lie within the reader's walk.
void AppendEndRecord(const Complaint& complaint, std::size_t walkLimit, std::string& list) {
  // list.size() is where the end record would start, so the last start accepted is walkLimit - 1.
  if (list.size() >= walkLimit) {
    complaint.AboutList("its end record would start " + std::to_string(list.size()) +
                        " bytes after the list, where the reader stops at " +
                        std::to_string(walkLimit));
  }
  list.append(kEndRecord);
  list += '\0';
}

void CheckReadBack(const Complaint& complaint, std::span<const std::string> expected,
                   const std::vector<std::string>& read) {
  // Records are compared before the counts, so that the error names the first one that differs or
  // is missing. After the loop, unequal counts can only mean extra records.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (i >= read.size() || read[i] != expected[i]) {
      complaint.AboutRecord(
          i, expected[i],
          "the reader would give back " + (i < read.size() ? Quote(read[i]) : "nothing"));
    }
  }
  if (read.size() != expected.size())
    complaint.AboutList("the reader would give back more records than were written");
}

}  // namespace

void ListWriter::AlignBlock() {
  while (bytes_.size() % 4 != 0) bytes_ += '\0';
}

std::size_t ListWriter::AddCandidateList(std::span<const std::string> records,
                                         std::string_view label) {
  // lists_ counts candidate and word lists together, and a refused list uses up its number.
  const Complaint complaint("candidate", ++lists_, label);
  if (records.empty()) complaint.AboutList("a list needs at least one record");

  // The reader's view of the list so far. The prefix stands for any EntryCode:
  // EntryCodes hold no capital and no byte of 0x80 or more, so the split and
  // the sharing do not depend on which one it is.
  CandidateListDecoder decoder("^");
  std::string stored;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string& text = records[i];
    CheckCommon(complaint, i, text);
    const std::string expanded = ExpandWeight(WeightOf(text));
    if (expanded.size() > kWeightKeyWidth) {
      complaint.AboutRecord(i, text,
                            "its weight reads " + Quote(expanded) + ", longer than the " +
                                std::to_string(kWeightKeyWidth) + "-digit sort key");
    }

    const RecordParts parts = SplitText(text);
    std::string plain;
    if (i == 0 && text.empty())
      complaint.AboutRecord(i, text, "the first record of a candidate list is never empty");
    // The first record has nothing to share from. An "A" sets its code letters off from the rest
    // and is left out when there is no rest.
    if (i == 0) {
      plain = parts.rest.empty() ? std::string(parts.code)
                                 : std::string(parts.code) + "A" + std::string(parts.rest);
    } else {
      // Shares are measured against the decoder's state, which is what the reader will hold when
      // it reaches this record.
      const std::string code = ShareFrom(parts.code, decoder.SharedCode());
      const std::string rest = ShareFrom(parts.rest, decoder.SharedRest());
      // An unchanged rest means that no sharing letter was put in front, so a first byte that
      // counts as one belongs to the text. The code part needs no such test: SplitText ends it
      // before a capital.
      if (rest == parts.rest && !rest.empty() &&
          SharedCount(static_cast<unsigned char>(rest[0])) != 0) {
        complaint.AboutRecord(
            i, text,
            std::string("the text after its code letters starts with the capital '") + rest[0] +
                "', which the reader would take for a sharing letter");
      }
      if (rest.empty()) {
        plain = code;
      } else {
        // An empty code part is written as "A", so such a record begins with "AA" and then its
        // rest.
        plain = (code.empty() ? std::string("A") : code) + "A" + rest;
      }
    }
    const std::string scrambled = ScrambleCandidateRecord(plain);
    AppendRecord(complaint, i, text, scrambled, kCandidateRecordLimit, stored);
    // The decoder takes the record back from its scrambled form, as the reader will. This must
    // happen before the next record, whose shares depend on it.
    decoder.Add(UnscrambleCandidateRecord(scrambled));
  }
  AppendEndRecord(complaint, kCandidateWalkLimit, stored);

  std::vector<std::string> read;
  // Under an empty EntryCode the reader puts just "^" before each text, hence the same prefix in
  // `expected`.
  ReadCandidateList(stored.data(), stored.size(), "", &read);
  std::vector<std::string> expected;
  for (const std::string& text : records) expected.push_back("^" + text);
  CheckReadBack(complaint, expected, read);

  const std::size_t offset = bytes_.size();
  bytes_ += stored;
  return offset;
}

std::size_t ListWriter::AddWordList(char firstLetter, char lastLetter,
                                    std::span<const std::string> words, std::string_view label) {
  const Complaint complaint("word", ++lists_, label);
  if (words.empty()) complaint.AboutList("a list needs at least one word");

  std::string stored;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    CheckCommon(complaint, i, word);
    // The size test comes first: front() and back() need a non-empty word, and the length minus
    // two below must not wrap around.
    if (word.size() < 2 || word.front() != firstLetter || word.back() != lastLetter) {
      complaint.AboutRecord(
          i, word,
          std::string("a word of this list has at least two letters, begins with '") + firstLetter +
              "' and ends with '" + lastLetter + "'");
    }
    const std::string_view middle = std::string_view(word).substr(1, word.size() - 2);

    // Codings in order of preference: the longest share, the middle as it
    // is, shorter shares; the first that reads back right and is not the
    // end record wins.
    std::vector<std::string> codings;
    if (i == 0) {
      codings.emplace_back(middle);
    } else {
      // The source is the previous word without its first letter but with its last. After "abcde",
      // the word "abcfe" has the middle "bcf", which shares "bc" with "bcde".
      const std::string_view source = std::string_view(words[i - 1]).substr(1);
      const std::size_t longest = std::min(CommonPrefix(middle, source), kMaxShare);
      // With a longest share of 4 and kMinShare at 2, the order is 4, the plain middle, 3, 2.
      for (std::size_t n = longest; n >= kMinShare; --n) {
        codings.push_back(SharingLetter(n) + std::string(middle.substr(n)));
        if (n == longest) codings.emplace_back(middle);
      }
      if (longest < kMinShare) codings.emplace_back(middle);
    }
    const std::string* chosen = nullptr;
    // RebuildWord decodes each coding as the reader would, so a plain middle whose first capital
    // reads as a share marker fails here and a shorter share gets its turn. `chosen` points into
    // codings, which must not change until the record is appended.
    for (const std::string& coding : codings) {
      if (RebuildWord(coding, i == 0, i == 0 ? "" : words[i - 1], std::string(1, firstLetter),
                      std::string(1, lastLetter)) == word &&
          coding != kEndRecord) {
        chosen = &coding;
        break;
      }
    }
    if (chosen == nullptr) {
      const bool marker =
          i > 0 && !middle.empty() && SharedCount(static_cast<unsigned char>(middle[0])) != 0;
      complaint.AboutRecord(i, word,
                            marker
                                ? std::string("its middle starts with the capital '") + middle[0] +
                                      "', which the reader would take for a share marker"
                                : std::string("every coding of it would read as the end record"));
    }
    AppendRecord(complaint, i, word, ScrambleWordRecord(*chosen), kWordRecordLimit, stored);
  }
  AppendEndRecord(complaint, kWordWalkLimit, stored);

  std::vector<std::string> read;
  ReadWordList(stored.data(), stored.size(), std::string(1, firstLetter),
               std::string(1, lastLetter), &read);
  CheckReadBack(complaint, words, read);

  // Padding waits until the read-back has passed, so a refused list adds not even NULs. The offset
  // is taken after it: with 6 bytes held, the list starts at 8.
  AlignBlock();
  const std::size_t offset = bytes_.size();
  bytes_ += stored;
  return offset;
}

}  // namespace korvane::dictionary
