// lorvexcn_generator: builds the tables and candidate lists of the seven
// Chinese libraries of lorvexcn from the word table and the character-readings
// table of the dictionary data (data/README.md).
//
//   lorvexcn_generator --words FILE --chars FILE --out DIR [--report FILE]
//
// For every library it writes <out>/<library>_*.bin and <out>/<library>_data.S
// (library in lower case, "lorvex001" ...).
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/DataLookup.h"
#include "lorvex004a/generator/KeyGroupFile.h"
#include "lorvex004a/generator/ListEncoding.h"
#include "lorvex004a/generator/PhraseFile.h"
#include "lorvex004a/generator/TableBuilder.h"
#include "lorvex004a/generator/TextFile.h"
#include "lorvexcn/generator/Filing.h"
#include "lorvexcn/generator/Plans.h"
#include "lorvexcn/generator/WordKeys.h"

namespace {

// Status 2 marks a wrong command line; failures while reading, building or writing end with 1.
int Usage() {
  std::fprintf(stderr,
               "usage: lorvexcn_generator --words FILE --chars FILE --out DIR [--report FILE]\n");
  return 2;
}

}  // namespace

// Reads both tables once, then files, builds and writes one library after another. The first
// failure ends the run with status 1: libraries written before it stay in the output directory,
// and no report is written.
int main(int argc, char** argv) {
  using namespace lorvexcn::gen;
  namespace dict = korvane::dictionary;
  std::string wordsPath, charsPath, outDir, reportPath;
  const lorvex004a::gen::Option options[] = {{"--words", &wordsPath},
                                             {"--chars", &charsPath},
                                             {"--out", &outDir},
                                             {"--report", &reportPath}};
  // The report path is the one option that may be left out; it is checked again before the report
  // is written.
  if (!lorvex004a::gen::ParseOptions(argc, argv, options) || wordsPath.empty() ||
      charsPath.empty() || outDir.empty())
    return Usage();

  std::string charsText, wordsText;
  if (!lorvex004a::gen::ReadFile(charsPath, charsText)) {
    std::fprintf(stderr, "%s: cannot read the character readings\n", charsPath.c_str());
    return 1;
  }
  if (!lorvex004a::gen::ReadFile(wordsPath, wordsText)) {
    std::fprintf(stderr, "%s: cannot read the word table\n", wordsPath.c_str());
    return 1;
  }
  // The character table is used twice: here for the letters of inner characters, and in ReadWords
  // for the single-character phrases.
  const ReadingLetters readings = ParseReadingLetters(charsText);
  std::size_t skipped = 0;
  WordsByLength words = ReadWords(charsText, wordsText, skipped);
  // Lines left out are only a warning; the run goes on, and the count also goes into the report.
  if (skipped != 0)
    std::fprintf(stderr, "%s, %s: %zu lines are no phrase of one to five hanzi and are left out\n",
                 charsPath.c_str(), wordsPath.c_str(), skipped);

  // The report is collected in memory and reaches its file only after every library has been
  // written.
  std::ostringstream report;
  report << "words read per length (1: readings of single characters):";
  for (std::size_t n = 1; n < words.size(); ++n) report << ' ' << n << ": " << words[n].size();
  report << " (lines left out: " << skipped << ")\n";

  for (const LibraryPlan& plan : Plans()) {
    const auto exports = dict::LibraryExports(plan.library);
    // Libraries serving the same word length share this vector, and each takes from it the words
    // whose head codes its own exports serve. It must stay unchanged between libraries.
    const std::vector<Phrase>& phrases = words[plan.characters];
    // WordKeyings returns nothing for a single syllable, so one-character words need
    // SyllableKeying, which gives exactly one keying. The rule holds references to the plan and
    // the readings and is used only within this pass of the loop.
    KeyingRule rule = [&](const Phrase& p) {
      return plan.characters == 1 ? std::vector<Keying>{SyllableKeying(p.syllables.front())}
                                  : WordKeyings(p, readings);
    };
    FiledWords filed = FileWords(exports, phrases, rule);
    lorvex004a::gen::BuiltTables tables;
    try {
      // The contents hold indexes into phrases, so this must be the same vector, in the same
      // order, that was given to FileWords.
      tables = lorvex004a::gen::BuildTables(filed.heads, filed.contents, phrases,
                                            lorvex004a::gen::EncodeList);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", dict::LibraryName(plan.library), e.what());
      return 1;
    }
    std::string error;
    if (!lorvex004a::gen::WriteTables(tables, outDir, error, TablePrefix(plan.library))) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    WriteLibraryReport(report, plan, exports, filed, tables);
  }
  if (!reportPath.empty()) {
    std::ofstream file(reportPath, std::ios::trunc);
    file << report.str();
    // Flushing before the test brings out errors of buffered writes, which the destructor would
    // swallow. A file that could not be opened fails this test too.
    if (!file.flush()) {
      std::fprintf(stderr, "cannot write %s\n", reportPath.c_str());
      return 1;
    }
  }
  return 0;
}
