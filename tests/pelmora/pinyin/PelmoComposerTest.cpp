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

TEST_F(PelmoTest, WorkedStrokesTypeTheirSyllables) {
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
    sent.clear();
    pad.TypedHistory.clear();
    pad.PieceLengths.clear();
    pad.StrokeCode = c.code;
    pad.InitialPressed = c.onInitial;
    pad.VowelPressed = !c.onInitial;
    std::string track = c.track;
    pad.ComposeSyllable(track);
    for (auto& run : pad.TrackRuns) run.clear();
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
