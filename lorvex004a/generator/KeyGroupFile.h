// Reader of the key-group files under data/lorvex004a/ (format described in
// data/lorvex004a/README.md).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorvex004a::gen {

struct Entry {
  std::string firstSet;
  std::string lastSet;
  std::string entryCode;
};

struct KeyGroup {
  std::string lookupKey;  // two characters
  std::vector<Entry> entries;
};

// Two entries that append one list: the list stands at the place of `first`.
struct SharedList {
  std::string first;   // EntryCode, earlier in test order
  std::string second;  // EntryCode
};

struct HeadGroups {
  std::string headCode;
  std::vector<KeyGroup> groups;  // ascending by key
  std::vector<SharedList> shares;
};

// The name of the file of a HeadCode without its ".txt": the initial spelled
// out ("sh" for 4, "zh" for 0, "ch" for 3), a letter as it is.
std::string GroupFileStem(std::string_view headCode);

// Parses one file's text. On the first rule broken it returns false and sets
// error to "NAME:LINE: message". expectedHead is the HeadCode of the export
// the file belongs to.
bool ParseKeyGroups(std::string_view text, std::string_view fileName, std::string_view expectedHead,
                    HeadGroups& out, std::string& error);

}  // namespace lorvex004a::gen
