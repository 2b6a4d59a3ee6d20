/*
 * Measures how many four-syllable phrases of a phrase list the candidate model finds and accepts,
 * for each way of keying them that the generator provides for. ReadPhrases loads a sample, Measure
 * composes and queries every keying of each phrase and sorts the outcome into counters, and Print
 * writes them with totals. The figures are indexed by library export and then by keying kind.
 * ExportOf and Print both take the export position from LibraryExports, so rows and labels agree.
 */
#include "tests/lorvex004a/Acceptance.h"

#include <iomanip>
#include <map>
#include <utility>

#include "dictionary/DataLookup.h"
#include "lorvex004a/generator/PhraseFile.h"
#include "lorvex004a/generator/PhraseKeys.h"
#include "lorvex004a/generator/TextFile.h"
#include "platform/Gbk.h"

namespace lorvex004a::testing {

namespace {

// Print picks the name by the number of the keying kind, so the order here must follow the
// KeyingKind values.
const char* const kKindNames[kKeyingKinds] = {"full", "first by initial", "last by initial",
                                              "both by initials"};

struct Asking {
  KeyingKind kind;
  std::vector<std::string> syllables;  // as composed
};

// The keyings the generator fills the lists for, as compositions.
std::vector<Asking> AskingsOf(const gen::Phrase& phrase) {
  // Needs at least one syllable, since front and back are read at once; Measure passes only
  // phrases of four.
  std::vector<Asking> out;
  const std::string fullFirst = gen::FirstSyllableCode(phrase.syllables.front());
  const std::string fullLast = gen::LastSyllableCode(phrase.syllables.back());
  for (const gen::Keying& keying : gen::KeyingsOf(phrase.syllables)) {
    // An end counts as shortened only if its code differs from the full one. A keying whose codes
    // equal both full codes is therefore filed under full.
    const bool byFirst = keying.firstCode != fullFirst, byLast = keying.lastCode != fullLast;
    const KeyingKind kind =
        byFirst ? (byLast ? kBothInitials : kFirstInitial) : (byLast ? kLastInitial : kFull);
    out.push_back({kind, gen::AskedSyllables(phrase.syllables, keying)});
  }
  return out;
}

// The dash goes in front of every syllable but the first, which gives the spelling that Measure
// compares with the syllables in a record.
std::string Joined(const std::vector<std::string>& syllables) {
  std::string out;
  for (const std::string& s : syllables) out += (out.empty() ? "" : "-") + s;
  return out;
}

// The syllables a record carries after its EntryCode.
std::string RecordSyllables(const std::string& record) {
  // Looks for the second caret. If there is no caret at all, npos + 1 wraps to 0, the search runs
  // again from the start and still ends in npos.
  const std::size_t caret = record.find('^', record.find('^') + 1);
  if (caret == std::string::npos) return {};
  // The syllables run up to the first byte of 0x80 or above, where the word begins. The cast
  // matters because a signed char would make such bytes negative and the loop would run through
  // the word.
  std::size_t end = caret + 1;
  while (end < record.size() && static_cast<unsigned char>(record[end]) < 0x80) ++end;
  return record.substr(caret + 1, end - caret - 1);
}

}  // namespace

// Takes every stride-th phrase, so a stride of 3 keeps phrases 0, 3 and 6. The stride must be at
// least 1, because the loop advances by it. A file that cannot be read gives an empty list.
std::vector<gen::Phrase> ReadPhrases(const std::string& path, std::size_t stride) {
  std::string text;
  if (!gen::ReadFile(path, text)) return {};
  std::size_t skipped = 0;
  std::vector<gen::Phrase> all = gen::ParsePhrases(text, skipped);
  std::vector<gen::Phrase> out;
  for (std::size_t i = 0; i < all.size(); i += stride) out.push_back(std::move(all[i]));
  return out;
}

// Returns the position of the export whose head is the first letter of the phrase's first syllable
// code, or -1 if there are no syllables or no head fits.
int ExportOf(const gen::Phrase& phrase) {
  if (phrase.syllables.empty()) return -1;
  const std::string head = gen::FirstSyllableCode(phrase.syllables.front()).substr(0, 1);
  const auto exports =
      korvane::dictionary::LibraryExports(korvane::dictionary::Library::Lorvex004a);
  for (std::size_t i = 0; i < exports.size(); ++i)
    if (exports[i].head == head) return static_cast<int>(i);
  return -1;
}

// Empties the part between the first two carets down to a slash: a/b^c/d^rest becomes a/b^/^rest.
// A record with fewer than two carets comes back unchanged.
std::string WithoutSets(const std::string& record) {
  const std::size_t first = record.find('^');
  const std::size_t second = first == std::string::npos ? first : record.find('^', first + 1);
  if (second == std::string::npos) return record;
  return record.substr(0, first + 1) + "/" + record.substr(second);
}

HeadAcceptance Measure(lorvexcn::testing::CandidateModel& model,
                       const std::vector<gen::Phrase>& phrases) {
  HeadAcceptance figures{};
  // Answers are kept by first and last code, so phrases and keyings that share both codes query
  // the model once.
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> queries;
  for (const gen::Phrase& phrase : phrases) {
    const int e = ExportOf(phrase);
    if (e < 0 || phrase.syllables.size() != 4) continue;
    const std::string spelled = Joined(phrase.syllables);
    for (const Asking& asking : AskingsOf(phrase)) {
      Acceptance& a = figures[static_cast<std::size_t>(e)][asking.kind];
      ++a.asked;
      // The composed code serves twice: it yields the query codes and is later what each record is
      // tested against.
      const std::string code = model.Compose(asking.syllables);
      const lorvexcn::testing::QueryCodes codes = model.WordCodes(code);
      auto it = queries.find({codes.first, codes.last});
      if (it == queries.end())
        it = queries.emplace(std::pair{codes.first, codes.last}, model.Query(4, codes)).first;
      bool returned = false, accepted = false, setsOnly = false;
      for (const std::string& record : it->second) {
        // Both the spelling and the word must match. This passes over other words with the same
        // syllables and the same word under another reading.
        if (RecordSyllables(record) != spelled || model.WordOf(record).word != phrase.word)
          continue;
        returned = true;
        if (model.Accepts(record, code)) {
          accepted = true;
        } else if (model.Accepts(WithoutSets(record), code)) {
          // The record was refused as it stands but passes with its sets emptied, so the sets
          // alone caused the refusal.
          setsOnly = true;
        }
      }
      // Each asking lands in exactly one of the four counters, so together they add up to asked.
      // One accepted record is enough, even if another copy of the phrase was refused.
      if (!returned) {
        ++a.notReturned;
      } else if (accepted) {
        ++a.accepted;
      } else if (setsOnly) {
        // Counting goes on past three, but only the first three refusals for each head and keying
        // are kept as examples.
        if (++a.refusedForSets <= 3)
          a.examples.push_back(korvane::Cp936ToUtf8(phrase.word) + " " + code);
      } else {
        ++a.refusedOtherwise;
      }
    }
  }
  return figures;
}

void Print(std::ostream& out, const HeadAcceptance& figures) {
  const auto exports =
      korvane::dictionary::LibraryExports(korvane::dictionary::Library::Lorvex004a);
  out << "head keying: asked accepted refused-for-the-entry's-sets refused-otherwise "
         "not-returned\n";
  Acceptance total[kKeyingKinds];
  // The row number also picks the export, so the figures must not have more rows than the library
  // has exports.
  for (std::size_t e = 0; e < figures.size(); ++e) {
    for (int k = 0; k < kKeyingKinds; ++k) {
      const Acceptance& a = figures[e][static_cast<std::size_t>(k)];
      total[k].asked += a.asked;
      total[k].accepted += a.accepted;
      total[k].refusedForSets += a.refusedForSets;
      total[k].refusedOtherwise += a.refusedOtherwise;
      total[k].notReturned += a.notReturned;
      // A width set with setw holds for the next item only, so the head and the name are aligned
      // while the counts follow unpadded.
      out << std::setw(2) << exports[e].head << ' ' << std::setw(16) << kKindNames[k] << ": "
          << a.asked << ' ' << a.accepted << ' ' << a.refusedForSets << ' ' << a.refusedOtherwise
          << ' ' << a.notReturned << '\n';
      for (const std::string& example : a.examples)
        out << "      refused for the sets: " << example << '\n';
    }
  }
  // The totals over all heads come last, one line per keying, with the counts in the order of the
  // header line.
  for (int k = 0; k < kKeyingKinds; ++k) {
    const Acceptance& a = total[k];
    out << "all " << std::setw(16) << kKindNames[k] << ": " << a.asked << ' ' << a.accepted << ' '
        << a.refusedForSets << ' ' << a.refusedOtherwise << ' ' << a.notReturned << '\n';
  }
}

}  // namespace lorvex004a::testing
