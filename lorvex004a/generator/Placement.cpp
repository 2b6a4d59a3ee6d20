/*
 * Sorts phrases into candidate lists by index. Each keying of a phrase is cut into a head code, a
 * lookup key and two rests; the first two select the export and the group, and ChooseEntry picks
 * one entry there by the rests and the asked letters. The lists mirror the shape of heads and are
 * sorted only after the last phrase is placed. They hold positions in phrases, so that vector must
 * keep its order for as long as they are used.
 */
#include "lorvex004a/generator/Placement.h"

#include <algorithm>
#include <string_view>

#include "lorvex004a/generator/PhraseKeys.h"

namespace lorvex004a::gen {

namespace {

// Serves the statistics alone: it separates phrases that no entry matches from those whose
// matching entries cannot take them.
bool AnyEntryMatches(const KeyGroup& group, const QueryCut& cut) {
  return std::any_of(group.entries.begin(), group.entries.end(), [&](const Entry& entry) {
    return EntryMatches(cut, entry.firstSet, entry.lastSet);
  });
}

// The phrase's syllables as its records carry them, joined by '-'.
std::string RecordSyllables(const Phrase& phrase) {
  std::string text;
  for (const std::string& s : phrase.syllables) text += (text.empty() ? "" : "-") + s;
  return text;
}

}  // namespace

int ChooseEntry(const KeyGroup& group, const QueryCut& cut, std::string_view asked) {
  // Among the entries that hold only letters of the rests, the best is the
  // one with the phrase's own FirstSet, then the one with its own LastSet.
  int best = -1, bestScore = -1, matched = -1;
  for (size_t i = 0; i < group.entries.size(); ++i) {
    const Entry& entry = group.entries[i];
    if (!EntryMatches(cut, entry.firstSet, entry.lastSet)) continue;
    if (!LettersWithin(entry.firstSet, asked) || !LettersWithin(entry.lastSet, asked)) continue;
    // The first usable entry is the fallback when each usable one has a letter outside the rests.
    if (matched < 0) matched = static_cast<int>(i);
    if (!LettersWithin(entry.firstSet, cut.firstRest) ||
        !LettersWithin(entry.lastSet, cut.lastRest))
      continue;
    // An own FirstSet counts 2 and an own LastSet 1, so the first outweighs the second; 3 cannot
    // be beaten and ends the search.
    int score = 2 * (entry.firstSet == cut.firstRest) + (entry.lastSet == cut.lastRest);
    if (score == 3) return static_cast<int>(i);
    // A strict comparison keeps the earlier entry on a tie, and the start value of -1 lets an
    // entry with score 0 be taken.
    if (score > bestScore) best = static_cast<int>(i), bestScore = score;
  }
  return best >= 0 ? best : matched;
}

ListContents PlacePhrases(const std::vector<HeadGroups>& heads, const std::vector<Phrase>& phrases,
                          std::vector<PlacementStats>* stats) {
  if (stats) stats->assign(heads.size(), PlacementStats{});
  ListContents lists(heads.size());
  for (size_t h = 0; h < heads.size(); ++h) {
    lists[h].resize(heads[h].groups.size());
    for (size_t g = 0; g < heads[h].groups.size(); ++g)
      lists[h][g].resize(heads[h].groups[g].entries.size());
  }
  for (std::uint32_t p = 0; p < phrases.size(); ++p) {
    const std::string recordSyllables = RecordSyllables(phrases[p]);
    bool fullKeying = true;  // KeyingsOf gives the full keying first
    for (const Keying& keying : KeyingsOf(phrases[p].syllables)) {
      QueryCut cut = CutCodes(keying.firstCode, keying.lastCode);
      const std::string asked = AskedLetters(phrases[p].syllables, keying);
      // When this is false, placed stays -1 and nothing is listed, but matched is still set, so a
      // fully keyed phrase can count as refused.
      const bool phraseAcceptable = RecordAcceptable(asked, recordSyllables, "", "");
      for (size_t h = 0; h < heads.size(); ++h) {
        if (heads[h].headCode != cut.headCode) continue;
        int placed = -1;
        bool matched = false;
        for (size_t g = 0; g < heads[h].groups.size(); ++g) {
          const KeyGroup& group = heads[h].groups[g];
          if (group.lookupKey != cut.lookupKey) continue;
          matched = AnyEntryMatches(group, cut);
          if (phraseAcceptable) placed = ChooseEntry(group, cut, asked);
          if (placed < 0) break;
          std::vector<std::uint32_t>& list = lists[h][g][static_cast<size_t>(placed)];
          // Two keyings of one phrase can reach the same list. Phrases are handled in index order,
          // so a look at the last element is enough to prevent a repeat.
          if (list.empty() || list.back() != p) list.push_back(p);
          if (stats && fullKeying) {
            const Entry& entry = group.entries[static_cast<size_t>(placed)];
            bool spelled = entry.firstSet == cut.firstRest && entry.lastSet == cut.lastRest;
            ++(spelled ? (*stats)[h].spelled : (*stats)[h].elsewhere);
          }
          break;
        }
        // Counting the full keying alone enters a phrase once per export, and exactly one of the
        // four outcome counters rises with phrases.
        if (stats && fullKeying) {
          ++(*stats)[h].phrases;
          if (placed < 0) ++(matched ? (*stats)[h].refused : (*stats)[h].unplaced);
        }
      }
      fullKeying = false;
    }
  }
  // Sorting has to wait until here, because the repeat test above needs lists in index order.
  // Equal frequencies are ordered by the bytes of the word, and equal words keep their input
  // order.
  for (auto& head : lists)
    for (auto& group : head)
      for (auto& list : group)
        std::stable_sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) {
          if (phrases[a].frequency != phrases[b].frequency)
            return phrases[a].frequency > phrases[b].frequency;
          return phrases[a].word < phrases[b].word;
        });
  return lists;
}

}  // namespace lorvex004a::gen
