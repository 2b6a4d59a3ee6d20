// The syllable composer: an initial code followed by the letters of the
// finals row that the stroke crossed becomes one spelled-out pinyin syllable.
// The last letter names the final group; the group derives candidate finals
// from the letters in its order of preference and keeps the first one that
// its syllable table accepts. Without an accepted final the syllable falls
// back to the initial and the last letter, or the initial alone.
#include "quenda3/stroke/SyllableComposer.h"

#include <array>
#include <string_view>

#include "common/ByteString.h"
#include "quenda3/stroke/CodeAlphabets.h"
#include "quenda3/stroke/SyllableTables.h"

namespace korvane::pinyin {

namespace {

constexpr int kNoSlot = -1;
constexpr int kMaxSlots = 8;

// Sets slot to value when the scanned letter is one of letters and, for a
// conditional rule, slot whileSlot holds exactly whileText. A stop rule ends
// the scan as soon as it has fired.
struct SlotRule {
  std::string_view letters;
  int whileSlot;
  std::string_view whileText;
  int slot;
  std::string_view value;
  bool stop;
};

struct FinalGroup {
  std::string_view lastLetters;  // the last letters that select the group
  int slotCount;
  const SlotRule* rules;
  size_t ruleCount;
  void (*check)(CString&);
};

// Group o: preference iao, uo, ao.
constexpr SlotRule kGroupO[] = {
    {"uv", kNoSlot, "", 1, "uo#", false},
    {"a", kNoSlot, "", 2, "ao#", false},
    {"i", kNoSlot, "", 0, "i", false},
    {"a", 0, "i", 0, "iao#", true},
};

// Group ou and iu.
constexpr SlotRule kGroupOu[] = {
    {"o", kNoSlot, "", 0, "ou#", false},
    {"i", kNoSlot, "", 1, "iu#", false},
};

// Group n: un (v then e), uan (v then a), uan (u then a), ian, un, an, en, in.
constexpr SlotRule kGroupN[] = {
    {"uV", kNoSlot, "", 4, "un#", false}, {"a", kNoSlot, "", 5, "an#", false},
    {"e", kNoSlot, "", 6, "en#", false},  {"i", kNoSlot, "", 7, "in#", false},
    {"v", kNoSlot, "", 0, "v", false},    {"e", 0, "v", 0, "un#", true},
    {"v", kNoSlot, "", 1, "v", false},    {"a", 1, "v", 1, "uan#", true},
    {"u", kNoSlot, "", 2, "u", false},    {"a", 2, "u", 2, "uan#", true},
    {"i", kNoSlot, "", 3, "i", false},    {"a", 3, "i", 3, "ian#", true},
};

// Group ng: uang, iong, iang, ong, eng, ang, ing.
constexpr SlotRule kGroupNg[] = {
    {"o", kNoSlot, "", 3, "ong#", false}, {"e", kNoSlot, "", 4, "eng#", false},
    {"a", kNoSlot, "", 5, "ang#", false}, {"i", kNoSlot, "", 6, "ing#", false},
    {"uv", kNoSlot, "", 0, "u", false},   {"a", 0, "u", 0, "uang#", true},
    {"i", kNoSlot, "", 1, "i", false},    {"o", 1, "i", 1, "iong#", true},
    {"i", kNoSlot, "", 2, "i", false},    {"a", 2, "i", 2, "iang#", true},
};

// Group i: uai, ai, ui, ei.
constexpr SlotRule kGroupI[] = {
    {"a", kNoSlot, "", 1, "ai#", false}, {"uvV", kNoSlot, "", 2, "ui#", false},
    {"e", kNoSlot, "", 3, "ei#", false}, {"uv", kNoSlot, "", 0, "u", false},
    {"a", 0, "u", 0, "uai#", true},
};

// Groups e and a: the first u-like letter or i decides.
constexpr SlotRule kGroupE[] = {
    {"uVv", kNoSlot, "", 0, "ue#", true},
    {"i", kNoSlot, "", 1, "ie#", true},
};
constexpr SlotRule kGroupA[] = {
    {"uVv", kNoSlot, "", 0, "ua#", true},
    {"i", kNoSlot, "", 1, "ia#", true},
};

template <size_t N>
constexpr FinalGroup Group(std::string_view last, int slots, const SlotRule (&rules)[N],
                           void (*check)(CString&)) {
  return {last, slots, rules, N, check};
}

constexpr FinalGroup kGroups[] = {
    Group("o", 3, kGroupO, &CheckSyllableO),  Group("uVv", 2, kGroupOu, &CheckSyllableOu),
    Group("Nn", 8, kGroupN, &CheckSyllableN), Group("G", 7, kGroupNg, &CheckSyllableNg),
    Group("i", 4, kGroupI, &CheckSyllableAi), Group("e", 2, kGroupE, &CheckSyllableE),
    Group("a", 2, kGroupA, &CheckSyllableA),
};

const FinalGroup* GroupOf(char last) {
  for (const FinalGroup& g : kGroups) {
    if (g.lastLetters.find(last) != std::string_view::npos) return &g;
  }
  return nullptr;
}

// Runs the group's rules over the letters after the initial.
void FillSlots(const FinalGroup& group, std::string_view letters,
               std::array<std::string_view, kMaxSlots>& slots) {
  for (char c : letters) {
    for (size_t r = 0; r < group.ruleCount; ++r) {
      const SlotRule& rule = group.rules[r];
      if (rule.letters.find(c) == std::string_view::npos) continue;
      const bool conditional = rule.whileSlot != kNoSlot;
      if (conditional && slots[static_cast<size_t>(rule.whileSlot)] != rule.whileText) continue;
      slots[static_cast<size_t>(rule.slot)] = rule.value;
      if (rule.stop) return;
    }
  }
}

}  // namespace

void ComposeSyllables(CString& syllable) {
  if (syllable.empty()) return;
  const std::string_view letters = std::string_view(syllable).substr(1);
  CString initial(1, syllable[0]);
  SpellKeyCodeAllLowered(initial);

  CString chosen;
  bool accepted = false;
  const FinalGroup* group = letters.empty() ? nullptr : GroupOf(letters.back());
  if (group != nullptr) {
    std::array<std::string_view, kMaxSlots> slots{};
    FillSlots(*group, letters, slots);
    for (int s = 0; s < group->slotCount && !accepted; ++s) {
      std::string_view candidate = slots[static_cast<size_t>(s)];
      if (candidate.empty() || candidate.back() != '#') continue;  // empty or a marker
      candidate.remove_suffix(1);
      CString trial = initial + CString(candidate);
      group->check(trial);
      if (!trial.empty()) {
        chosen = candidate;
        accepted = true;
      }
    }
  }

  if (!accepted) {
    // Fallback: the last letter is kept when the initial with any one letter
    // of the syllable and the last letter, or with the last letter alone,
    // makes a known spelling.
    CString last;
    if (!letters.empty()) {
      last.assign(1, letters.back());
      SpellKeyCodeAllLowered(last);
    }
    for (char c : letters) {
      CString middle(1, c);
      SpellKeyCodeAllLowered(middle);
      CString trial = initial + middle + last;
      CheckSyllableOther(trial);
      if (!trial.empty()) {
        accepted = true;
        break;
      }
    }
    if (!accepted) {
      CString trial = initial + last;
      CheckSyllableOther(trial);
      accepted = !trial.empty();
    }
    if (accepted) chosen = last;
  }

  syllable = initial + chosen;

  // u-umlaut after any letter but n and l is u, and r in the syllable er.
  const bool hasV = FindOneOf(syllable, "vV") >= 0;
  const bool hasNL = FindOneOf(syllable, "nl") >= 0;
  const bool hasE = FindOneOf(syllable, "eE") >= 0;
  if (hasV && !hasNL) {
    const char* to = hasE ? "r" : "u";
    Replace(syllable, "v", to);
    Replace(syllable, "V", to);
  }
  // No "wuo" comes out: the o group has no uo after w and the fallback keeps
  // only the last letter, so "wo" needs no rewrite.
}

}  // namespace korvane::pinyin
