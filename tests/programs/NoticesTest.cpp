// Every input of the dictionary data that data/sources.tsv records has its
// notice: a block in THIRD-PARTY-NOTICES with its package, version and
// licence and the licence's text, and a line in the package's copyright file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace korvane {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Source {
  std::string package, version, licence;
};

std::vector<Source> RecordedSources() {
  std::vector<Source> sources;
  std::istringstream table(ReadFile(KORVANE_SOURCE_ROOT "/data/sources.tsv"));
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream row(line);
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

TEST(Notices, EveryRecordedSourceHasItsBlockWithTheLicenceText) {
  const std::string notices = ReadFile(KORVANE_SOURCE_ROOT "/THIRD-PARTY-NOTICES");
  const std::vector<Source> sources = RecordedSources();
  ASSERT_GE(sources.size(), 7u);
  const std::string bar(76, '=');
  for (const Source& s : sources) {
    SCOPED_TRACE(s.package);
    const std::string head =
        "Source: " + s.package + "\nVersion: " + s.version + "\nLicence: " + s.licence + "\n";
    const size_t at = notices.find(head);
    ASSERT_NE(at, std::string::npos) << "no block with\n" << head;
    // The block runs from the bar above its heading to the bar above the next.
    const size_t start = notices.rfind(bar, at);
    ASSERT_NE(start, std::string::npos);
    const size_t headEnd = notices.find(bar, at);
    ASSERT_NE(headEnd, std::string::npos);
    const size_t next = notices.find(bar, headEnd + bar.size());
    const std::string block =
        notices.substr(start, next == std::string::npos ? next : next - start);
    auto text = kLicenceTexts.find(s.licence);
    ASSERT_NE(text, kLicenceTexts.end()) << "no licence text known for " << s.licence;
    EXPECT_NE(block.find(text->second), std::string::npos) << "the " << s.licence << " text";
  }
}

TEST(Notices, TheCopyrightFileNamesEverySourceAndPointsToTheNotices) {
  const std::string copyright = ReadFile(KORVANE_SOURCE_ROOT "/packaging/copyright");
  for (const Source& s : RecordedSources()) {
    const std::string name = s.package.substr(0, s.package.find(' '));
    EXPECT_NE(copyright.find(name), std::string::npos) << name;
  }
  EXPECT_NE(copyright.find("/usr/share/doc/korvane/THIRD-PARTY-NOTICES"), std::string::npos);
  EXPECT_NE(copyright.find("Permission is hereby granted"), std::string::npos);
}

}  // namespace
}  // namespace korvane
