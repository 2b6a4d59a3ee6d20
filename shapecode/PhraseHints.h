// The phrase hints of the shape-code pad: for the code of a composition
// (its stroke tokens joined, "1a1ahv5"), the texts the pad shows on the six
// cells of its candidate pad and the pick keystrokes that strokes on that
// pad type into the input method ("+2" for its second candidate,
// "{pgdn}+1" for the first candidate of its next page).
//
// The table is constant data built into the program from
// data/phrase_hints.tsv. Strings are UTF-8; a code finds an entry only when
// it equals the entry's key exactly.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::shapecode {

// The candidate pad's strokes: slots 0 to 35 are the strokes that end on a
// cell (six per end cell), 36 to 47 those that leave the pad.
inline constexpr size_t kPickSlotCount = 48;
inline constexpr size_t kPadPickSlots = 36;
using HintTexts = std::array<std::string, 6>;
using PickSlots = std::array<std::string, kPickSlotCount>;

// How much of an entry's values the table holds.
enum class HintValues {
  full,     // every text and pick keystroke of the entry
  partial,  // some of them; the entry has others that are not known
  none,     // the key only: no texts, no pick keystrokes known
};

struct PhraseHintEntry {
  std::string key;
  HintValues values = HintValues::none;
  HintTexts texts;                                 // cells 1 to 6; "" where none
  std::vector<std::pair<int, std::string>> picks;  // (slot 0-47, keystrokes)
};

class PhraseHintTable {
 public:
  // Reads the table's text (lines of key, state, six texts and the pick
  // keystrokes as "slot=keys" separated by blanks, all tab-separated; "#"
  // starts a comment line). A line that cannot be read, or a key that
  // stands a second time, is reported through `report` and skipped.
  static PhraseHintTable Parse(std::string_view text,
                               const std::function<void(const std::string&)>& report);

  // The entry whose key equals the code; nullptr when none does.
  const PhraseHintEntry* Find(std::string_view code) const;
  // Every entry, ordered by key.
  const std::vector<PhraseHintEntry>& Entries() const { return entries_; }

 private:
  std::vector<PhraseHintEntry> entries_;
};

// The text of the table built into the program (data/phrase_hints.tsv).
std::string_view BuiltInPhraseHintText();

// The table built into the program, read on first use (problems are
// reported on stderr).
const PhraseHintTable& BuiltInPhraseHints();

// ApplyPhraseHints over the built-in table: the shape-code pad's hook.
bool ApplyBuiltInPhraseHints(const std::string& code, HintTexts& texts, PickSlots& slots);

// Sets the pick keystrokes of the strokes inside the pad (slots 0 to 35)
// to "+1", the input method's first candidate; slots 36 to 47 stay.
void ResetPickSlots(PickSlots& slots);

// Writes the texts and pick keystrokes of the code's entry over `texts` and
// `slots`, leaving every field the entry does not name as it is. True when
// an entry answered.
bool ApplyPhraseHints(const PhraseHintTable& table, std::string_view code, HintTexts& texts,
                      PickSlots& slots);

// The whole lookup: empties the six texts, resets the pad's pick slots and
// applies the code's entry. True when an entry answered.
bool LookupPhraseHints(const PhraseHintTable& table, std::string_view code, HintTexts& texts,
                       PickSlots& slots);

}  // namespace korvane::shapecode
