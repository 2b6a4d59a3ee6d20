// Every input of the dictionary data that data/sources.tsv records has its
// notice: a block in THIRD-PARTY-NOTICES with its package, version and
// licence and the licence's text, and its package, version and licence in
// the package's copyright file, which is in Debian's machine-readable format.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace korvane {
namespace {

// A file that cannot be opened gives an empty string, not an error, so the tests guard against it
// with minimum counts or with searches that then fail.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Source {
  std::string package, version, licence;
};

// Blank lines and lines starting with '#' are skipped, columns past the third are ignored, and a
// row with fewer than three is dropped without a message.
std::vector<Source> RecordedSources() {
  std::vector<Source> sources;
  std::istringstream table(ReadFile(KORVANE_SOURCE_ROOT "/data/sources.tsv"));
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream row(line);
    // An empty column between two tabs is kept as an empty field, but one after the last tab is
    // not: "a\t1\t" gives two fields, and the row is dropped.
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    if (fields.size() >= 3) sources.push_back({fields[0], fields[1], fields[2]});
  }
  return sources;
}

// A phrase of each licence's text.
const std::map<std::string, std::string> kLicenceTexts = {
    {"MIT", "Permission is hereby granted, free of charge, to any person obtaining"},
    {"Unicode-DFS-2016", "UNICODE, INC. LICENSE AGREEMENT - DATA FILES AND SOFTWARE"},
    {"Apache-2.0", "TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION"},
    {"SCOWL (permissive)", "Permission to use, copy, modify, distribute and sell these word"},
    {"ISC", "Permission to use, copy, modify, and/or distribute this software for any"},
};

// Finds each source's heading in the notices, cuts out the block around it and looks for the
// licence's phrase inside that block only, so that another package's copy of the text does not
// count.
TEST(Notices, EveryRecordedSourceHasItsBlockWithTheLicenceText) {
  const std::string notices = ReadFile(KORVANE_SOURCE_ROOT "/THIRD-PARTY-NOTICES");
  const std::vector<Source> sources = RecordedSources();
  // Without a minimum, an unreadable or empty table would let the loop run zero times and the test
  // pass.
  ASSERT_GE(sources.size(), 7u);
  const std::string bar(76, '=');
  for (const Source& s : sources) {
    SCOPED_TRACE(s.package);
    // The three lines must follow one another exactly as here, so a version changed in the table
    // but not in the notices fails.
    const std::string head =
        "Source: " + s.package + "\nVersion: " + s.version + "\nLicence: " + s.licence + "\n";
    const size_t at = notices.find(head);
    ASSERT_NE(at, std::string::npos) << "no block with\n" << head;
    // The block runs from the bar above its heading to the bar above the next.
    const size_t start = notices.rfind(bar, at);
    ASSERT_NE(start, std::string::npos);
    // A heading has a bar above and below it. This finds the lower one, so that the search for the
    // next block starts past it.
    const size_t headEnd = notices.find(bar, at);
    ASSERT_NE(headEnd, std::string::npos);
    const size_t next = notices.find(bar, headEnd + bar.size());
    // The last block has no bar after it and runs to the end of the file. Otherwise the length is
    // the distance between the bars: from 100 to 900 it is 800.
    const std::string block =
        notices.substr(start, next == std::string::npos ? next : next - start);
    // The licence must be spelled as in the map. A new licence in the table needs an entry both
    // here and in `kDep5Licences`.
    auto text = kLicenceTexts.find(s.licence);
    ASSERT_NE(text, kLicenceTexts.end()) << "no licence text known for " << s.licence;
    EXPECT_NE(block.find(text->second), std::string::npos) << "the " << s.licence << " text";
  }
}

TEST(Notices, TheCopyrightFileNamesEverySourceAndPointsToTheNotices) {
  const std::string copyright = ReadFile(KORVANE_SOURCE_ROOT "/packaging/copyright");
  for (const Source& s : RecordedSources()) {
    // The name up to the first space, or the whole of it if there is none.
    const std::string name = s.package.substr(0, s.package.find(' '));
    EXPECT_NE(copyright.find(name), std::string::npos) << name;
  }
  EXPECT_NE(copyright.find("/usr/share/doc/korvane/THIRD-PARTY-NOTICES"), std::string::npos);
  EXPECT_NE(copyright.find("Permission is hereby granted"), std::string::npos);
}

// The paragraphs of a machine-readable copyright file: each a map from field
// name to value (continuation lines joined with newlines, without their
// leading blank; "." lines as empty lines).
std::vector<std::map<std::string, std::string>> Paragraphs(const std::string& text) {
  // Starts with one empty paragraph so that `back()` is valid from the first line on.
  std::vector<std::map<std::string, std::string>> paragraphs(1);
  std::istringstream lines(text);
  std::string line, field;
  while (std::getline(lines, line)) {
    if (line.empty()) {
      // A new paragraph is begun only if the current one has fields, so several blank lines in a
      // row separate just once.
      if (!paragraphs.back().empty()) paragraphs.emplace_back();
      continue;
    }
    if (line[0] == ' ' || line[0] == '\t') {
      EXPECT_FALSE(field.empty()) << "a continuation line before any field: " << line;
      // "License: Expat" followed by " Permission" becomes "Expat\nPermission": the first line of
      // a value stays apart from the text below it.
      paragraphs.back()[field] += "\n" + (line == " ." ? std::string() : line.substr(1));
      continue;
    }
    const size_t colon = line.find(':');
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    // The line is reported and then skipped.
    EXPECT_NE(colon, std::string::npos) << "not a field: " << line;
    if (colon == std::string::npos) continue;
    field = line.substr(0, colon);
    EXPECT_EQ(paragraphs.back().count(field), 0u) << "field " << field << " twice in a paragraph";
    // Skips the blanks after the colon. A field with nothing after it gets an empty value; passing
    // `npos` to `substr` as the start would throw.
    paragraphs.back()[field] =
        line.substr(line.find_first_not_of(' ', colon + 1) == std::string::npos
                        ? line.size()
                        : line.find_first_not_of(' ', colon + 1));
  }
  // Drops the empty paragraph left by blank lines at the end. Empty text therefore gives no
  // paragraphs at all.
  if (paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

// The licence names of sources.tsv as the copyright file's short names, and
// a phrase of the text its licence paragraph holds.
struct Dep5Licence {
  std::string name, phrase;
};
// Keyed by the licence as written in sources.tsv. For Apache-2.0 the phrase is the path of the
// system's copy of the licence, not words from its text.
const std::map<std::string, Dep5Licence> kDep5Licences = {
    {"MIT", {"Expat", "Permission is hereby granted, free of charge, to any person obtaining"}},
    {"Unicode-DFS-2016",
     {"Unicode-DFS-2016", "UNICODE, INC. LICENSE AGREEMENT - DATA FILES AND SOFTWARE"}},
    {"Apache-2.0", {"Apache-2.0", "/usr/share/common-licenses/Apache-2.0"}},
    {"SCOWL (permissive)",
     {"SCOWL", "Permission to use, copy, modify, distribute and sell these word"}},
    {"ISC", {"ISC", "Permission to use, copy, modify, and/or distribute this software for any"}},
};

// Sorts the paragraphs after the header into those about files and those holding a licence's text,
// then checks that the two agree with each other and with the recorded sources.
TEST(Notices, TheCopyrightFileIsMachineReadableWithEveryLicenceAndSource) {
  const std::string text = ReadFile(KORVANE_SOURCE_ROOT "/packaging/copyright");
  const auto paragraphs = Paragraphs(text);
  ASSERT_GE(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[0].count("Format") ? paragraphs[0].at("Format") : "",
            "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
  // Standalone licence paragraphs, by short name, with their text.
  std::map<std::string, std::string> licences;
  // Short names that the Files paragraphs refer to, repeats included. They are checked after the
  // loop, since a licence's text may come later in the file than its use.
  std::vector<std::string> used;
  bool everyFile = false;
  for (size_t i = 1; i < paragraphs.size(); ++i) {
    const auto& p = paragraphs[i];
    ASSERT_TRUE(p.count("License")) << "paragraph " << i << " has no License field";
    const std::string& licence = p.at("License");
    // The first line of the value is the short name, and any lines after it are the text.
    const std::string name = licence.substr(0, licence.find('\n'));
    if (p.count("Files")) {
      EXPECT_TRUE(p.count("Copyright")) << "Files: " << p.at("Files");
      everyFile = everyFile || p.at("Files") == "*";
      std::istringstream names(name);
      // "Expat and ISC" gives two names, each of which needs its own text.
      for (std::string word; names >> word;)
        if (word != "and" && word != "or") used.push_back(word);
    } else {
      EXPECT_EQ(licences.count(name), 0u) << "two paragraphs for " << name;
      EXPECT_NE(licence.find('\n'), std::string::npos) << "no text for " << name;
      licences[name] = licence;
    }
  }
  EXPECT_TRUE(everyFile) << "no paragraph for Files: *";
  for (const std::string& name : used) EXPECT_TRUE(licences.count(name)) << "no text for " << name;
  for (const Source& s : RecordedSources()) {
    SCOPED_TRACE(s.package);
    // The first word of the package, then its version: "name, version 1.2" must stand in the file
    // in just that form.
    EXPECT_NE(text.find(s.package.substr(0, s.package.find(' ')) + ", version " + s.version),
              std::string::npos);
    auto dep5 = kDep5Licences.find(s.licence);
    ASSERT_NE(dep5, kDep5Licences.end()) << "no short name known for " << s.licence;
    // Stops the test here if the paragraph is absent, as `at` below would throw.
    ASSERT_TRUE(licences.count(dep5->second.name)) << "no paragraph for " << dep5->second.name;
    EXPECT_NE(licences.at(dep5->second.name).find(dep5->second.phrase), std::string::npos)
        << dep5->second.name;
    // A licence's text alone is not enough: some Files paragraph must also name it.
    EXPECT_NE(std::find(used.begin(), used.end(), dep5->second.name), used.end())
        << dep5->second.name << " applies to no files";
  }
}

}  // namespace
}  // namespace korvane
