/*
 * Cuts each keying of each phrase into a head code, a lookup key and the two rests, and gathers
 * phrase indexes per export in nested sorted maps. A second pass flattens those maps into two
 * parallel structures, so that the same export, group and entry indexes lead to an entry in heads
 * and to its word list in contents.
 */
#include "lorvexcn/generator/Filing.h"

#include <algorithm>
#include <map>
#include <string>

#include "lorvex004a/KeyTest.h"

namespace lorvexcn::gen {

namespace {

struct EntryContents {
  lorvex004a::gen::Entry entry;
  std::vector<std::uint32_t> phrases;
};

// LookupKey -> EntryCode -> entry, both in ascending byte order.
using HeadMap = std::map<std::string, std::map<std::string, EntryContents>>;

}  // namespace

FiledWords FileWords(std::span<const korvane::dictionary::ExportInfo> exports,
                     const std::vector<Phrase>& phrases, const KeyingRule& keyings) {
  std::vector<HeadMap> maps(exports.size());
  FiledWords out;
  out.stats.resize(exports.size());
  for (std::uint32_t p = 0; p < phrases.size(); ++p) {
    bool firstKeying = true;
    for (const Keying& keying : keyings(phrases[p])) {
      const lorvex004a::QueryCut cut = lorvex004a::CutCodes(keying.firstCode, keying.lastCode);
      for (std::size_t h = 0; h < exports.size(); ++h) {
        if (cut.headCode != exports[h].head) continue;
        const std::string code =
            lorvex004a::MakeEntryCode(cut.lookupKey, cut.firstRest, cut.lastRest);
        EntryContents& slot = maps[h][cut.lookupKey][code];
        slot.entry = {cut.firstRest, cut.lastRest, code};
        // Two keyings of one phrase can end in the same entry; the phrase is then listed and
        // counted there once.
        if (std::find(slot.phrases.begin(), slot.phrases.end(), p) != slot.phrases.end()) continue;
        slot.phrases.push_back(p);
        ++(firstKeying ? out.stats[h].words : out.stats[h].shortened);
      }
      firstKeying = false;
    }
  }

  // Equal frequencies fall back to the byte order of the word, and the stable sort leaves equal
  // words in phrase order, so the same input gives the same lists.
  auto moreFrequent = [&](std::uint32_t a, std::uint32_t b) {
    if (phrases[a].frequency != phrases[b].frequency)
      return phrases[a].frequency > phrases[b].frequency;
    return phrases[a].word < phrases[b].word;
  };
  out.heads.resize(exports.size());
  out.contents.resize(exports.size());
  for (std::size_t h = 0; h < exports.size(); ++h) {
    out.heads[h].headCode = exports[h].head;
    for (auto& [key, entries] : maps[h]) {
      lorvex004a::gen::KeyGroup group{key, {}};
      std::vector<std::vector<std::uint32_t>> lists;
      for (auto& [code, contents] : entries) {
        group.entries.push_back(std::move(contents.entry));
        std::stable_sort(contents.phrases.begin(), contents.phrases.end(), moreFrequent);
        lists.push_back(std::move(contents.phrases));
      }
      // The group and its lists are appended together, also when an export has few keys; skipping
      // one of the two would shift every later list to the wrong group.
      out.heads[h].groups.push_back(std::move(group));
      out.contents[h].push_back(std::move(lists));
    }
  }
  return out;
}

}  // namespace lorvexcn::gen
