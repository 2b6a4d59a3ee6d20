// The shape-code pad's phrase hints: the lookup over the built-in table (its
// answers, misses and the pick slots it leaves alone), the table reader's
// handling of malformed lines, the key list's invariants and the grammar and
// vocabulary of every value the table holds.
#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <set>

#include "shapecode/PhraseHints.h"
#include "shapecode/StrokeTokens.h"

namespace korvane::shapecode {
namespace {

// Tests the phrase hint lookup and the table behind it. Lookups go through the one built-in table
// and work on texts and slots filled with marker values, so that what a lookup clears, sets or
// leaves alone can be told apart. The reader tests parse text with a callback that collects the
// reports. The remaining tests walk over the built-in entries: keys are split into stroke tokens
// and counted, and texts and pick slots are held to fixed rules.
const PhraseHintTable& Table() { return BuiltInPhraseHints(); }

// Pick slots as the pad leaves them after a change of its edit pad, so a
// lookup that touches slots 36 to 47 shows.
PickSlots PadSlots() {
  PickSlots slots;
  for (size_t i = 0; i < slots.size(); ++i) slots[i] = "pad" + std::to_string(i);
  return slots;
}

struct Lookup {
  bool found;
  HintTexts texts;
  PickSlots slots;
};

// Slots come in by value and go out in the result, so a test can feed one lookup's slots to the
// next. The texts start as old1 to old6, which an answer and a miss must both replace.
Lookup Look(std::string_view code, PickSlots slots = PadSlots()) {
  HintTexts texts{"old1", "old2", "old3", "old4", "old5", "old6"};
  bool found = LookupPhraseHints(Table(), code, texts, slots);
  return {found, texts, slots};
}

// The pad's slots 0 to 35 are "+1" but for the given ones; 36 to 47 are
// the given ones or else what the pad held.
void ExpectSlots(const PickSlots& slots, const std::map<size_t, std::string>& set) {
  for (size_t i = 0; i < slots.size(); ++i) {
    std::string expected = i < kPadPickSlots ? "+1" : "pad" + std::to_string(i);
    if (auto it = set.find(i); it != set.end()) expected = it->second;
    EXPECT_EQ(slots[i], expected) << "slot " << i;
  }
}

struct Answer {
  const char* code;
  HintTexts texts;
  std::map<size_t, std::string> slots;
};

TEST(PhraseHintLookup, EntriesWriteTheirTextsAndSlotsOverAFreshPad) {
  // An empty string here means the old text was cleared. 3i is the case that reaches past the pad:
  // it sets slots 36 to 38 and 42 to 44, while 39 to 41 and 45 to 47 must still read pad39 and so
  // on.
  const Answer cases[] = {
      {"1a",
       {"小/", "木/", "长/丫", "少 丿", "丶/*", "术"},
       {{3, "+2"},
        {6, "+4"},
        {9, "+6"},
        {10, "+5"},
        {12, "+3"},
        {18, "+2"},
        {19, "+2"},
        {20, "+6"},
        {26, "+5"},
        {27, "+7"},
        {30, "+5"}}},
      {"1a1ahv5", {"小将/少", "", "", "将", "", ""}, {{19, "+2"}}},
      {"2ot9",
       {"哺/圃", "日用/自", "晡", "里", "", ""},
       {{6, "+4"}, {12, "+3"}, {19, "+2"}, {20, "+5"}}},
      {"dv8d8", {"硬", "", "", "", "", ""}, {}},
      {"2io2", {"上回", "", "", "", "", ""}, {{0, "+2"}}},
      {"2ovl1a", {"", "最", "", "小", "少", "长"}, {{20, "+3"}, {32, "+2"}}},
      {"3a",
       {"人/", "大/", "入/犬", "个 一  丨", "丶/*", "二 丿"},
       {{0, "+2"},
        {5, "+6"},
        {6, "+3"},
        {11, "+9"},
        {12, "+8"},
        {20, "+4"},
        {26, "+5"},
        {27, "+7"},
        {31, "+6"},
        {32, "+9"}}},
      {"1afv9sv9fv9", {"少年先锋队", "少生优生", "", "", "", ""}, {{6, "+2"}, {7, "+2"}}},
      {"1afv9", {"性/忄", "", "", "", "", ""}, {}},
      {"3i",
       {"于千手壬", "工干土士", "王丰主玉", "一/*", "二/*", "三/*"},
       {{6, "+3"},        {12, "+5"},       {18, "+7"},       {19, "{pgdn}+2"}, {20, "+4"},
        {21, "{pgdn}+1"}, {24, "+8"},       {25, "+6"},       {26, "+0"},       {27, "+2"},
        {30, "+9"},       {31, "{pgdn}+4"}, {32, "{pgdn}+5"}, {33, "{pgdn}+3"}, {36, "{pgdn}+2"},
        {37, "+4"},       {38, "{pgdn}+1"}, {42, "+6"},       {43, "+0"},       {44, "+2"}}},
      // Keys without known values still answer, with nothing to show.
      {"p5", {"", "", "", "", "", ""}, {}},
      {"yv47wv9cv1j", {"", "", "", "", "", ""}, {}},
  };
  for (const Answer& c : cases) {
    SCOPED_TRACE(c.code);
    std::string code = c.code;
    HintTexts texts{"old1", "old2", "old3", "old4", "old5", "old6"};
    PickSlots slots = PadSlots();
    EXPECT_TRUE(LookupPhraseHints(Table(), code, texts, slots));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(texts, c.texts);
    ExpectSlots(slots, c.slots);
  }
}

TEST(PhraseHintLookup, CodesThatAreNoKeyFindNothingAndLeaveTheOuterSlots) {
  // Only a code equal to a whole key may match, with no trimming and no folding of case: 1a is a
  // key, yet 1A and 1a with a blank or tab beside it are not.
  const char* misses[] = {"",           "1",    "1A",
                          " 1a",        "1a ",  "1a1a1a1a1a1a",  // case, blanks, twelve characters
                          "p51",                                 // begins two keys
                          "1afv9sv9",                            // begins an eleven-character key
                          "1a1a1a1a1a",                          // five tokens
                          "10",         "p5\n", "1a\t",
                          "小",         "zv7x", "1aa7 "};
  for (const char* code : misses) {
    SCOPED_TRACE(code);
    Lookup l = Look(code);
    EXPECT_FALSE(l.found);
    // A miss still writes: the six texts become empty and slots 0 to 35 go back to +1, so nothing
    // of the previous code remains there.
    EXPECT_EQ(l.texts, HintTexts{});
    ExpectSlots(l.slots, {});
  }
}

TEST(PhraseHintLookup, EachLookupReplacesTheLastButSlotsOutsideThePadStay) {
  Lookup first = Look("3i");
  // The 3i lookup had put +3 in slot 6; this answer sets no slot 6, so it must read +1 again. What
  // 3i wrote from slot 36 on survives, because a lookup resets only slots 0 to 35.
  Lookup second = Look("1a1ahv5", first.slots);
  EXPECT_EQ(second.texts, (HintTexts{"小将/少", "", "", "将", "", ""}));
  std::map<size_t, std::string> kept{{19, "+2"}, {36, "{pgdn}+2"}, {37, "+4"}, {38, "{pgdn}+1"},
                                     {42, "+6"}, {43, "+0"},       {44, "+2"}};
  ExpectSlots(second.slots, kept);
  Lookup miss = Look("zz", second.slots);
  kept.erase(19);
  ExpectSlots(miss.slots, kept);
}

TEST(PhraseHintLookup, ResetPickSlotsTouchesOnlyThePadsStrokes) {
  PickSlots slots = PadSlots();
  ResetPickSlots(slots);
  ExpectSlots(slots, {});
}

TEST(PhraseHintTableReader, SkipsAndReportsMalformedLines) {
  const std::string good = "p5\tfull\t小\t\t\t\t\t\t19=+2\n";
  const struct {
    const char* line;
    const char* message;
  } bad[] = {
      {"p5\tfull\t小\n", "3 fields instead of 9"},
      {"P5\tfull\t\t\t\t\t\t\t\n", "\"P5\" is not a key"},
      {"p0\tfull\t\t\t\t\t\t\t\n", "\"p0\" is not a key"},
      {"1a1a1a1a1a1a\tfull\t\t\t\t\t\t\t\n", "is not a key"},
      {"z8\tsome\t\t\t\t\t\t\t\n", "state \"some\""},
      {"z8\tfull\t\t\t\t\t\t\t48=+2\n", "pick slot \"48\""},
      {"z8\tfull\t\t\t\t\t\t\tx=+2\n", "pick slot \"x\""},
      {"z8\tfull\t\t\t\t\t\t\t19+2\n", "is not slot=keys"},
      {"z8\tfull\t\t\t\t\t\t\t19=\n", "is not slot=keys"},
      {"z8\tfull\t\t\t\t\t\t\t19=+2 19=+3\n", "set twice"},
      {"z8\tnone\t字\t\t\t\t\t\t\n", "has none"},
      {"p5\tfull\t又\t\t\t\t\t\t\n", "\"p5\" stands twice"},
  };
  // Each bad line stands between two good ones, so the reader has to report it once and carry on.
  // The last good line ends in a carriage return and newline, which must not spoil its empty ninth
  // field.
  for (const auto& b : bad) {
    SCOPED_TRACE(b.line);
    std::vector<std::string> reports;
    PhraseHintTable table =
        PhraseHintTable::Parse("# comment\n" + good + b.line + "1j\tnone\t\t\t\t\t\t\t\r\n",
                               [&](const std::string& m) { reports.push_back(m); });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(b.message), std::string::npos) << reports[0];
    ASSERT_EQ(table.Entries().size(), 2u);  // the good lines around it
    ASSERT_NE(table.Find("p5"), nullptr);
    // When p5 stands twice the first line wins: the text stays 小 and does not become 又.
    EXPECT_EQ(table.Find("p5")->texts[0], "小");
    EXPECT_NE(table.Find("1j"), nullptr);
    // A malformed line is dropped whole: even with 19=+2 19=+3, where the first pick is well
    // formed, no z8 entry remains.
    EXPECT_EQ(table.Find("z8"), nullptr);
  }
}

TEST(PhraseHintTableReader, TheBuiltInTableReadsWithoutComplaint) {
  std::vector<std::string> reports;
  PhraseHintTable table = PhraseHintTable::Parse(
      BuiltInPhraseHintText(), [&](const std::string& m) { reports.push_back(m); });
  EXPECT_EQ(reports, std::vector<std::string>{});
  EXPECT_EQ(table.Entries().size(), 2777u);
}

// --- the key list --------------------------------------------------------------

// The number of ways a code splits into stroke tokens (0, 1 or more).
int TokenSplits(std::string_view code, const std::set<std::string, std::less<>>& tokens,
                std::vector<std::string>* split) {
  // ways[n] counts the splits of the first n characters, and from[n] is where the last token of
  // such a split begins. The empty beginning has one split, which is why an empty code gives 1.
  std::vector<int> ways(code.size() + 1, 0);
  std::vector<size_t> from(code.size() + 1, 0);
  ways[0] = 1;
  for (size_t end = 1; end <= code.size(); ++end)
    for (size_t len = 2; len <= 3 && len <= end; ++len)
      if (ways[end - len] && tokens.count(code.substr(end - len, len))) {
        // Capped at 2, which stands for any number above one. For 1a1, ways[2] is 1 through 1a,
        // but a1 would need ways[1], which is 0, and 1a1 is no token, so the result is 0.
        ways[end] = std::min(2, ways[end] + ways[end - len]);
        from[end] = end - len;
      }
  // from can only be followed when there is exactly one split, since a second one would overwrite
  // it. The walk goes from the end back, so each token is put at the front: a23i1jvl gives a2, 3i,
  // 1j, vl.
  if (split && ways[code.size()] == 1)
    for (size_t end = code.size(); end > 0; end = from[end])
      split->insert(split->begin(), std::string(code.substr(from[end], end - from[end])));
  return ways[code.size()];
}

TEST(PhraseHintKeys, CountLengthsGroupsAndTokensHold) {
  const auto& entries = Table().Entries();
  ASSERT_EQ(entries.size(), 2777u);
  std::map<size_t, int> byLength, byTokens;
  std::set<std::string> groups, usedTokens;
  int twoCharacterGroups = 0, withVl = 0, endingVl = 0;
  std::set<std::string, std::less<>> tokens(AllTokens().begin(), AllTokens().end());
  ASSERT_EQ(tokens.size(), 343u);
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& key = entries[i].key;
    if (i > 0) {
      EXPECT_LT(entries[i - 1].key, key);  // sorted, none twice
    }
    ++byLength[key.size()];
    groups.insert(key.substr(0, 2));
    if (key.size() == 2) ++twoCharacterGroups;
    std::vector<std::string> split;
    // split stays empty unless there is exactly one way, and split.back() below needs at least one
    // token.
    ASSERT_EQ(TokenSplits(key, tokens, &split), 1) << key;
    ++byTokens[split.size()];
    usedTokens.insert(split.begin(), split.end());
    bool vl = false;
    for (const std::string& t : split) vl = vl || t == "vl";
    withVl += vl;
    endingVl += split.back() == "vl";
  }
  // The counts add up to 2777. Keys of two or three characters hold a single token, as a token has
  // at least two: 148 + 48 = 196, the first count in byTokens.
  EXPECT_EQ(byLength, (std::map<size_t, int>{{2, 148},
                                             {3, 48},
                                             {4, 666},
                                             {5, 314},
                                             {6, 820},
                                             {7, 344},
                                             {8, 275},
                                             {9, 129},
                                             {10, 27},
                                             {11, 6}}));
  // No key stands twice, so the 148 two-character keys begin 148 different groups; the other 42
  // groups have only longer keys.
  EXPECT_EQ(groups.size(), 190u);
  EXPECT_EQ(twoCharacterGroups, 148);
  EXPECT_EQ(byTokens, (std::map<size_t, int>{{1, 196}, {2, 1006}, {3, 1190}, {4, 385}}));
  EXPECT_EQ(usedTokens.size(), 243u);
  EXPECT_EQ(withVl, 177);
  EXPECT_EQ(endingVl, 54);
}

TEST(PhraseHintKeys, TokenSplitIsUniqueAndRejectsNonCodes) {
  std::set<std::string, std::less<>> tokens(AllTokens().begin(), AllTokens().end());
  const struct {
    const char* code;
    int ways;
  } cases[] = {{"a23i1jvl", 1}, {"vl", 1}, {"1a", 1}, {"1a1", 0}, {"v", 0}, {"", 1}, {"0a", 0}};
  for (const auto& c : cases) EXPECT_EQ(TokenSplits(c.code, tokens, nullptr), c.ways) << c.code;
}

// --- values --------------------------------------------------------------------

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. 小
    // is E5 B0 8F: cp goes from 5 to 0x170 to 0x5C0F.
    char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
    for (int k = 1; k < len && i + static_cast<size_t>(k) < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

bool AllowedCharacter(char32_t c) {
  static const std::u32string others = U"/* \\\"ナソレしㄓㄨˇ∠├、";
  return (c >= 0x4E00 && c <= 0x9FFF) || others.find(c) != std::u32string::npos;
}

bool ConvertsToCodePage936(const std::string& text) {
  iconv_t cd = iconv_open("CP936", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = text;
  // Code page 936 uses at most two bytes a character, so there is room enough; running out of
  // space would otherwise look like a text that can't be converted.
  std::string out(in.size() * 2 + 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  return r != static_cast<size_t>(-1) && inLeft == 0;
}

TEST(PhraseHintValues, EveryTextAndKeystrokeFollowsTheTablesRules) {
  // Plain +1 is not in the set: slots 0 to 35 hold it already unless an entry says otherwise.
  const std::set<std::string> keystrokes = {
      "+2", "+3", "+4",       "+5",       "+6",       "+7",       "+8",
      "+9", "+0", "{pgdn}+1", "{pgdn}+2", "{pgdn}+3", "{pgdn}+4", "{pgdn}+5"};
  const std::set<int> neverWritten = {2, 4, 16, 17, 22, 35, 39, 40, 41, 45, 46, 47};
  std::map<HintValues, int> byState;
  for (const PhraseHintEntry& e : Table().Entries()) {
    ++byState[e.values];
    SCOPED_TRACE(e.key);
    if (e.values == HintValues::none) {
      EXPECT_EQ(e.texts, HintTexts{});
      EXPECT_TRUE(e.picks.empty());
      continue;
    }
    // Only these two full entries may lack their first text; 2ovl1a, for one, starts with its
    // second, 最.
    if (e.values == HintValues::full && e.texts[0].empty()) {
      EXPECT_TRUE(e.key == "2ovl1a" || e.key == "2ovl3i");
    }
    for (size_t n = 0; n < 6; ++n) {
      if (e.texts[n].empty()) continue;
      std::u32string t = Decode(e.texts[n]);
      SCOPED_TRACE(e.texts[n]);
      EXPECT_GE(t.size(), 1u);
      // Characters are counted after decoding, blanks included: 个 一  丨 has the full six.
      EXPECT_LE(t.size(), 6u);
      for (char32_t c : t) EXPECT_TRUE(AllowedCharacter(c)) << static_cast<uint32_t>(c);
      EXPECT_LE(std::count(t.begin(), t.end(), U'/'), 1);
      EXPECT_LE(std::count(t.begin(), t.end(), U'*'), 1);
      EXPECT_NE(t.front(), U' ');
      EXPECT_NE(t.back(), U' ');
      // Texts 1 to 3 may not begin with a slash and texts 4 to 6 may not end with one: 人/ is fine
      // as the first text but would fail as the sixth.
      EXPECT_NE(n < 3 ? t.front() : t.back(), U'/');
      EXPECT_TRUE(ConvertsToCodePage936(e.texts[n]));
    }
    for (const auto& [slot, keys] : e.picks) {
      EXPECT_TRUE(keystrokes.count(keys)) << slot << " " << keys;
      EXPECT_FALSE(neverWritten.count(slot)) << slot;
      if (slot >= static_cast<int>(kPadPickSlots)) {
        EXPECT_EQ(e.key, "3i") << slot;
      }
    }
  }
  // 32 + 2 + 2743 = 2777, the whole table, of which only 34 entries carry values.
  EXPECT_EQ(byState,
            (std::map<HintValues, int>{
                {HintValues::full, 32}, {HintValues::partial, 2}, {HintValues::none, 2743}}));
}

}  // namespace
}  // namespace korvane::shapecode
