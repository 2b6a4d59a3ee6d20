#include "lorvex004a/generator/Placement.h"

#include <algorithm>
#include <string_view>

#include "lorvex004a/generator/PhraseKeys.h"

namespace lorvex004a::gen {

namespace {

bool LettersWithin(std::string_view set, std::string_view rest) {
  return std::all_of(set.begin(), set.end(), [&](char c) { return rest.find(c) != std::string_view::npos; });
}

}  // namespace

int ChooseEntry(const KeyGroup& group, const QueryCut& cut) {
  int covered = -1;
  int matched = -1;
  for (size_t i = 0; i < group.entries.size(); ++i) {
    const Entry& entry = group.entries[i];
    if (!EntryMatches(cut, entry.firstSet, entry.lastSet)) continue;
    if (entry.firstSet == cut.firstRest && entry.lastSet == cut.lastRest) return static_cast<int>(i);
    if (covered < 0 && LettersWithin(entry.firstSet, cut.firstRest) && LettersWithin(entry.lastSet, cut.lastRest))
      covered = static_cast<int>(i);
    if (matched < 0) matched = static_cast<int>(i);
  }
  return covered >= 0 ? covered : matched;
}

ListContents PlacePhrases(const std::vector<HeadGroups>& heads, const std::vector<Phrase>& phrases) {
  ListContents lists(heads.size());
  for (size_t h = 0; h < heads.size(); ++h) {
    lists[h].resize(heads[h].groups.size());
    for (size_t g = 0; g < heads[h].groups.size(); ++g) lists[h][g].resize(heads[h].groups[g].entries.size());
  }
  for (std::uint32_t p = 0; p < phrases.size(); ++p) {
    for (const Keying& keying : KeyingsOf(phrases[p].syllables)) {
      QueryCut cut = CutCodes(keying.firstCode, keying.lastCode);
      for (size_t h = 0; h < heads.size(); ++h) {
        if (heads[h].headCode != cut.headCode) continue;
        for (size_t g = 0; g < heads[h].groups.size(); ++g) {
          if (heads[h].groups[g].lookupKey != cut.lookupKey) continue;
          int e = ChooseEntry(heads[h].groups[g], cut);
          if (e < 0) continue;
          std::vector<std::uint32_t>& list = lists[h][g][static_cast<size_t>(e)];
          if (list.empty() || list.back() != p) list.push_back(p);
        }
      }
    }
  }
  for (auto& head : lists)
    for (auto& group : head)
      for (auto& list : group)
        std::stable_sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) {
          if (phrases[a].frequency != phrases[b].frequency) return phrases[a].frequency > phrases[b].frequency;
          return phrases[a].word < phrases[b].word;
        });
  return lists;
}

}  // namespace lorvex004a::gen
