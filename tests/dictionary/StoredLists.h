// Hand-made stored lists for the reader tests: plain records (front-coded,
// with their markers) scrambled one by one and closed by the end record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/RecordCodec.h"

namespace korvane::dictionary::test {

// Two-byte GBK characters used in the tests.
inline const std::string kDe = "\xB5\xC4";      // 的
inline const std::string kShi = "\xCA\xC7";     // 是
inline const std::string kLe = "\xC1\xCB";      // 了 (lead byte 0xC1)
inline const std::string kTrailA = "\x81\x41";  // a GBK character whose second byte is 'A'

inline std::string StoredList(const std::vector<std::string>& plainRecords,
                              std::string (*scramble)(std::string_view)) {
  std::string bytes;
  for (const std::string& plain : plainRecords) {
    bytes += scramble(plain);
    bytes += '\0';
  }
  bytes += "FFFFF";
  bytes += '\0';
  return bytes;
}

inline std::string StoredCandidateList(const std::vector<std::string>& plainRecords) {
  return StoredList(plainRecords, ScrambleCandidateRecord);
}

inline std::string StoredWordList(const std::vector<std::string>& plainRecords) {
  return StoredList(plainRecords, ScrambleWordRecord);
}

// The records of the buffer reader, one string each.
inline std::vector<std::string> Strings(const CandidateRecordBuffer& buffer) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < buffer.size(); ++i) out.emplace_back(buffer[i]);
  return out;
}

// Read by ReadCandidateList into a list of strings; the buffer reader and
// the walk through CandidateListDecoder must read the same.
inline std::vector<std::string> ReadCandidates(const std::string& bytes,
                                               const std::string& entryCode) {
  std::vector<std::string> out;
  ReadCandidateList(bytes.data(), bytes.size(), entryCode, &out);
  CandidateRecordBuffer buffer;
  buffer.push_back("kept");
  ReadCandidateList(bytes.data(), bytes.size(), entryCode, &buffer);
  std::vector<std::string> buffered = Strings(buffer);
  EXPECT_EQ(buffered.front(), "kept");
  buffered.erase(buffered.begin());
  EXPECT_EQ(buffered, out) << "buffer reader";
  CandidateListDecoder decoder(entryCode + "^");
  for (const std::string& record : WalkCandidateList(bytes.data(), bytes.size()))
    decoder.Add(record);
  EXPECT_EQ(decoder.Finish(), out) << "decoder";
  return out;
}

inline std::vector<std::string> ReadWords(const std::string& bytes, const std::string& first,
                                          const std::string& last) {
  std::vector<std::string> out;
  ReadWordList(bytes.data(), bytes.size(), first, last, &out);
  return out;
}

}  // namespace korvane::dictionary::test
