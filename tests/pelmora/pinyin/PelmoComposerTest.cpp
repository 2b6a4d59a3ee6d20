// The syllable composer: the worked strokes, the key-code expansion and the
// bookkeeping of the typed pieces.
#include "tests/pelmora/pinyin/PelmoFixture.h"

namespace korvane::pelmora {
namespace {

struct Composition {
  const char* code;  // the key the stroke began on
  bool onInitial;    // an initial key (else a vowel key)
  const char* track;
  const char* typed;  // "" for nothing
};

// The pinyin pad's composer driven by strokes: a press on the key of the
// code (an initial key, a vowel key, or for no code the strip left of the
// initial keys), a move over the vowel cell of each letter of the track,
// and a release at the last point.
class PelmoComposerTest : public PelmoTest {
 protected:
  // The vowel cell of a track letter: its place in the block (upper row 0
  // to 3, lower row -1 to 4) and its row.
  static std::pair<int, bool> VowelCellOf(char letter) {
    switch (letter) {
      case 'o':
        return {0, false};
      case 'N':
        return {1, false};
      case 'G':
        return {2, false};
      case 'v':
        return {3, false};
      case 'u':
        return {0, true};
      case 'a':
        return {1, true};
      case 'i':
        return {2, true};
      case 'r':
        return {3, false};  // the ü/r key pressed
      default:              // e
        return {3, true};
    }
  }
  std::pair<double, double> VowelPoint(char letter) const {
    auto [cell, lower] = VowelCellOf(letter);
    return {pad.VowelBlockLeft + 435 * cell + 200, lower ? 650 : 200};
  }
  std::pair<double, double> PressPoint(const Composition& c) const {
    if (!c.onInitial) return VowelPoint(c.code[0]);
    if (!*c.code) return {550, 1000};
    const std::string upper = "bpmfgkhZCSy", lower = "dtnljqxzcsw";
    const bool low = upper.find(c.code[0]) == std::string::npos;
    const int column = static_cast<int>((low ? lower : upper).find(c.code[0]));
    return {675 + 435 * column + 200, low ? 1505 : 1070};
  }
  void Compose(const Composition& c) {
    auto at = PressPoint(c);
    pad.PointerPress(kLeftButton, at.first, at.second);
    for (const char* p = c.track; *p; ++p) {
      at = VowelPoint(*p);
      pad.PointerMove(kLeftButton, at.first, at.second);
    }
    pad.PointerRelease(kLeftButton, at.first, at.second);
  }
};

TEST_F(PelmoComposerTest, WorkedStrokesTypeTheirSyllables) {
  const Composition cases[] = {
      {"b", true, "aaaaaiiii", "bai"},
      {"b", true, "aaaaiiii", "bi"},
      {"b", true, "aiiii", "bi"},
      {"b", true, "aaaaaNNN", "ban"},
      {"d", true, "oooooGGG", "dong"},
      {"d", true, "oooGGG", ""},
      {"Z", true, "aaaaaoooooGG", "zhong"},
      {"x", true, "iiiiioooooGG", "xiong"},
      {"j", true, "vvvvvaaaaaNN", "juan"},
      {"h", true, "uuuuuaaaaai", "huai"},
      {"q", true, "iiiiiaaaaao", "qiao"},
      {"l", true, "vvvvveeeee", "lue"},
      {"m", true, "aaaaaoooooeeeee", "me"},
      {"Z", true, "", "zh"},
      {"a", false, "", "a"},
      {"e", false, "eeeeeNNNN", "en"},
      {"a", false, "aaaaaiiiii", "ai"},
      {"e", false, "eeeeevvvv", "er"},
      {"r", false, "", "r"},
      {"r", false, "vvvvvaaaaaNN", "ran"},
      {"r", false, "vvvvveeeeeNN", "ren"},
      {"r", false, "vvvvvaaaa", "rao"},
      {"r", false, "vvvvvGGGG", "rong"},
      // Beyond the worked table.
      {"r", false, "vvvvv", "ru"},
      {"b", true, "", "b"},
      {"", true, "aaaaaiiii", "ai"},
      {"b", true, "aaaaN", ""},
      {"b", true, "aaaaaN", "ban"},
      {"S", true, "uuuuuaaaaaGG", "shuang"},
      {"b", true, "aaaaaiaaaaaaa", "ba"},  // the lone i ends the scan
      {"g", true, "aaaaaiiiiiaaaaauuuuuaaaaaiiiiiaaaaauuuuuaaaaaiiiiiaaaaauuuuuN", "guan"},
  };
  for (const Composition& c : cases) {
    pad.Text1Change();  // a new edit pad text: no pieces typed yet
    sent.clear();
    Compose(c);
    EXPECT_EQ(SentJoined(), c.typed) << c.code << " " << c.track;
    EXPECT_LE(sent.size(), 1u);
    EXPECT_EQ(pad.TypedHistory, c.typed);
    EXPECT_EQ(pad.PieceLengths, *c.typed ? std::to_string(std::string(c.typed).size()) : "");
  }
}

TEST(SpellKeyCodePairVowelsKept, RewritesKeyCodesOfOneAndTwoLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"G", "ng"},  {"N", "n"},   {"Z", "zh"},    {"C", "ch"},  {"S", "sh"},   {"A", "a"},
      {"E", "e"},   {"O", "o"},   {"R", "r"},     {"b", "b"},   {"", ""},      {"ZG", "zhng"},
      {"AN", "An"}, {"ng", "ng"}, {"NGZ", "NGZ"}, {"OE", "OE"}, {"RC", "rch"},
  };
  for (const auto& [in, out] : cases) {
    std::string code = in;
    SpellKeyCodePairVowelsKept(code);
    EXPECT_EQ(code, out) << in;
  }
}

TEST_F(PelmoTest, TypedPiecesAreLoggedInTheCaptionAndTheLengths) {
  pad.SendSyllable("zhuang");
  pad.SendSyllable("a");
  pad.SendSyllable("");
  EXPECT_EQ(sent, (std::vector<std::string>{"zhuang", "a"}));
  EXPECT_EQ(pad.TypedHistory, "zhuanga");
  EXPECT_EQ(pad.PieceLengths, "61");
  EXPECT_EQ(window.caption, "zhuanga");
}

TEST_F(PelmoTest, AnEditPadChangeWhileTypingLeavesOnlyTheNewPiece) {
  pad.SendSyllable("ni");
  // Without a composition in progress the letters change the edit pad at once.
  onKeys = [this](const std::string& keys) {
    window.text += keys;
    pad.Text1Change();
  };
  pad.SendSyllable("hao");
  EXPECT_EQ(pad.TypedHistory, "hao");
  EXPECT_EQ(pad.PieceLengths, "3");
  EXPECT_EQ(window.caption, "hao");
}

}  // namespace
}  // namespace korvane::pelmora
