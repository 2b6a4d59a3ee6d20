/*
 * Turns tab-separated text into entries sorted by key, finds one by binary search and lays its
 * values over the caller's arrays. Each line is split, checked field by field and either kept
 * whole or reported and dropped, so one bad line does not cost the others. Sorting and the removal
 * of repeated keys come last, and the search relies on both. The built-in table goes the same way,
 * once, from text linked into the program.
 */
#include "shapecode/PhraseHints.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

// The text of data/phrase_hints.tsv, linked in by PhraseHintData.S.
extern "C" const char korvane_phrase_hints_begin[];
// Marks the place just past the last byte: the text's length is the distance between the two
// symbols, not the position of a terminator.
extern "C" const char korvane_phrase_hints_end[];

namespace korvane::shapecode {
namespace {

// Keeps empty parts, so "a\t\tb" gives three and an empty text gives one. The parts are views into
// `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool IsKey(std::string_view key) {
  if (key.size() < 2 || key.size() > 11) return false;
  return std::all_of(key.begin(), key.end(),
                     [](char c) { return (c >= '1' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Reads "19=+2 6=+3"; an empty string has no picks. False on anything else.
bool ParsePicks(std::string_view field, std::vector<std::pair<int, std::string>>& picks,
                std::string& why) {
  // Needed because Split would return one empty pick here, which the test for '=' rejects. For the
  // same reason two blanks in a row make the field fail.
  if (field.empty()) return true;
  for (std::string_view pick : Split(field, ' ')) {
    size_t eq = pick.find('=');
    int slot = -1;
    if (eq == std::string_view::npos || eq == 0 || eq + 1 == pick.size()) {
      why = "pick keystroke \"" + std::string(pick) + "\" is not slot=keys";
      return false;
    }
    // The number must reach right up to the '=': "1x=+2" stops at the x and is refused. On a
    // failed conversion slot keeps its -1.
    auto [end, ec] = std::from_chars(pick.data(), pick.data() + eq, slot);
    if (ec != std::errc() || end != pick.data() + eq || slot < 0 ||
        slot >= static_cast<int>(kPickSlotCount)) {
      why = "pick slot \"" + std::string(pick.substr(0, eq)) + "\" is not a number from 0 to 47";
      return false;
    }
    for (const auto& [other, keys] : picks)
      if (other == slot) {
        why = "pick slot " + std::to_string(slot) + " is set twice";
        return false;
      }
    // Picks read before a later one fails stay in `picks`; Parse then drops the whole entry.
    picks.emplace_back(slot, std::string(pick.substr(eq + 1)));
  }
  return true;
}

}  // namespace

PhraseHintTable PhraseHintTable::Parse(std::string_view text,
                                       const std::function<void(const std::string&)>& report) {
  PhraseHintTable table;
  size_t number = 0;
  for (std::string_view line : Split(text, '\n')) {
    // Blank and comment lines count too, so a reported number matches the line's place in the
    // text.
    ++number;
    // With "\r\n" line ends the '\r' would otherwise become part of the last pick's keystrokes,
    // and a blank line would not look empty.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& why) {
      report("line " + std::to_string(number) + ": " + why + "; skipped");
    };
    std::vector<std::string_view> fields = Split(line, '\t');
    // Key, state, six texts and picks: a line without picks still needs the tab before that empty
    // field.
    if (fields.size() != 9) {
      fail(std::to_string(fields.size()) + " fields instead of 9");
      continue;
    }
    PhraseHintEntry entry;
    entry.key = fields[0];
    if (!IsKey(entry.key)) {
      fail("\"" + entry.key + "\" is not a key of 2 to 11 digits 1-9 and letters a-z");
      continue;
    }
    if (fields[1] == "full")
      entry.values = HintValues::full;
    else if (fields[1] == "partial")
      entry.values = HintValues::partial;
    else if (fields[1] == "none")
      entry.values = HintValues::none;
    else {
      fail("state \"" + std::string(fields[1]) + "\" is not full, partial or none");
      continue;
    }
    for (size_t n = 0; n < 6; ++n) entry.texts[n] = fields[2 + n];
    std::string why;
    if (!ParsePicks(fields[8], entry.picks, why)) {
      fail(why);
      continue;
    }
    bool empty = entry.picks.empty() && std::all_of(entry.texts.begin(), entry.texts.end(),
                                                    [](const std::string& t) { return t.empty(); });
    if (entry.values == HintValues::none && !empty) {
      fail("values for \"" + entry.key + "\", whose state says it has none");
      continue;
    }
    table.entries_.push_back(std::move(entry));
  }
  // The sort must be stable: entries with equal keys stay in the order of their lines, so the one
  // kept below is the one that stood first.
  std::stable_sort(
      table.entries_.begin(), table.entries_.end(),
      [](const PhraseHintEntry& a, const PhraseHintEntry& b) { return a.key < b.key; });
  // Keep the first of entries that share a key.
  auto repeated = std::adjacent_find(
      table.entries_.begin(), table.entries_.end(),
      [](const PhraseHintEntry& a, const PhraseHintEntry& b) { return a.key == b.key; });
  // The search resumes at the entry just kept, since a third one may now be its neighbour: a, a,
  // a, b becomes a, a, b and then a, b, with two reports. Erasing behind `repeated` leaves that
  // iterator valid.
  while (repeated != table.entries_.end()) {
    report("key \"" + repeated->key + "\" stands twice; its later entry is skipped");
    table.entries_.erase(repeated + 1);
    repeated = std::adjacent_find(
        repeated, table.entries_.end(),
        [](const PhraseHintEntry& a, const PhraseHintEntry& b) { return a.key == b.key; });
  }
  return table;
}

// lower_bound gives the first key not less than the code, which may be a longer one: "1a" can land
// on "1a1a", so equality is tested as well. The pointer leads into the table and lasts no longer
// than it.
const PhraseHintEntry* PhraseHintTable::Find(std::string_view code) const {
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), code,
                       [](const PhraseHintEntry& e, std::string_view c) { return e.key < c; });
  return it != entries_.end() && it->key == code ? &*it : nullptr;
}

std::string_view BuiltInPhraseHintText() {
  return {korvane_phrase_hints_begin,
          static_cast<size_t>(korvane_phrase_hints_end - korvane_phrase_hints_begin)};
}

const PhraseHintTable& BuiltInPhraseHints() {
  static const PhraseHintTable table =
      PhraseHintTable::Parse(BuiltInPhraseHintText(), [](const std::string& message) {
        std::fprintf(stderr, "phrase hints: %s\n", message.c_str());
      });
  return table;
}

void ResetPickSlots(PickSlots& slots) {
  for (size_t i = 0; i < kPadPickSlots; ++i) slots[i] = "+1";
}

bool ApplyPhraseHints(const PhraseHintTable& table, std::string_view code, HintTexts& texts,
                      PickSlots& slots) {
  const PhraseHintEntry* entry = table.Find(code);
  if (!entry) return false;
  // An empty text means "not given" and cannot clear a cell, even in an entry marked full; the
  // entry's state is not consulted.
  for (size_t n = 0; n < texts.size(); ++n)
    if (!entry->texts[n].empty()) texts[n] = entry->texts[n];
  for (const auto& [slot, keys] : entry->picks) slots[static_cast<size_t>(slot)] = keys;
  return true;
}

bool ApplyBuiltInPhraseHints(const std::string& code, HintTexts& texts, PickSlots& slots) {
  return ApplyPhraseHints(BuiltInPhraseHints(), code, texts, slots);
}

bool LookupPhraseHints(const PhraseHintTable& table, std::string_view code, HintTexts& texts,
                       PickSlots& slots) {
  // The reset comes first, so a code without an entry still leaves empty texts and "+1" picks.
  // Slots 36 to 47 keep what the caller passed in.
  texts.fill("");
  ResetPickSlots(slots);
  return ApplyPhraseHints(table, code, texts, slots);
}

}  // namespace korvane::shapecode
