// lorvex004a_generator: turns the key-group files (and the phrase data, when
// given) into the tables and candidate-list blocks of liblorvex004a.
//
//   lorvex004a_generator --data DIR --out DIR [--phrases FILE] [--report FILE]
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/DataLookup.h"
#include "lorvex004a/Tables.h"
#include "lorvex004a/generator/KeyGroupFile.h"
#include "lorvex004a/generator/ListEncoding.h"
#include "lorvex004a/generator/PhraseFile.h"
#include "lorvex004a/generator/Placement.h"
#include "lorvex004a/generator/TableBuilder.h"
#include "lorvex004a/generator/TextFile.h"

namespace {

// Status 2 marks a wrong command line, as distinct from status 1 for a run that failed.
int Usage() {
  std::fprintf(
      stderr,
      "usage: lorvex004a_generator --data DIR --out DIR [--phrases FILE] [--report FILE]\n");
  return 2;
}

}  // namespace

// Runs the stages in the order their data requires: key groups, phrases, placement, tables, output
// files, report. The vectors heads, placement and tables.stats share the index of exports, which
// is what lets the report join them row by row. A stage that fails prints its message and ends the
// run with status 1, so the report is written only after the tables.
int main(int argc, char** argv) {
  using namespace lorvex004a;
  using namespace lorvex004a::gen;
  std::string dataDir, outDir, phrasePath, reportPath;
  // The strings start empty and stay so when an option is not given; the tests for required and
  // optional paths rest on that.
  const Option options[] = {{"--data", &dataDir},
                            {"--out", &outDir},
                            {"--phrases", &phrasePath},
                            {"--report", &reportPath}};
  if (!ParseOptions(argc, argv, options) || dataDir.empty() || outDir.empty()) return Usage();

  const auto exports =
      korvane::dictionary::LibraryExports(korvane::dictionary::Library::Lorvex004a);
  // The loops below index exports up to kExportCount, so the two counts must agree before any of
  // them runs.
  if (exports.size() != static_cast<std::size_t>(kExportCount)) {
    std::fprintf(stderr, "the export table lists %zu exports of Lorvex004a, not %d\n",
                 exports.size(), kExportCount);
    return 1;
  }
  std::vector<HeadGroups> heads(kExportCount);
  for (int i = 0; i < kExportCount; ++i) {
    // Set before the file is read, so that an export without a file still gets its row in the head
    // table, with zero groups.
    heads[i].headCode = exports[i].head;
    std::string path = dataDir + "/" + GroupFileStem(exports[i].head) + ".txt";
    std::string text, error;
    // Fully keyed phrases of such an export are then reported as unplaced.
    if (!ReadFile(path, text)) continue;  // an export without key groups yet
    if (!ParseKeyGroups(text, path, exports[i].head, heads[i], error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }

  std::vector<Phrase> phrases;
  std::size_t skipped = 0;
  // Without phrase data the tables are still built, and each list is then the end record alone.
  if (!phrasePath.empty()) {
    std::string text;
    if (!ReadFile(phrasePath, text)) {
      std::fprintf(stderr, "%s: cannot read the phrase data\n", phrasePath.c_str());
      return 1;
    }
    phrases = ParsePhrases(text, skipped);
  }

  std::vector<PlacementStats> placement;
  ListContents contents = PlacePhrases(heads, phrases, &placement);
  BuiltTables tables;
  // EncodeList lets exceptions of the list writer through. Caught here, they become a message and
  // status 1 before any table file is opened.
  try {
    tables = BuildTables(heads, contents, phrases, EncodeList);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::string error;
  if (!WriteTables(tables, outDir, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  // The report is put together in memory on each run, and without --report it is dropped.
  std::ostringstream report;
  report << "four-character phrases read: " << phrases.size() << " (other lines: " << skipped
         << ")\n";
  report << "ordinal head phrases in-spelled-entry in-other-entry unplaced refused (keyed in full; "
            "refused: every "
            "entry appended holds a letter foreign to the phrase)\n";
  // In each row the last four numbers add up to the phrases column.
  for (int i = 0; i < kExportCount; ++i) {
    const PlacementStats& s = placement[i];
    report << exports[i].ordinal << ' ' << GroupFileStem(exports[i].head) << ' ' << s.phrases << ' '
           << s.spelled << ' ' << s.elsewhere << ' ' << s.unplaced << ' ' << s.refused << '\n';
  }
  report << "ordinal head groups entries empty-LastSet lists entries-with-phrases "
            "lists-without-phrases records\n";
  // An export can have fewer lists than entries: the second entry of a shared pair reuses the
  // offset of the first and adds neither a list nor records.
  for (int i = 0; i < kExportCount; ++i) {
    const HeadStats& s = tables.stats[i];
    report << exports[i].ordinal << ' ' << GroupFileStem(exports[i].head) << ' ' << s.groups << ' '
           << s.entries << ' ' << s.emptyLastSet << ' ' << s.lists << ' ' << s.entriesWithPhrases
           << ' ' << s.listsWithoutPhrases << ' ' << s.records << '\n';
  }
  // This size includes the zero bytes that pad each group's block to a multiple of four, so it can
  // exceed the sum of the encoded lists.
  report << "list bytes: " << tables.lists.size() << '\n';
  if (!reportPath.empty()) {
    std::ofstream file(reportPath, std::ios::trunc);
    file << report.str();
    if (!file) {
      std::fprintf(stderr, "lorvex004a_generator: cannot write %s\n", reportPath.c_str());
      return 1;
    }
  }
  return 0;
}
