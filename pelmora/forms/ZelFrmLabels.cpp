// The shape-code pad's labels: their design places, colours and stacking
// order, the radicals of the hint panels, the key colours, the hint strings
// and the phrase-hint lookup that fills them.
#include "pelmora/forms/ZelFrm.h"

#include <algorithm>

#include "pelmora/forms/ZelFrmParts.h"
#include "shapecode/PhraseHints.h"
#include "shapecode/StrokeTokens.h"

namespace korvane::pelmora {

namespace sc = korvane::shapecode;
using namespace zel;

namespace {

// The secondary radicals of the grid keys, column first; v1 and v2 have
// none.
struct KeyRadicals {
  const char* key;
  // Unused places hold "" and not null, because SecondaryRadical builds a std::string from
  // whatever stands here.
  const char* secondary[3];
};
constexpr KeyRadicals kSecondaryRadicals[] = {
    {"e1", {"肀", "丑", ""}},   {"e2", {"冖", "门", "山"}}, {"e3", {"讠", "亡", "L"}},
    {"i1", {"刂", "川", ""}},   {"i2", {"丁", "上", "寸"}}, {"i3", {"王", "土", "\uE82B"}},
    {"o1", {"由", "户", ""}},   {"o2", {"日", "田", ""}},   {"o3", {"甘", "皿", "五"}},
    {"v1", {"", "", ""}},       {"v2", {"", "", ""}},       {"v3", {"厶", "牙", ""}},
    {"a1", {"少", "木", "K"}},  {"a2", {"氵", "义", "立"}}, {"a3", {"大", "夫", ""}},
    {"j1", {"阝", "犭", "丂"}}, {"j2", {"纟", "子", "乃"}}, {"j3", {"匕", "乙", "弋"}},
};

}  // namespace

// Stands between two unnamed namespaces so that it keeps external linkage. An index outside 0 to 2
// and an unknown key both give an empty string, the same answer as an unused place in the table.
std::string SecondaryRadical(std::string_view columnFirstKey, int i) {
  if (i < 0 || i > 2) return {};
  for (const KeyRadicals& k : kSecondaryRadicals)
    if (columnFirstKey == k.key) return k.secondary[i];
  return {};
}

namespace {

constexpr uint32_t kGrey = 0xC0C0C0;
constexpr double kFormPoints = 9;

// The radical hint items of the two panels: name, index, rectangle, back
// colour of a box, fore colour, points, and what the item shows: a box
// (no key), or a radical of a grid key (column first): its main one or one
// of its secondary ones.
constexpr int kBoxItem = -2;
// Both markers are negative, so that a test for zero or more picks out the secondary radicals.
constexpr int kMainRadical = -1;
struct HintItem {
  const char* name;
  int index;
  // Left, top, width and height in twips, on the form and not relative to the grid.
  TwipsRect rect;
  // Counts for boxes only: radical items are built transparent and SetPanel never makes them
  // opaque.
  uint32_t back;
  uint32_t fore;
  double points;
  // Null for a box. Caption must therefore look at radical before it touches the key.
  const char* key;
  int radical;  // kBoxItem, kMainRadical or 0 .. 2, a secondary radical

  std::string Caption() const {
    if (radical == kMainRadical) {
      // KeyRadical takes the row-first name, so the key is turned round first: "a1" becomes "1a".
      std::optional<sc::Key> k = sc::KeyFromColumnFirstName(key);
      return k ? sc::KeyRadical(sc::RowFirstName(*k)) : std::string();
    }
    // A box has -2 here and ends with an empty caption, its null key unread.
    return radical >= 0 ? SecondaryRadical(key, radical) : "";
  }
};

// Label9 holds the radicals of columns a and j for the left edge, Label10 those of e and i for the
// right. Label9 0 and Label10 0 to 11 are other controls, so the indices start after them. Each
// box has a lower index than its radicals, because StackingOrder puts higher indices on top.
constexpr HintItem kHintItems[] = {
    {"Label9", 1, {360, 0, 405, 405}, 0xC0C000, 0x4080, 11.25, nullptr, kBoxItem},
    {"Label9", 2, {405, 0, 285, 285}, 0, 0x0, 12, "a1", kMainRadical},
    {"Label9", 3, {405, 240, 165, 165}, 0, 0x80, 9, "a1", 0},
    {"Label9", 4, {585, 30, 165, 165}, 0, 0x80, 9, "a1", 1},
    {"Label9", 5, {600, 195, 165, 285}, 0, 0x4080, 11.25, "a1", 2},
    {"Label9", 6, {360, 405, 405, 405}, 0xC0C0, 0x0, 12, nullptr, kBoxItem},
    {"Label9", 7, {360, 405, 285, 285}, 0, 0x0, 12, "a2", kMainRadical},
    {"Label9", 8, {405, 615, 195, 165}, 0, 0x80, 9, "a2", 0},
    {"Label9", 9, {585, 420, 195, 195}, 0, 0x80, 9, "a2", 1},
    {"Label9", 10, {540, 630, 195, 195}, 0, 0x80, 9, "a2", 2},
    {"Label9", 11, {360, 810, 405, 405}, 0xC0C000, 0x0, 12, nullptr, kBoxItem},
    {"Label9", 12, {360, 840, 285, 285}, 0, 0x0, 12, "a3", kMainRadical},
    {"Label9", 13, {585, 840, 195, 165}, 0, 0x80, 9, "a3", 0},
    {"Label9", 14, {600, 1005, 195, 195}, 0, 0x80, 9, "a3", 1},
    {"Label9", 15, {-45, 0, 405, 405}, 0xC0C0, 0x8080, 12, nullptr, kBoxItem},
    {"Label9", 16, {-10, 0, 285, 285}, 0, 0x0, 12, "j1", kMainRadical},
    {"Label9", 17, {240, 40, 195, 195}, 0, 0x80, 9, "j1", 0},
    {"Label9", 18, {40, 240, 195, 195}, 0, 0x80, 9, "j1", 1},
    {"Label9", 19, {200, 240, 195, 195}, 0, 0x80, 9, "j1", 2},
    {"Label9", 20, {0, 405, 405, 405}, 0xC0C000, 0x0, 12, nullptr, kBoxItem},
    {"Label9", 21, {0, 405, 285, 285}, 0, 0x0, 12, "j2", kMainRadical},
    {"Label9", 22, {0, 510, 195, 315}, 0, 0x80, 9, "j2", 0},
    {"Label9", 23, {200, 440, 195, 195}, 0, 0x80, 9, "j2", 1},
    {"Label9", 24, {165, 600, 195, 195}, 0, 0x80, 9, "j2", 2},
    {"Label9", 25, {-45, 840, 405, 405}, 0xC0C0, 0x0, 12, nullptr, kBoxItem},
    {"Label9", 26, {30, 810, 285, 285}, 0, 0x0, 12, "j3", kMainRadical},
    {"Label9", 27, {0, 1020, 195, 195}, 0, 0x80, 9, "j3", 0},
    {"Label9", 28, {200, 810, 195, 195}, 0, 0x80, 9, "j3", 1},
    {"Label9", 29, {200, 1020, 195, 195}, 0, 0x80, 9, "j3", 2},
    {"Label10", 12, {3600, 0, 405, 405}, 0xC0C0, 0x0, 10.5, nullptr, kBoxItem},
    {"Label10", 13, {3600, 15, 195, 195}, 0, 0x0, 10.5, "e1", kMainRadical},
    {"Label10", 14, {3825, 15, 195, 195}, 0, 0x80, 9, "e1", 0},
    {"Label10", 15, {3795, 225, 195, 195}, 0, 0x80, 9, "e1", 1},
    {"Label10", 16, {3600, 405, 405, 405}, 0xC0C000, 0x0, 10.5, nullptr, kBoxItem},
    {"Label10", 17, {3600, 480, 285, 285}, 0, 0x0, 10.5, "e2", kMainRadical},
    {"Label10", 18, {3600, 705, 285, 165}, 0, 0x80, 9, "e2", 0},
    {"Label10", 19, {3795, 480, 285, 285}, 0, 0x80, 9, "e2", 1},
    {"Label10", 20, {3795, 645, 165, 165}, 0, 0x80, 9, "e2", 2},
    {"Label10", 21, {3600, 810, 405, 405}, 0xC0C0, 0x0, 10.5, nullptr, kBoxItem},
    {"Label10", 22, {3600, 810, 285, 285}, 0, 0x0, 10.5, "e3", kMainRadical},
    {"Label10", 23, {3600, 1005, 165, 285}, 0, 0x80, 9, "e3", 0},
    {"Label10", 24, {3825, 840, 285, 285}, 0, 0x80, 9, "e3", 1},
    {"Label10", 25, {3840, 1005, 165, 165}, 0, 0x80, 9, "e3", 2},
    {"Label10", 26, {3195, 0, 405, 405}, 0xC0C000, 0x0, 10.5, nullptr, kBoxItem},
    {"Label10", 27, {3225, 15, 285, 165}, 0, 0x0, 12, "i1", kMainRadical},
    {"Label10", 28, {3390, 15, 285, 285}, 0, 0x80, 9, "i1", 0},
    {"Label10", 29, {3390, 225, 285, 285}, 0, 0x80, 9, "i1", 1},
    {"Label10", 30, {3195, 405, 405, 405}, 0xC0C0, 0x0, 10.5, nullptr, kBoxItem},
    {"Label10", 31, {3195, 405, 300, 315}, 0, 0x0, 12, "i2", kMainRadical},
    {"Label10", 32, {3195, 645, 195, 195}, 0, 0x80, 9, "i2", 0},
    {"Label10", 33, {3390, 420, 195, 195}, 0, 0x80, 9, "i2", 1},
    {"Label10", 34, {3390, 645, 165, 195}, 0, 0x80, 9, "i2", 2},
    {"Label10", 35, {3195, 810, 405, 405}, 0xC0C000, 0x0, 10.5, nullptr, kBoxItem},
    {"Label10", 36, {3195, 840, 285, 285}, 0, 0x0, 12, "i3", kMainRadical},
    {"Label10", 37, {3225, 1035, 195, 195}, 0, 0x80, 9, "i3", 0},
    {"Label10", 38, {3390, 840, 195, 195}, 0, 0x80, 9, "i3", 1},
    {"Label10", 39, {3360, 1035, 285, 165}, 0, 0x80, 12, "i3", 2},

};

// The key faces by grid column e, i, o, v, a, j: their control array and
// Left; the resting colours of rows 1 to 3.
struct FaceColumn {
  // Label6 also carries captions of the function keys, from index 25 up; its faces are 0 to 2, the
  // grid rows.
  const char* name;
  double left;
  uint32_t resting[3];
};
// Callers index this with the position of a letter in sc::kColumnLetters, so both must keep the
// same column order. The resting colours alternate like a chessboard, which is why neighbouring
// columns start with different ones.
constexpr FaceColumn kFaceColumns[6] = {
    {"Label6", 765, {kGrey, kWhite, kGrey}},  {"Label4", 1170, {kWhite, kGrey, kWhite}},
    {"Label1", 1575, {kGrey, kWhite, kGrey}}, {"Label3", 1980, {kWhite, kGrey, kWhite}},
    {"Label2", 2385, {kGrey, kWhite, kGrey}}, {"Label5", 2790, {kWhite, kGrey, kWhite}},
};
// The order ResetKeyColours and AltKeyColours visit the faces in:
// Label1 .. Label6, as grid columns.
constexpr int kFaceVisitOrder[6] = {2, 4, 3, 1, 5, 0};

// Cells of the candidate pad: Left, Top, colours.
struct PadCell {
  double left, top;
  uint32_t back, fore;
};
// Cells 0 to 2 run down the left column and 3 to 5 down the right. Each entry serves two labels,
// Label10 n and n + 6.
constexpr PadCell kPadCells[6] = {
    {3195, 0, kGrey, 0x0},     {3195, 405, 0x8000, kWhite}, {3195, 810, kGrey, 0x0},
    {3795, 0, 0x8000, kWhite}, {3795, 405, kGrey, 0x0},     {3795, 810, 0x8000, kWhite},
};

// Gives a label the Song font and, unless told otherwise, no caption and the form's point size. An
// index of -1 marks a single control that belongs to no array.
PadLabel Label(const char* name, int index, TwipsRect rect, uint32_t back, uint32_t fore,
               bool opaque, const char* caption = "", double points = kFormPoints) {
  PadLabel c;
  c.name = name;
  c.index = index;
  c.rect = rect;
  c.back = back;
  c.fore = fore;
  c.opaque = opaque;
  c.caption = caption;
  c.font = {LabelFamily::Song, points, true};
  return c;
}

// Every control but the edit pad, in no order.
std::vector<PadLabel> DesignControls() {
  std::vector<PadLabel> all;
  PadLabel picture = Label("Image1", 0, {720, 0, 2430, 1215}, kWhite, 0, false);
  picture.picture = true;
  all.push_back(picture);
  // This transparent label takes the mouse for the whole grid. Label11MouseDown works out the key
  // from the position, and the faces beneath only show colours.
  all.push_back(Label("Label11", -1, {720, 0, 2445, 1215}, 0, 0, false));
  for (int column = 0; column < 6; ++column)
    for (int row = 0; row < 3; ++row) {
      const FaceColumn& f = kFaceColumns[column];
      // Column 1, row 1 is the key i2, the one face with a fore colour of its own.
      uint32_t fore = (column == 1 && row == 1) ? 0x80C0FF : 0x808080;
      all.push_back(Label(f.name, row, {f.left, 405.0 * row, 405, 405}, f.resting[row], fore, true,
                          "", 11.25));
    }
  // Covers both columns of candidate cells: twice 600 wide and three times 405 high.
  all.push_back(Label("Label13", 0, {3195, 0, 1200, 1215}, 0, kSysMenuText, false, "", 10.5));
  for (int n = 0; n < 6; ++n) {
    const PadCell& p = kPadCells[n];
    all.push_back(Label("Label10", n, {p.left, p.top, 600, 405}, p.back, p.fore, true, "", 10.5));
    // The second label of a cell lies over the first, since StackingOrder lists 11 down to 0.
    // While it is opaque it covers the hint string in label n; HidePadLabels makes it transparent
    // and uncovers the hint.
    all.push_back(Label("Label10", n + 6, {n == 2 ? 3210 : p.left, p.top, 600, 405}, p.back, p.fore,
                        true, "", 10.5));
  }
  for (const HintItem& h : kHintItems) {
    // Starts transparent and without a caption, so both hint panels are invisible until SetPanel
    // shows them.
    PadLabel c = Label(h.name, h.index, h.rect, h.back, h.fore, false, "", h.points);
    all.push_back(c);
  }
  // The special key, Backspace/Clear and Esc/Enter.
  all.push_back(
      Label("Label9", 0, {160, -15, 605, 405}, kSpecialKeyFace.rest, 0x4080, true, "", 11.25));
  // The three function keys follow one pattern: an opaque face for the colour, captions over it,
  // and a transparent label such as this one, slightly wider than the face, to take the mouse.
  all.push_back(Label("Label7", 1, {120, 0, 645, 405}, 0, 0, false));
  all.push_back(Label("Label6", 70, {345, -15, 225, 225}, 0, 0x0, false, "井", 12));
  all.push_back(Label("Label6", 71, {570, 15, 210, 225}, 0, 0x4080, false, "开"));
  // Label7MouseUp exchanges this caption with 编辑 whenever it switches CopyToClipboard, and finds
  // it by index 72.
  all.push_back(Label("Label6", 72, {200, 195, 420, 210}, 0, 0xFF0000, false, "拷贝"));
  all.push_back(Label("Label6", 91, {360, 195, 405, 225}, 0, 0, false, "", 12));
  all.push_back(
      Label("Label14", -1, {160, 405, 605, 405}, kBackspaceKeyFace.rest, 0, true, "", 11.25));
  all.push_back(Label("Label8", 1, {150, 405, 645, 405}, 0, 0, false));
  all.push_back(Label("Label6", 25, {360, 405, 405, 225}, 0, kWhite, false, "退格"));
  all.push_back(Label("Label6", 73, {540, 465, 225, 15}, 0, 0x0, false, "除"));
  // The lower caption names what a release off the key does: here the whole edit pad is cleared,
  // while a release on the key erases one token.
  all.push_back(Label("Label6", 74, {200, 600, 450, 225}, 0, 0xFF00, false, "清除"));
  all.push_back(Label("Label15", -1, {160, 810, 605, 405}, kEscKeyFace.rest, 0, true, "", 11.25));
  all.push_back(Label("Label12", 1, {120, 810, 645, 405}, 0, 0, false));
  all.push_back(Label("Label6", 75, {360, 825, 420, 225}, 0, 0x0, false, "放弃"));
  // Again the action of a release off the key, which sends {ENTER}; a release on it resets the
  // composition and sends {ESC}.
  all.push_back(Label("Label6", 76, {200, 1020, 435, 225}, 0, 0x808080, false, "回车"));
  // The small keys at the left edge.
  all.push_back(Label("Label16", 3, {-45, 0, 405, 405}, kHelpKeyFace.rest, 0, true));
  all.push_back(Label("Label16", 2, {-45, 0, 210, 405}, 0, 0, false));
  all.push_back(Label("Label16", 0, {-40, 0, 400, 195}, 0, 0xFF0000, false, "帮助"));
  // A press on the help key that is released outside it opens the word file.
  all.push_back(Label("Label16", 1, {-80, 200, 460, 195}, 0, 0x404040, false, "写法", 7.5));
  all.push_back(Label("Label18", -1, {0, 405, 210, 405}, kWordKeyFace.rest, 0xC0C000, true));
  all.push_back(Label("Label19", -1, {0, 360, 210, 405}, 0, 0, false));
  all.push_back(Label("label17", -1, {0, 405, 210, 405}, 0, 0x8000, false, "词"));
  // Face, caption and mouse target in one, unlike the keys above, so it needs a high place in the
  // stacking order.
  all.push_back(Label("Labelpy", -1, {0, 840, 185, 375}, kPinyinKeyFace.rest, 0, true, "拼音"));
  all.push_back(Label("Label16", 4, {-45, 810, 405, 450}, 0xE0E0E0, 0, true));
  all.push_back(Label("Label16", 6, {0, 405, 405, 405}, 0, 0, false));
  return all;
}

// A name may appear in several entries, which lets one control array be split over different
// depths, as Label5 is.
struct Stacked {
  const char* name;
  std::vector<int> indices;  // {-1} for a single control
};

// Topmost first.
std::vector<Stacked> StackingOrder() {
  // Counts up or down with both ends included: range(2, 0) gives 2, 1, 0, and equal ends give one
  // index.
  auto range = [](int from, int to) {
    std::vector<int> v;
    for (int i = from; from >= to ? i >= to : i <= to; i += from >= to ? -1 : 1) v.push_back(i);
    return v;
  };
  // The hint items must come before the controls they cover when a panel is shown: Label9 29 to 1
  // over the function keys' faces, Label10 39 to 12 over the candidate cells. A new control needs
  // a place here as well as in DesignControls, or it never reaches the form.
  return {
      {"Image1", {0}},
      {"Label11", {-1}},
      {"Labelpy", {-1}},
      {"Label19", {-1}},
      {"Label12", {1}},
      {"Label8", {1}},
      {"Label7", {1}},
      {"Label16", {2}},
      {"Label9", range(29, 1)},
      {"Label13", {0}},
      {"Label10", range(39, 12)},
      {"Label6", {91, 76, 75, 25, 74}},
      {"Label14", {-1}},
      {"Label6", range(73, 70)},
      {"Label10", range(11, 0)},
      {"Label6", range(2, 0)},
      {"Label5", {2, 0}},
      {"Label4", range(2, 0)},
      {"Label3", range(2, 0)},
      {"Label2", range(2, 0)},
      {"Label1", range(2, 0)},
      {"Label9", {0}},
      {"Label5", {1}},
      {"Label15", {-1}},
      {"Label16", {0, 1, 3, 4, 6}},
      {"label17", {-1}},
      {"Label18", {-1}},
  };
}

}  // namespace

// Copies the designed labels into controls_ in stacking order, topmost first, so the position in
// that vector is the depth of the label.
ZelFrm::ZelFrm(ZelFrmWindow& window, ZelFrmServices services)
    : window_(window), services_(std::move(services)) {
  std::vector<PadLabel> design = DesignControls();
  for (const Stacked& s : StackingOrder())
    for (int index : s.indices) {
      auto it = std::find_if(design.begin(), design.end(), [&](const PadLabel& c) {
        return c.name == s.name && c.index == index;
      });
      // An entry without a designed label is passed over silently.
      if (it != design.end()) controls_.push_back(*it);
    }
  // Index 22 is a radical item of j2. This caption lasts until SetPanel first shows or clears the
  // left panel, which overwrites it.
  if (PadLabel* c = Mutable("Label9", 22)) c->caption = "Cr　↑";
  Caption = kZelFrmTitle;
}

const PadLabel* ZelFrm::Find(std::string_view name, int index) const {
  return FindLabel(controls_, name, index);
}

// The pointer goes into controls_, so adding or removing labels there would invalidate it.
PadLabel* ZelFrm::Mutable(std::string_view name, int index) {
  return FindLabel(controls_, name, index);
}

const PadLabel* ZelFrm::LabelAt(double x, double y) const {
  // The qualification is needed: inside the class the member's own name hides the free function.
  return pelmora::LabelAt(controls_, x, y);
}

// The column is not checked and must be 0 to 5. A row outside 0 to 2 could reach another label of
// the same array, such as the captions in Label6.
PadLabel* ZelFrm::KeyFace(int column, int row) { return Mutable(kFaceColumns[column].name, row); }

// Like the two setters below, it ignores a null label, so the result of Mutable can be passed
// straight in. None of them repaints; that is left to the caller.
void ZelFrm::SetBack(PadLabel* c, uint32_t colour) {
  if (c && c->back != colour) c->back = colour;
}
void ZelFrm::SetCaptionOf(PadLabel* c, const std::string& caption) {
  if (c) c->caption = caption;
}
void ZelFrm::SetOpaque(PadLabel* c, bool opaque) {
  if (c) c->opaque = opaque;
}

// --- the key colours ------------------------------------------------------

void ZelFrm::ResetKeyColours() {
  for (int column : kFaceVisitOrder)
    for (int row = 0; row < 3; ++row) {
      PadLabel* face = KeyFace(column, row);
      // Only highlighted faces change back, each to the resting colour of its own column and row.
      if (face && face->back == kHighlightColour) face->back = kFaceColumns[column].resting[row];
    }
  window_.Repaint();
}

// Lights all eighteen faces; ResetKeyColours undoes it, since it looks for just this colour.
void ZelFrm::AltKeyColours() {
  for (int column : kFaceVisitOrder)
    for (int row = 0; row < 3; ++row) SetBack(KeyFace(column, row), kHighlightColour);
  window_.Repaint();
}

// --- hints -------------------------------------------------------------------

void ZelFrm::SetPanel(const char* name, bool shown) {
  for (const HintItem& h : kHintItems) {
    // Compares the text, as comparing the two char pointers would test addresses.
    if (std::string_view(h.name) != name) continue;
    PadLabel* c = Mutable(h.name, h.index);
    // A box has no text and appears by turning opaque; a radical stays transparent and appears
    // through its caption.
    if (h.radical == kBoxItem)
      SetOpaque(c, shown);
    else
      SetCaptionOf(c, shown ? h.Caption() : "");
  }
  window_.Repaint();
}

// A press in column e or i calls this. The panel shows columns a and j, and GridRelease takes a
// release in the band left of the grid as one of their keys, so a stroke to the far side can end
// nearby. The right panel does the same for presses in a or j.
void ZelFrm::ShowLeftHints() { SetPanel("Label9", true); }
void ZelFrm::ClearLeftHints() { SetPanel("Label9", false); }
void ZelFrm::ShowRightHints() { SetPanel("Label10", true); }
void ZelFrm::ClearRightHints() { SetPanel("Label10", false); }

// Only captions that differ from ShownHints are set. That array must mirror labels 0 to 5, so
// changing their captions elsewhere would make a later update skip a cell.
void ZelFrm::ShowHintStrings() {
  for (int n = 0; n < 6; ++n)
    if (ShownHints[static_cast<size_t>(n)] != HintStrings[static_cast<size_t>(n)])
      SetCaptionOf(Mutable("Label10", n), HintStrings[static_cast<size_t>(n)]);
  ShownHints = HintStrings;
  window_.Repaint();
}

// The same comparison for the upper labels, 6 to 11, against ShownPadLabels. StartStroke passes {}
// and so empties all six.
void ZelFrm::SetPadLabels(const std::array<std::string, 6>& captions) {
  for (int n = 0; n < 6; ++n)
    if (ShownPadLabels[static_cast<size_t>(n)] != captions[static_cast<size_t>(n)])
      SetCaptionOf(Mutable("Label10", n + 6), captions[static_cast<size_t>(n)]);
  ShownPadLabels = captions;
  window_.Repaint();
}

// Changes the background only: a caption left in these labels would still show over the hints,
// which is why StartStroke empties them first.
void ZelFrm::HidePadLabels() {
  for (int n = 6; n < 12; ++n) SetOpaque(Mutable("Label10", n), false);
  window_.Repaint();
}

void ZelFrm::ShowPadLabels() {
  for (int n = 6; n < 12; ++n) SetOpaque(Mutable("Label10", n), true);
  window_.Repaint();
}

void ZelFrm::ResetPickSlots() { sc::ResetPickSlots(PickSlot); }

// Everything is cleared before the lookup, so a code that finds nothing does not keep the hints or
// pick keys of the code before.
void ZelFrm::LookupHints(const std::string& code) {
  HintNotFound = false;
  HintStrings.fill("");
  ResetPickSlots();
  bool found = false;
  Guarded("the phrase hints", [&] {
    // The service gets both arrays to fill: the strings for the cells and the keys that pick them,
    // of which PickFirstCandidate sends slot 0. Without a service, found stays false and
    // HintNotFound becomes true.
    if (services_.hints) found = services_.hints(code, HintStrings, PickSlot);
  });
  HintNotFound = !found;
  ShowHintStrings();
}

}  // namespace korvane::pelmora
