#include "lorvex004a/generator/TableBuilder.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "dictionary/AssemblerText.h"

namespace lorvex004a::gen {

namespace {

template <typename Row>
void AppendRow(std::string& out, const Row& row) {
  out.append(reinterpret_cast<const char*>(&row), sizeof row);
}

// The phrases of the list that entry `index` of `group` appends, shares merged.
std::vector<std::uint32_t> ListOf(const HeadGroups& head, std::size_t g, std::size_t index,
                                  const std::vector<std::vector<std::uint32_t>>& groupContents,
                                  const std::vector<Phrase>& phrases,
                                  std::map<std::string, std::size_t>& sharedWith) {
  const KeyGroup& group = head.groups[g];
  std::vector<std::uint32_t> list = groupContents[index];
  for (const SharedList& share : head.shares) {
    if (share.first != group.entries[index].entryCode) continue;
    for (std::size_t other = 0; other < group.entries.size(); ++other) {
      if (group.entries[other].entryCode != share.second) continue;
      sharedWith[share.second] = index;
      for (std::uint32_t p : groupContents[other])
        if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
    }
  }
  std::stable_sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (phrases[a].frequency != phrases[b].frequency)
      return phrases[a].frequency > phrases[b].frequency;
    return phrases[a].word < phrases[b].word;
  });
  return list;
}

}  // namespace

BuiltTables BuildTables(const std::vector<HeadGroups>& heads, const ListContents& contents,
                        const std::vector<Phrase>& phrases, const ListEncoder& encode) {
  BuiltTables out;
  std::uint32_t groupCount = 0, entryCount = 0;
  for (std::size_t h = 0; h < heads.size(); ++h) {
    const HeadGroups& head = heads[h];
    HeadStats stats;
    AppendRow(out.heads, HeadRow{head.headCode.empty() ? '\0' : head.headCode[0],
                                 {0, 0, 0},
                                 groupCount,
                                 static_cast<std::uint32_t>(head.groups.size())});
    for (std::size_t g = 0; g < head.groups.size(); ++g) {
      const KeyGroup& group = head.groups[g];
      while (out.lists.size() % 4 != 0) out.lists.push_back('\0');
      GroupRow groupRow{{group.lookupKey[0], group.lookupKey[1]},
                        0,
                        entryCount,
                        static_cast<std::uint32_t>(group.entries.size())};
      AppendRow(out.groups, groupRow);
      std::map<std::string, std::size_t> sharedWith;  // second EntryCode -> index of the first
      std::vector<std::uint32_t> listOffsets(group.entries.size());
      for (std::size_t e = 0; e < group.entries.size(); ++e) {
        const Entry& entry = group.entries[e];
        ++stats.entries;
        if (entry.lastSet.empty()) ++stats.emptyLastSet;
        if (auto shared = sharedWith.find(entry.entryCode); shared != sharedWith.end()) {
          listOffsets[e] = listOffsets[shared->second];
          if (!contents[h][g][shared->second].empty() || !contents[h][g][e].empty())
            ++stats.entriesWithPhrases;
        } else {
          std::vector<std::uint32_t> list = ListOf(head, g, e, contents[h][g], phrases, sharedWith);
          std::vector<const Phrase*> listPhrases;
          for (std::uint32_t p : list) listPhrases.push_back(&phrases[p]);
          listOffsets[e] = static_cast<std::uint32_t>(out.lists.size());
          out.lists += encode(listPhrases);
          ++stats.lists;
          stats.records += list.size();
          if (list.empty())
            ++stats.listsWithoutPhrases;
          else
            ++stats.entriesWithPhrases;
        }
        EntryRow row{static_cast<std::uint32_t>(out.codes.size()),
                     static_cast<std::uint8_t>(entry.entryCode.size()),
                     static_cast<std::uint8_t>(entry.firstSet.size()),
                     static_cast<std::uint8_t>(entry.lastSet.size()),
                     0,
                     listOffsets[e]};
        AppendRow(out.entries, row);
        out.codes += entry.entryCode;
        out.codes.push_back('\0');
        ++entryCount;
      }
      ++groupCount;
      ++stats.groups;
    }
    out.stats.push_back(stats);
  }
  while (out.lists.size() % 4 != 0) out.lists.push_back('\0');
  AppendRow(out.sizes,
            TableSizes{groupCount, entryCount, static_cast<std::uint32_t>(out.codes.size()),
                       static_cast<std::uint32_t>(out.lists.size())});
  return out;
}

bool WriteTables(const BuiltTables& tables, const std::string& dir, std::string& error,
                 const std::string& prefix) {
  const std::pair<const char*, const std::string*> parts[] = {
      {"heads", &tables.heads}, {"groups", &tables.groups}, {"entries", &tables.entries},
      {"codes", &tables.codes}, {"lists", &tables.lists},   {"sizes", &tables.sizes}};
  std::string assembly =
      "# Generated by the dictionary table builder; do not edit.\n"
      "\t.section .rodata." +
      prefix + ",\"a\"\n";
  for (const auto& [name, bytes] : parts) {
    std::string path = dir + "/" + prefix + "_" + name + ".bin";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    if (!file) {
      error = "cannot write " + path;
      return false;
    }
    std::string symbol = prefix + "_" + name;
    // <symbol>_end marks where the table ends: the lookup bounds every
    // offset it reads from the data by these addresses, which the link gives.
    assembly += "\t.balign 8\n\t.globl " + symbol + "\n\t.hidden " + symbol + "\n\t.type " +
                symbol + ", @object\n" + symbol + ":\n\t.incbin " +
                korvane::dictionary::AssemblerString(path) + "\n\t.size " + symbol + ", . - " +
                symbol + "\n\t.globl " + symbol + "_end\n\t.hidden " + symbol + "_end\n" + symbol +
                "_end:\n";
  }
  assembly += "\t.section .note.GNU-stack,\"\",@progbits\n";
  std::string path = dir + "/" + prefix + "_data.S";
  std::ofstream file(path, std::ios::trunc);
  file << assembly;
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace lorvex004a::gen
