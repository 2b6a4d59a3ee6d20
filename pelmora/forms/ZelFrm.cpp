#include "pelmora/forms/ZelFrm.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "pelmora/forms/FrmMain.h"
#include "shapecode/PhraseHints.h"
#include "shapecode/StrokeTokens.h"

namespace korvane::pelmora {

namespace sc = korvane::shapecode;

const std::array<std::string, 6> kPadLegends = {" ，、  。", " 4 5  6",  " 1 2  3",
                                                " ；：  ？", "0“” 转换", " 7 8  9"};

namespace {

// The secondary radicals of the grid keys, column first; v1 and v2 have
// none.
struct KeyRadicals {
  const char* key;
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

std::string SecondaryRadical(std::string_view columnFirstKey, int i) {
  if (i < 0 || i > 2) return {};
  for (const KeyRadicals& k : kSecondaryRadicals)
    if (columnFirstKey == k.key) return k.secondary[i];
  return {};
}

namespace {

constexpr uint32_t kGrey = 0xC0C0C0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr double kFormPoints = 9;

// The radical hint items of the two panels: name, index, rectangle, back
// colour of a box, fore colour, points, and what the item shows: a box
// (no key), or a radical of a grid key (column first): its main one or one
// of its secondary ones.
constexpr int kBoxItem = -2;
constexpr int kMainRadical = -1;
struct HintItem {
  const char* name;
  int index;
  TwipsRect rect;
  uint32_t back;
  uint32_t fore;
  double points;
  const char* key;
  int radical;  // kBoxItem, kMainRadical or 0 .. 2, a secondary radical

  std::string Caption() const {
    if (radical == kMainRadical) {
      std::optional<sc::Key> k = sc::KeyFromColumnFirstName(key);
      return k ? sc::KeyRadical(sc::RowFirstName(*k)) : std::string();
    }
    return radical >= 0 ? SecondaryRadical(key, radical) : "";
  }
};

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
  const char* name;
  double left;
  uint32_t resting[3];
};
constexpr FaceColumn kFaceColumns[6] = {
    {"Label6", 765, {kGrey, kWhite, kGrey}},  {"Label4", 1170, {kWhite, kGrey, kWhite}},
    {"Label1", 1575, {kGrey, kWhite, kGrey}}, {"Label3", 1980, {kWhite, kGrey, kWhite}},
    {"Label2", 2385, {kGrey, kWhite, kGrey}}, {"Label5", 2790, {kWhite, kGrey, kWhite}},
};
// The order ResetKeyColours and AltKeyColours visit the faces in:
// Label1 .. Label6, as grid columns.
constexpr int kFaceVisitOrder[6] = {2, 4, 3, 1, 5, 0};

// The labels that show a press of the keys beside the grid: their colour at
// rest and while the key is held.
struct HeldFace {
  const char* name;
  int index;
  uint32_t rest, held;
};
constexpr HeldFace kSpecialKeyFace{"Label9", 0, 0xFF00, 0xFFFF80};
constexpr HeldFace kBackspaceKeyFace{"Label14", -1, 0xFF0000, kPressedColour};
constexpr HeldFace kEscKeyFace{"Label15", -1, 0xFF00, 0xFFFF80};
constexpr HeldFace kHelpKeyFace{"Label16", 3, 0xE0E0E0, kHighlightColour};
constexpr HeldFace kWordKeyFace{"Label18", -1, kWhite, 0xC0C000};
constexpr HeldFace kPinyinKeyFace{"Labelpy", -1, kModeKeyColour, kPressedColour};

void ShowHeld(std::vector<PadLabel>& labels, const HeldFace& face, bool held) {
  if (PadLabel* l = FindLabel(labels, face.name, face.index))
    l->back = held ? face.held : face.rest;
}

// Cells of the candidate pad: Left, Top, colours.
struct PadCell {
  double left, top;
  uint32_t back, fore;
};
constexpr PadCell kPadCells[6] = {
    {3195, 0, kGrey, 0x0},     {3195, 405, 0x8000, kWhite}, {3195, 810, kGrey, 0x0},
    {3795, 0, 0x8000, kWhite}, {3795, 405, kGrey, 0x0},     {3795, 810, 0x8000, kWhite},
};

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
  all.push_back(Label("Label11", -1, {720, 0, 2445, 1215}, 0, 0, false));
  for (int column = 0; column < 6; ++column)
    for (int row = 0; row < 3; ++row) {
      const FaceColumn& f = kFaceColumns[column];
      uint32_t fore = (column == 1 && row == 1) ? 0x80C0FF : 0x808080;
      all.push_back(Label(f.name, row, {f.left, 405.0 * row, 405, 405}, f.resting[row], fore, true,
                          "", 11.25));
    }
  all.push_back(Label("Label13", 0, {3195, 0, 1200, 1215}, 0, kSysMenuText, false, "", 10.5));
  for (int n = 0; n < 6; ++n) {
    const PadCell& p = kPadCells[n];
    all.push_back(Label("Label10", n, {p.left, p.top, 600, 405}, p.back, p.fore, true, "", 10.5));
    all.push_back(Label("Label10", n + 6, {n == 2 ? 3210 : p.left, p.top, 600, 405}, p.back, p.fore,
                        true, "", 10.5));
  }
  for (const HintItem& h : kHintItems) {
    PadLabel c = Label(h.name, h.index, h.rect, h.back, h.fore, false, "", h.points);
    all.push_back(c);
  }
  // The special key, Backspace/Clear and Esc/Enter.
  all.push_back(
      Label("Label9", 0, {160, -15, 605, 405}, kSpecialKeyFace.rest, 0x4080, true, "", 11.25));
  all.push_back(Label("Label7", 1, {120, 0, 645, 405}, 0, 0, false));
  all.push_back(Label("Label6", 70, {345, -15, 225, 225}, 0, 0x0, false, "井", 12));
  all.push_back(Label("Label6", 71, {570, 15, 210, 225}, 0, 0x4080, false, "开"));
  all.push_back(Label("Label6", 72, {200, 195, 420, 210}, 0, 0xFF0000, false, "拷贝"));
  all.push_back(Label("Label6", 91, {360, 195, 405, 225}, 0, 0, false, "", 12));
  all.push_back(
      Label("Label14", -1, {160, 405, 605, 405}, kBackspaceKeyFace.rest, 0, true, "", 11.25));
  all.push_back(Label("Label8", 1, {150, 405, 645, 405}, 0, 0, false));
  all.push_back(Label("Label6", 25, {360, 405, 405, 225}, 0, kWhite, false, "退格"));
  all.push_back(Label("Label6", 73, {540, 465, 225, 15}, 0, 0x0, false, "除"));
  all.push_back(Label("Label6", 74, {200, 600, 450, 225}, 0, 0xFF00, false, "清除"));
  all.push_back(Label("Label15", -1, {160, 810, 605, 405}, kEscKeyFace.rest, 0, true, "", 11.25));
  all.push_back(Label("Label12", 1, {120, 810, 645, 405}, 0, 0, false));
  all.push_back(Label("Label6", 75, {360, 825, 420, 225}, 0, 0x0, false, "放弃"));
  all.push_back(Label("Label6", 76, {200, 1020, 435, 225}, 0, 0x808080, false, "回车"));
  // The small keys at the left edge.
  all.push_back(Label("Label16", 3, {-45, 0, 405, 405}, kHelpKeyFace.rest, 0, true));
  all.push_back(Label("Label16", 2, {-45, 0, 210, 405}, 0, 0, false));
  all.push_back(Label("Label16", 0, {-40, 0, 400, 195}, 0, 0xFF0000, false, "帮助"));
  all.push_back(Label("Label16", 1, {-80, 200, 460, 195}, 0, 0x404040, false, "写法", 7.5));
  all.push_back(Label("Label18", -1, {0, 405, 210, 405}, kWordKeyFace.rest, 0xC0C000, true));
  all.push_back(Label("Label19", -1, {0, 360, 210, 405}, 0, 0, false));
  all.push_back(Label("label17", -1, {0, 405, 210, 405}, 0, 0x8000, false, "词"));
  all.push_back(Label("Labelpy", -1, {0, 840, 185, 375}, kPinyinKeyFace.rest, 0, true, "拼音"));
  all.push_back(Label("Label16", 4, {-45, 810, 405, 450}, 0xE0E0E0, 0, true));
  all.push_back(Label("Label16", 6, {0, 405, 405, 405}, 0, 0, false));
  return all;
}

struct Stacked {
  const char* name;
  std::vector<int> indices;  // {-1} for a single control
};

// Topmost first.
std::vector<Stacked> StackingOrder() {
  auto range = [](int from, int to) {
    std::vector<int> v;
    for (int i = from; from >= to ? i >= to : i <= to; i += from >= to ? -1 : 1) v.push_back(i);
    return v;
  };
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

// Columns of the grid by letter, and the order keys are searched in.
constexpr std::string_view kSearchOrder = "oavije";

int ColumnIndex(char letter) {
  size_t at = sc::kColumnLetters.find(letter);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The fixed tokens of releases beside the grid, by start key (column first)
// and region: left, right, below, below left, below right.
struct RegionTokens {
  const char* key;
  const char* tokens[5];
};
constexpr RegionTokens kRegionTokens[18] = {
    {"e1", {"r5", "r4", "w4", "t6", "w6"}},      {"e2", {"r8", "w9", "r9", "w8", "w7"}},
    {"e3", {"8r", "7w", "7wv", "9w", "9r"}},     {"i1", {"z5", "z4", "x5", "z6", "zv4"}},
    {"i2", {"z7", "z8", "x9", "x7", "z9"}},      {"i3", {"7z", "7zv", "9z", "8x", "9x"}},
    {"o1", {"k4", "m4", "m6", "l6", "k6"}},      {"o2", {"n8", "k7", "m9", "m7", "k8"}},
    {"o3", {"9n", "7m", "9m", "7o", "7k"}},      {"v1", {"uv4", "jv6", "yv4", "hv6", "yv6"}},
    {"v2", {"gv8", "sv9", "fv8", "fv9", "sv7"}}, {"v3", {"9hv", "7jv", "8hv", "9jv", "7yv"}},
    {"a1", {"g4", "d5", "a7", "f5", "f6"}},      {"a2", {"g8", "f8", "g9", "f9", "d8"}},
    {"a3", {"8g", "8d", "a9", "8f", "7f"}},      {"j1", {"u4", "h9", "j6", "p5", "y6"}},
    {"j2", {"u7", "p7", "s9", "h9", "p8"}},      {"j3", {"8u", "9h", "7jv", "8p", "7j"}},
};
enum Region { kLeft, kRight, kBelow, kBelowLeft, kBelowRight };

// Ends of a pad stroke outside the pad's cells.
constexpr int kRightOrAbove = 7;
constexpr int kLeftOrBelow = 8;

std::string RegionToken(const std::string& pressedKey, Region region) {
  for (const RegionTokens& r : kRegionTokens)
    if (pressedKey == r.key) return r.tokens[region];
  return {};
}

// A tap's token is the key's row-first name ("1o").
bool IsTap(const std::string& t) { return sc::KeyFromRowFirstName(t).has_value(); }

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

std::optional<int32_t> ParseLayoutNumber(std::string_view line) {
  std::string s = Trim(line);
  if (s.empty()) return std::nullopt;
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
    std::string hex = s.substr(2);
    if (hex.empty() || hex.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : hex) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      v = v * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                             ? c - '0'
                                             : (std::tolower(c) - 'a' + 10));
    }
    return static_cast<int32_t>(v);
  }
  size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  std::string whole, fraction;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) whole += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) fraction += s[i++];
  }
  if (i != s.size() || (whole.empty() && fraction.empty())) return std::nullopt;
  if (whole.size() > 12) return std::nullopt;
  double value =
      std::stod((whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction));
  value = std::nearbyint(value);  // to the nearest, a half to the even one
  if (negative) value = -value;
  if (value < -2147483648.0 || value > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t LayoutFromFile(const std::optional<std::string>& fileText, int32_t previous) {
  int32_t layout = previous;
  if (fileText) {
    std::string_view text = *fileText;
    std::string_view first = text.substr(0, text.find('\n'));
    if (std::optional<int32_t> n = ParseLayoutNumber(first)) layout = *n;
  }
  return layout == 0 ? kDefaultImeLayout : layout;
}

std::string LayoutKey(int32_t layout) {
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08X", static_cast<uint32_t>(layout));
  return buffer;
}

ZelFrm::ZelFrm(ZelFrmWindow& window, ZelFrmServices services)
    : window_(window), services_(std::move(services)) {
  std::vector<PadLabel> design = DesignControls();
  for (const Stacked& s : StackingOrder())
    for (int index : s.indices) {
      auto it = std::find_if(design.begin(), design.end(), [&](const PadLabel& c) {
        return c.name == s.name && c.index == index;
      });
      if (it != design.end()) controls_.push_back(*it);
    }
  if (PadLabel* c = Mutable("Label9", 22)) c->caption = "Cr　↑";
  Caption = kZelFrmTitle;
}

const PadLabel* ZelFrm::Find(std::string_view name, int index) const {
  return FindLabel(controls_, name, index);
}

PadLabel* ZelFrm::Mutable(std::string_view name, int index) {
  return FindLabel(controls_, name, index);
}

const PadLabel* ZelFrm::LabelAt(double x, double y) const {
  return pelmora::LabelAt(controls_, x, y);
}

PadLabel* ZelFrm::KeyFace(int column, int row) { return Mutable(kFaceColumns[column].name, row); }

void ZelFrm::SetBack(PadLabel* c, uint32_t colour) {
  if (c && c->back != colour) c->back = colour;
}
void ZelFrm::SetCaptionOf(PadLabel* c, const std::string& caption) {
  if (c) c->caption = caption;
}
void ZelFrm::SetOpaque(PadLabel* c, bool opaque) {
  if (c) c->opaque = opaque;
}

// --- loading, resizing, the slide, colours, focus -------------------------

std::string ZelFrm::InputMethodOfLayout(int32_t layout) {
  if (std::optional<std::string> named =
          services_.settings.Read(kInputMethodsSection, LayoutKey(layout)))
    return Trim(*named);
  if (layout == kDefaultImeLayout) return kDefaultShapeCodeInputMethod;
  std::fprintf(stderr, "pelmora: no input method is named for the layout %s (setting %s/%s)\n",
               LayoutKey(layout).c_str(), kInputMethodsSection, LayoutKey(layout).c_str());
  return {};
}

void ZelFrm::FormLoad() {
  CopyToClipboard = true;
  Guarded("loading the shape-code pad", [&] {
    ShownHints.fill("0");
    ShownPadLabels.fill("0");
    HintStrings.fill("");
  });
  Guarded("the shape-code pad's place", [&] { SaveWindowOrigin(); });
  Guarded("the shape-code pad's layout file", [&] {
    std::optional<std::string> text =
        services_.readLayoutFile ? services_.readLayoutFile() : std::nullopt;
    ImeLayout = LayoutFromFile(text, ImeLayout);
    ImeInputMethod = InputMethodOfLayout(ImeLayout);
  });
  editPadInputMethod_.Activate();
  loaded_ = true;
  window_.SetCaption(Caption);
}

void ZelFrm::FormResize() {
  auto [width, height] = window_.ClientSize();
  window_.PlaceEditPad(EditPadBelowStrip(kStripHeight, width, height));
}

void ZelFrm::SaveWindowOrigin() {
  auto [left, top] = window_.Position();
  OriginLeft = left;
  OriginTop = top;
}

void ZelFrm::SlideMove(int button, double x, double y) {
  if (button == kLeftButton && Dragging && MaySlide(window_))
    window_.MoveTo(AnchorX - x / 2, AnchorY - y / 2);
}

void ZelFrm::ResetKeyColours() {
  for (int column : kFaceVisitOrder)
    for (int row = 0; row < 3; ++row) {
      PadLabel* face = KeyFace(column, row);
      if (face && face->back == kHighlightColour) face->back = kFaceColumns[column].resting[row];
    }
  window_.Repaint();
}

void ZelFrm::AltKeyColours() {
  for (int column : kFaceVisitOrder)
    for (int row = 0; row < 3; ++row) SetBack(KeyFace(column, row), kHighlightColour);
  window_.Repaint();
}

void ZelFrm::Text1GotFocus() {
  editPadInputMethod_.Activate();
  window_.PutCaretAtEnd();
}

void ZelFrm::Text1SettleInputMethod() { editPadInputMethod_.Settle(); }

void ZelFrm::Text1LostFocus() { editPadInputMethod_.NoteCurrent(); }

void ZelFrm::Text1DblClick() {
  AltKeyColours();
  StartHelpViewer();
}

void ZelFrm::StartHelpViewer() {
  // The help viewer: the desktop's help browser on the pad's help page.
  const std::string viewer = "yelp";
  if (!services_.launcher.Installed(viewer) ||
      !services_.launcher.Start(viewer, {"help:korvane-shape-code"})) {
    std::fprintf(stderr, "pelmora: the help viewer %s could not be started\n", viewer.c_str());
    window_.ShowMessage("The help viewer (" + viewer +
                        ") is not installed or could not be started.");
  }
}

void ZelFrm::OpenWordFile() {
  // The word file lives beside the settings; it opens in the editor of the
  // start window's setting "Editor" (else the desktop's opener).
  if (!services_.wordFile) return;
  std::string path = services_.wordFile();
  std::optional<std::string> editor = services_.settings.Read(kSettingsSection, "Editor");
  FileOpening opening = DecideFileOpening(path, editor.value_or(""));
  if (opening.route == FileOpening::Route::Editor || opening.route == FileOpening::Route::Opener)
    services_.launcher.Start(opening.program, opening.args);
  else
    std::fprintf(stderr, "pelmora: the word file %s is not opened: %s\n", path.c_str(),
                 opening.reason.c_str());
}

void ZelFrm::Text1Change() {
  FullReset();
  ResetKeyColours();
  ShowPadLabels();
  SetPadLabels(kPadLegends);
  const std::pair<int, const char*> slots[] = {
      {0, "，"},  {6, "；"},  {18, "；"}, {24, "0"},  {36, "、"}, {39, "："},
      {40, "“”"}, {42, "。"}, {43, "？"}, {45, "？"}, {12, ""},   {37, ""},
      {38, ""},   {41, ""},   {44, ""},   {46, ""},   {47, ""},
  };
  for (auto [slot, keys] : slots) PickSlot[static_cast<size_t>(slot)] = keys;
  if (CopyToClipboard) {
    Guarded("copying the edit pad", [&] {
      services_.clipboard.Clear();
      services_.clipboard.SetText(window_.EditText());
    });
  }
}

// --- mouse routing ---------------------------------------------------------

void ZelFrm::MouseDown(const std::string& name, int index, int button, double x, double y) {
  (void)index;
  if (name == "Label11") Label11MouseDown(button, x, y);
  if (name == "Label13") Label13MouseDown(button, x, y);
  if (name == "Labelpy") LabelpyMouseDown();
  if (name == "Label7") Label7MouseDown(button);
  if (name == "Label8") Label8MouseDown(button);
  if (name == "Label12") Label12MouseDown();
  if (name == "Label16") Label16MouseDown();
  if (name == "Label19") Label19MouseDown();
}

void ZelFrm::MouseMove(const std::string& name, int index, int button, double x, double y) {
  (void)index;
  if (name == "Label11" || name == "Label13") SlideMove(button, x, y);
}

void ZelFrm::MouseUp(const std::string& name, int index, int button, double x, double y) {
  (void)index;
  if (name == "Label11") Label11MouseUp(button, x, y);
  if (name == "Label13") Label13MouseUp(button, x, y);
  if (name == "Labelpy") LabelpyMouseUp();
  if (name == "Label7") Label7MouseUp(button, x, y);
  if (name == "Label8") Label8MouseUp(button, x, y);
  if (name == "Label12") Label12MouseUp(button, x, y);
  if (name == "Label16") Label16MouseUp(x, y);
  if (name == "Label19") Label19MouseUp(x, y);
  // The click follows a release over the pressed label itself.
  const PadLabel* c = Find(name, index);
  bool over = c && x >= 0 && y >= 0 && x < c->rect.width && y < c->rect.height;
  if (over && name == "Label16") StartHelpViewer();
  if (over && name == "Label19") SendKeystrokesAndWait("^+");
}

// --- the function keys -------------------------------------------------------------

namespace {
// A release over the key itself (all keys are 405 twips high).
bool InsideKey(double x, double y, double width) { return ReleasedOnKey(x, y, width, 405); }

void DropLast(std::string& s, size_t n) { s.resize(s.size() >= n ? s.size() - n : 0); }

// Whether the stroke records hold a start that no end has met yet: the
// press of the stroke now ending recorded it, and no reset came between.
bool AwaitsEnd(const std::string& startCells, const std::string& endCells) {
  return startCells.size() == endCells.size() + 2;
}
}  // namespace

void ZelFrm::Label7MouseDown(int button) {
  if (button == kLeftButton) {
    StartCell = std::string(sc::kSpecialToken);
    StartCells += StartCell;
    StartStroke();
  } else {
    PickFirstCandidate();
    FullReset();
  }
  PressedKey = "l7";
  ShowHeld(controls_, kSpecialKeyFace, true);
  window_.Repaint();
}

void ZelFrm::Label7MouseUp(int button, double x, double y) {
  if (PressedKey == "l7") {
    if (InsideKey(x, y, 605)) {
      if (button == kLeftButton && AwaitsEnd(StartCells, EndCells)) {
        Guarded("the special key", [&] {
          EndCell = std::string(sc::kSpecialToken);
          StrokeKinds += "l";
          EndCells += EndCell;
          EchoStrokeInCaption(StartCell, EndCell);
          SendComposition(std::string(sc::kSpecialToken));
          LookupHints(CompositionCode);
        });
      } else if (AwaitsEnd(StartCells, EndCells)) {
        // Released with another button: no token, and the start that the
        // press recorded goes again.
        DropLast(StartCells, 2);
      }
    } else {
      Guarded("the copy mode", [&] {
        // The press recorded a start that no stroke ends: it goes again,
        // so that the stroke records stay in step.
        if (AwaitsEnd(StartCells, EndCells)) DropLast(StartCells, 2);
        if (CopyToClipboard) {
          SetCaptionOf(Mutable("Label6", 72), "编辑");
          CopyToClipboard = false;
        } else {
          SetCaptionOf(Mutable("Label6", 72), "拷贝");
          CopyToClipboard = true;
          services_.clipboard.SetText(window_.EditText());
        }
      });
    }
  }
  ShowHeld(controls_, kSpecialKeyFace, false);
  window_.Repaint();
}

void ZelFrm::Label8MouseDown(int button) {
  if (button != kLeftButton) {
    PickFirstCandidate();
    FullReset();
  }
  PressedKey = "l8";
  ShowHeld(controls_, kBackspaceKeyFace, true);
  window_.Repaint();
}

void ZelFrm::EraseLastToken() {
  // The IME's letters of the last token.
  if (TypedImeKeys.empty()) {
    SendKeystrokes("{BS}");
    std::string suffix = ImeKeySuffix;
    FullReset();
    ImeKeySuffix = suffix;
    SendKeystrokes("{ESC}");
  } else {
    char d = ImeKeyLengths.empty() ? '\0' : ImeKeyLengths.back();
    if (d == '1' || d == '2') {
      SendKeystrokes("{BS}");
      DropLast(TypedImeKeys, 1);
      DropLast(ImeKeyLengths, 1);
      if (d == '2') {
        SendKeystrokes("{BS}");
        DropLast(TypedImeKeys, 1);
      }
    } else {
      SendKeystrokes("{BS}");
      EmptyCodeAndRecords();
    }
  }
  // Its characters in the composition code, and its entry in the stroke
  // records.
  if (!CompositionCode.empty()) {
    char t = TokenLengths.empty() ? '\0' : TokenLengths.back();
    if (t == '2' || t == '3') {
      DropLast(CompositionCode, static_cast<size_t>(t - '0'));
      DropLast(TokenLengths, 1);
      DropLast(StartCells, 2);
      DropLast(EndCells, 2);
      DropLast(StrokeKinds, 1);
    } else {
      EmptyCodeAndRecords();
    }
  }
}

void ZelFrm::EmptyCodeAndRecords() {
  ResetCode();
  ResetStrokeRecords();
}

void ZelFrm::Label8MouseUp(int button, double x, double y) {
  if (button == kLeftButton && PressedKey == "l8") {
    Guarded("the Backspace key", [&] {
      if (InsideKey(x, y, 605)) {
        EraseLastToken();
        // The hints follow the shorter composition (none: the hints clear
        // and the pick slots go back to the first candidate).
        LookupHints(CompositionCode);
      } else {
        // Clear: the whole edit pad.
        const size_t n = CharacterCount(window_.EditText());
        for (size_t i = 0; i < n; ++i) SendKeystrokes("{BS}");
        ResetComposition();
      }
    });
  }
  ShowHeld(controls_, kBackspaceKeyFace, false);
  if (TypedImeKeys.empty()) {
    for (size_t i = 0; i < ImeKeySuffix.size(); ++i) SendKeystrokes("{BS}");
    ImeKeySuffix.clear();
  }
  window_.Repaint();
}

void ZelFrm::Label12MouseDown() {
  PressedKey = "l12";
  ShowHeld(controls_, kEscKeyFace, true);
  window_.Repaint();
}

void ZelFrm::Label12MouseUp(int button, double x, double y) {
  if (button == kLeftButton && PressedKey == "l12") {
    if (InsideKey(x, y, 605)) {
      FullReset();
      SendKeystrokes("{ESC}");
      ResetKeyColours();
    } else {
      SendKeystrokes("{ENTER}");
    }
  } else if (button != kLeftButton) {
    PickFirstCandidate();
    FullReset();
  }
  ShowHeld(controls_, kEscKeyFace, false);
  window_.Repaint();
}

void ZelFrm::Label16MouseDown() {
  PressedKey = "l16";
  ShowHeld(controls_, kHelpKeyFace, true);
  window_.Repaint();
}

void ZelFrm::Label16MouseUp(double x, double y) {
  if (PressedKey != "l16") return;
  if (!InsideKey(x, y, 210)) Guarded("the word file", [&] { OpenWordFile(); });
  ShowHeld(controls_, kHelpKeyFace, false);
  window_.Repaint();
}

void ZelFrm::Label19MouseDown() {
  PressedKey = "l19";
  ShowHeld(controls_, kWordKeyFace, true);
  window_.Repaint();
}

void ZelFrm::Label19MouseUp(double x, double y) {
  if (PressedKey == "l19" && !InsideKey(x, y, 210)) SendKeystrokesAndWait("^{~}");
  ShowHeld(controls_, kWordKeyFace, false);
  window_.Repaint();
}

void ZelFrm::SendKeystrokesAndWait(const std::string& keys) {
  Guarded("typing " + keys, [&] {
    if (services_.keysAndWait) services_.keysAndWait(keys);
  });
}

// --- the candidate pad ----------------------------------------------------------

int PadCellAt(double x, double y) {
  for (int cell = 1; cell <= 6; ++cell) {
    double x1 = 600.0 * ((cell - 1) / 3), y1 = 405.0 * ((cell - 1) % 3);
    if (x1 < x && x < x1 + 600 && y1 < y && y < y1 + 405) return cell;
  }
  return 0;
}

int PickSlotIndex(int start, int end) {
  if (start < 1 || start > 6) return -1;
  if (end == kRightOrAbove) return 35 + start;
  if (end == kLeftOrBelow) return 41 + start;
  if (end < 1 || end > 6) return -1;
  int k = start == end ? 0 : start < end ? start : start - 1;
  return 6 * (end - 1) + k;
}

void ZelFrm::Label13MouseDown(int button, double x, double y) {
  ResetKeyColours();
  if (button != kLeftButton) {
    Label13MouseDown(1, 10, HintStrings[0].empty() ? 415 : 10);
    return;
  }
  Dragging = true;
  AnchorX = x / 2 + OriginLeft;
  AnchorY = y / 2 + OriginTop;
  if (int cell = PadCellAt(x, y)) PadStartCell = "+" + std::to_string(cell);
}

void ZelFrm::Label13MouseUp(int button, double x, double y) {
  if (button == kLeftButton) {
    Dragging = false;
    Guarded("moving the pad back", [&] { window_.MoveTo(OriginLeft, OriginTop); });
    Guarded("the pad stroke", [&] {
      int end = PadCellAt(x, y);
      if (!end) {
        if (x > 1200 || y < 0)
          end = kRightOrAbove;
        else if (x < 0 || y > 1215)
          end = kLeftOrBelow;
      }
      int start = PadStartCell.size() == 2 && PadStartCell[0] == '+' && PadStartCell[1] >= '1' &&
                          PadStartCell[1] <= '6'
                      ? PadStartCell[1] - '0'
                      : 0;
      if (!start || !end) return;
      // With no composition, the number pad's digits go straight into the
      // edit pad.
      struct Digit {
        int start, end;
        const char* digit;
      };
      static constexpr Digit kDigits[] = {
          {2, 2, "4"},
          {3, 3, "1"},
          {6, 6, "7"},
          {2, kRightOrAbove, "5"},
          {3, kRightOrAbove, "2"},
          {6, kRightOrAbove, "8"},
          {2, kLeftOrBelow, "6"},
          {3, kLeftOrBelow, "3"},
          {6, kLeftOrBelow, "9"},
      };
      if (CompositionCode.empty())
        for (const Digit& d : kDigits)
          if (d.start == start && d.end == end) {
            window_.ReplaceSelection(d.digit);
            return;
          }
      if (start == 5 && end == kLeftOrBelow) {
        SendKeystrokes("^ ");
        return;
      }
      int slot = PickSlotIndex(start, end);
      if (slot >= 0) SendPickKeys(PickSlot[static_cast<size_t>(slot)]);
    });
  } else if (CompositionCode.empty()) {
    std::string two = "+2";
    SendPickKeys(two);
  } else {
    auto set = [&](int n) { return !HintStrings[static_cast<size_t>(n - 1)].empty(); };
    bool none = std::all_of(HintStrings.begin(), HintStrings.end(),
                            [](const std::string& h) { return h.empty(); });
    if (set(4))
      Label13MouseUp(1, 610, 10);
    else if (set(5))
      Label13MouseUp(1, 610, 415);
    else if (set(6))
      Label13MouseUp(1, 610, 820);
    else if (set(1) && set(3))
      Label13MouseUp(1, 10, 820);
    else if (set(1) && set(2))
      Label13MouseUp(1, 10, 415);
    else if (none) {
      std::string two = "+2";
      SendPickKeys(two);
    }
  }
  ResetComposition();
  window_.Repaint();
}

// --- the pinyin key ---------------------------------------------------------------

void ZelFrm::LabelpyMouseDown() {
  PressedKey = "py";
  ShowHeld(controls_, kPinyinKeyFace, true);
  window_.Repaint();
}

void ZelFrm::LabelpyMouseUp() {
  if (PressedKey != "py") return;
  Guarded("handing the text to the pinyin pad", [&] {
    services_.clipboard.Clear();
    services_.clipboard.SetText(window_.EditText());
  });
  Guarded("showing the pinyin pad", [&] {
    if (services_.showPinyinPad) services_.showPinyinPad(services_.clipboard.Text());
  });
  Guarded("hiding the shape-code pad", [&] { window_.Hide(); });
  ShowHeld(controls_, kPinyinKeyFace, false);
  window_.Repaint();
}

// --- the grid ----------------------------------------------------------------

void ZelFrm::Label11MouseDown(int button, double x, double y) {
  if (button != kLeftButton) {
    // Another button: a left press in the candidate pad's first cell.
    Label13MouseDown(1, 10, 10);
    return;
  }
  Dragging = true;
  AnchorX = x / 2 + OriginLeft;
  AnchorY = y / 2 + OriginTop;
  SaveWindowOrigin();
  PressedKey.clear();
  StartStroke();
  for (char letter : kSearchOrder) {
    int column = ColumnIndex(letter);
    for (int row = 0; row < 3; ++row) {
      double x1 = 405.0 * column, y1 = 405.0 * row;
      if (x1 < x && x < x1 + 405 && y1 < y && y < y1 + 405) {
        PressedKey = sc::ColumnFirstName({column, row});
        StartCell = sc::RowFirstName({column, row});
        SetBack(KeyFace(column, row), kHighlightColour);
        if (letter == 'e' || letter == 'i') ShowLeftHints();
        if (letter == 'a' || letter == 'j') ShowRightHints();
        goto found;
      }
    }
  }
found:
  StartCells += StartCell;
  window_.Repaint();
}

void ZelFrm::StartStroke() {
  SetPadLabels({});
  HidePadLabels();
  HintStrings.fill("");
  ShowHintStrings();
}

bool ZelFrm::GridRelease(double x, double y) {
  // Keys and the bands beside the grid, column by column.
  const float nearLeft = 0.0f - 765.0f / 2.0f;
  const float nearRight = 2430.0f + 810.0f / 2.0f;
  for (char letter : kSearchOrder) {
    int column = ColumnIndex(letter);
    for (int row = 0; row < 3; ++row) {
      double y1 = 405.0 * row;
      if (!(y1 < y && y < y1 + 405)) continue;
      double x1 = 405.0 * column;
      bool inKey = x1 < x && x < x1 + 405;
      bool inBand = (letter == 'a' && nearLeft < x && x < 0) ||
                    (letter == 'i' && 2430 < x && x < nearRight) ||
                    (letter == 'j' && -765 < x && x < 0) || (letter == 'e' && 2430 < x && x < 3240);
      if (!inKey && !inBand) continue;
      sc::Key end{column, row};
      EndCell = sc::RowFirstName(end);
      if (inKey) SetBack(KeyFace(column, row), kHighlightColour);
      std::string token;
      if (PressedKey == sc::ColumnFirstName(end)) {
        token = sc::RowFirstName(end);
      } else if (std::optional<sc::Key> start = sc::KeyFromColumnFirstName(PressedKey)) {
        token = sc::StrokeToken(*start, end);
      }
      SendToken(token);
      return false;
    }
  }
  if (x >= 0 && y < 0) {  // above: the start key named column first
    EndCell = PressedKey;
    SendToken(PressedKey);
    return false;
  }
  if (x < -765 && y < 0) {  // the cancel corner
    ResetComposition();
    SendKeystrokes("{ESC}");
    ResetKeyColours();
    ShowPadLabels();
    return true;
  }
  std::optional<Region> region;
  if (x < -765 && y > 1215)
    region = kBelowLeft;
  else if (x > 3240 && y > 1215)
    region = kBelowRight;
  else if (x < -765 && 0 < y && y < 1215)
    region = kLeft;
  else if (0 < x && x <= 2430 && y > 1215)
    region = kBelow;
  else if (x > 3240 && 0 <= y && y <= 1215)
    region = kRight;
  if (region && !PressedKey.empty())
    SendToken(RegionToken(PressedKey, *region));
  else
    SendToken({});  // no token: the hints of the pending code come back
  return false;
}

void ZelFrm::SendToken(const std::string& token) {
  // A press on a line between keys hits no key: its stroke has no token
  // and types nothing; the hints of the pending code come back all the same.
  if (!token.empty()) SendComposition(token);
  LookupHints(CompositionCode);
}

void ZelFrm::Label11MouseUp(int button, double x, double y) {
  if (button != kLeftButton) {
    // Another button: with a composition pending, a left release in the
    // candidate pad's first cell, which with the press makes a tap there.
    if (CompositionCode.empty()) {
      std::string one = "+1";
      SendPickKeys(one);
    } else {
      Label13MouseUp(1, 10, 10);
    }
    ResetComposition();
    return;
  }
  Dragging = false;
  Guarded("moving the pad back", [&] { window_.MoveTo(OriginLeft, OriginTop); });
  Guarded("clearing the radical hints", [&] {
    ClearRightHints();
    ClearLeftHints();
  });
  bool cancelled = false;
  Guarded("the grid stroke", [&] { cancelled = GridRelease(x, y); });
  Guarded("the stroke echo", [&] { EchoStrokeInCaption(StartCell, EndCell); });
  // After the cancel corner the stroke records stay empty together, so
  // that they keep one entry per stroke of the composition; so they do
  // after another button's release ended the composition mid-stroke.
  if (!cancelled && AwaitsEnd(StartCells, EndCells)) {
    EndCells += EndCell;
    if (EndCell == StartCell)
      StrokeKinds += "s";
    else if (EndCell.size() >= 1 && std::string{EndCell.back(), EndCell.front()} == StartCell)
      StrokeKinds += "z";
    else
      StrokeKinds += "c";
  }
  window_.Repaint();
}

void ZelFrm::PickFirstCandidate() {
  if (CompositionCode.empty()) {
    std::string one = "+1";
    SendPickKeys(one);
  } else {
    SendPickKeys(PickSlot[0]);
  }
}

// --- hints -------------------------------------------------------------------

void ZelFrm::SetPanel(const char* name, bool shown) {
  for (const HintItem& h : kHintItems) {
    if (std::string_view(h.name) != name) continue;
    PadLabel* c = Mutable(h.name, h.index);
    if (h.radical == kBoxItem)
      SetOpaque(c, shown);
    else
      SetCaptionOf(c, shown ? h.Caption() : "");
  }
  window_.Repaint();
}

void ZelFrm::ShowLeftHints() { SetPanel("Label9", true); }
void ZelFrm::ClearLeftHints() { SetPanel("Label9", false); }
void ZelFrm::ShowRightHints() { SetPanel("Label10", true); }
void ZelFrm::ClearRightHints() { SetPanel("Label10", false); }

void ZelFrm::ShowHintStrings() {
  for (int n = 0; n < 6; ++n)
    if (ShownHints[static_cast<size_t>(n)] != HintStrings[static_cast<size_t>(n)])
      SetCaptionOf(Mutable("Label10", n), HintStrings[static_cast<size_t>(n)]);
  ShownHints = HintStrings;
  window_.Repaint();
}

void ZelFrm::SetPadLabels(const std::array<std::string, 6>& captions) {
  for (int n = 0; n < 6; ++n)
    if (ShownPadLabels[static_cast<size_t>(n)] != captions[static_cast<size_t>(n)])
      SetCaptionOf(Mutable("Label10", n + 6), captions[static_cast<size_t>(n)]);
  ShownPadLabels = captions;
  window_.Repaint();
}

void ZelFrm::HidePadLabels() {
  for (int n = 6; n < 12; ++n) SetOpaque(Mutable("Label10", n), false);
  window_.Repaint();
}

void ZelFrm::ShowPadLabels() {
  for (int n = 6; n < 12; ++n) SetOpaque(Mutable("Label10", n), true);
  window_.Repaint();
}

void ZelFrm::ResetPickSlots() { sc::ResetPickSlots(PickSlot); }

void ZelFrm::LookupHints(const std::string& code) {
  HintNotFound = false;
  HintStrings.fill("");
  ResetPickSlots();
  bool found = false;
  Guarded("the phrase hints", [&] {
    if (services_.hints) found = services_.hints(code, HintStrings, PickSlot);
  });
  HintNotFound = !found;
  ShowHintStrings();
}

// --- the composition -----------------------------------------------------------

void ZelFrm::TokenToImeKeys(const std::string& token) {
  if (std::optional<std::string> letters = sc::TokenImeKeys(token)) LastImeKeys = *letters;
}

void ZelFrm::ComposeSteps(const std::string& token) {
  TokenToImeKeys(token);
  CompositionCode += token;
  if (token.size() >= 1 && token.size() <= 3) TokenLengths += std::to_string(token.size());
  if (TokenLengths.size() == 1) ImeKeySuffix = IsTap(token) ? "" : ",";
  if (TokenLengths.size() == 2) {
    if (IsTap(token))
      ImeKeySuffix = ImeKeySuffix.substr(0, 1);
    else
      ImeKeySuffix += "a";
  }
  ImeKeySuffix = ImeKeySuffix.substr(0, 3);
  TypedImeKeys += LastImeKeys;
  if (LastImeKeys.size() == 1) ImeKeyLengths += "1";
  if (LastImeKeys.size() == 2) ImeKeyLengths += "2";
  if (TypedImeKeys.size() > 6) TypedImeKeys.resize(6);
  if (ImeKeyLengths.size() > 6) ImeKeyLengths.resize(6);
  if (ImeKeySuffix.empty()) {
    SendKeystrokes(LastImeKeys);
  } else if (TypedImeKeys.size() <= 3) {
    SendKeystrokes("{ESC}");
    SendKeystrokes(TypedImeKeys + ImeKeySuffix);
  } else {
    SendKeystrokes("{ESC}");
    SendKeystrokes(TypedImeKeys);
  }
}

void ZelFrm::SendComposition(const std::string& token) {
  Guarded("sending the composition", [&] { ComposeSteps(token); });
}

void ZelFrm::ReplayComposition(const std::string& token) {
  ComposeSteps(token);
  ReplayTokens += token;
}

void ZelFrm::EchoStrokeInCaption(const std::string& start, const std::string& end) {
  std::string piece;
  if (start == end) {
    piece = sc::KeyRadical(start);
  } else if (end.size() >= 1 && start == std::string{end.back(), end.front()}) {
    // Twice the radical of a key; the special key is none ("vl", "lv").
    std::string radical = start == sc::kSpecialToken ? std::string() : sc::KeyRadical(start);
    if (!radical.empty()) piece = "(" + radical + radical + ")";
  } else {
    auto keyRadical = [](const std::string& key) {
      return key == sc::kSpecialToken ? std::string() : sc::KeyRadical(key);
    };
    piece = "(" + keyRadical(start) + keyRadical(end) + ")";
  }
  StrokeEcho += piece;
  Caption = StrokeEcho;
  window_.SetCaption(Caption);
}

void ZelFrm::SendKeystrokes(const std::string& keys) {
  Guarded("typing " + keys, [&] {
    if (services_.keys) services_.keys(keys);
  });
}

void ZelFrm::SendPickKeys(std::string& keys) {
  if (keys.size() == 2 && keys[0] == '+')
    keys = keys.substr(1);
  else if (keys.size() >= 6 && keys.compare(0, 6, "{pgdn}") == 0 && keys.size() > 6)
    keys = "{pgdn}" + keys.substr(keys.size() - 1);
  SendKeystrokes(keys);
}

void ZelFrm::ResetComposition() {
  ResetCode();
  ResetStrokeRecords();
  ResetEcho();
}

void ZelFrm::FullReset() {
  ResetComposition();
  ReplayTokens.clear();
}

// --- re-segmentation ----------------------------------------------------------------

namespace {

// The replay rules: kind patterns (a bracket list "[c,l,z]" matches one of
// its letters) and the replay, a list of steps: T(x) a tap on key x, R(i)
// stroke i as it was made, X(x,y) a stroke from key x to key y; keys are
// Si and Ei, the start and end code of stroke i.
struct ReplayRule {
  std::vector<const char*> patterns;
  const char* replay;
};

const std::vector<ReplayRule>& ReplayRules() {
  static const std::vector<ReplayRule> rules = {
      {{"c"}, "X(E1,S1)"},
      {{"ss"}, "X(S1,E2)"},
      {{"sc"}, "X(S1,S2) T(E2)"},
      {{"cs"}, "T(S1) X(E1,E2)"},
      {{"sz"}, "X(S1,S2) T(S2)"},
      {{"zs"}, "T(S1) X(S1,E2)"},
      {{"ls"}, "T(S2) R(1)"},
      {{"sl"}, "R(2) T(S1)"},
      {{"cc", "cz", "cl"}, "T(S1) T(E1) R(2)"},
      {{"zc", "zz", "zl"}, "T(S1) T(S1) R(2)"},
      {{"sss", "zss", "css", "lss"}, "R(1) X(S2,E3)"},
      {{"ssc", "ssz", "ssl"}, "X(S1,E2) R(3)"},
      {{"scs"}, "X(S1,S2) X(E2,E3)"},
      {{"szs"}, "X(S1,S2) X(S2,E3)"},
      {{"ccs", "csc"}, "T(S1) X(E1,S2) X(E2,S3)"},
      {{"czs", "csz"}, "T(S1) X(E1,S2) X(S2,S3)"},
      {{"zcs", "zsc"}, "T(S1) X(S1,S2) X(E2,S3)"},
      {{"zzs", "zsz"}, "T(S1) X(S1,S2) X(S2,S3)"},
      {{"ssss"}, "X(S1,E2) X(S3,E4)"},
      {{"ss[c,l,z][c,l,z]"}, "X(S1,E2) R(3) R(4)"},
      {{"[c,l,s,z][c,l,z]ss", "lsss"}, "R(1) R(2) X(S3,E4)"},
      {{"[c,l,s,z]ss[c,l,z]"}, "R(1) X(S2,E3) R(4)"},
      {{"csss"}, "T(S1) X(E1,E2) X(S3,E4)"},
      {{"zsss"}, "T(S1) X(S1,E2) X(S3,E4)"},
      {{"[c,l,s,z]ssss"}, "R(1) X(S2,E3) X(S4,E5)"},
      {{"ssss[c,l,z]"}, "X(S1,E2) X(S3,E4) R(5)"},
      {{"ss[l,c,z]ss"}, "X(S1,E2) R(3) X(S4,E5)"},
      {{"ssscs"}, "X(S1,E2) X(S3,S4) X(E4,S5)"},
      {{"ssszs"}, "X(S1,E2) X(S3,S4) X(S4,S5)"},
      {{"scsss"}, "X(S1,S2) X(E2,S3) X(S4,E5)"},
      {{"szsss"}, "X(S1,S2) X(S2,S3) X(S4,E5)"},
      {{"[c,l,z][c,l,z][c,l,z]ss"}, "R(1) R(2) R(3) X(S4,E5)"},
      {{"[c,l,z][c,l,z]ss[c,l,z]"}, "R(1) R(2) X(S3,E4) R(5)"},
      {{"[c,l,z]ss[l,c,z][c,l,z]"}, "R(1) X(S2,E3) R(4) R(5)"},
      {{"ssssss"}, "X(S1,E2) X(S3,E4) X(S5,E6)"},
      {{"ssss[c,l,z][c,l,s,z]"}, "X(S1,E2) X(S3,E4) R(5) R(6)"},
      {{"[c,l,s,z]ss[c,l,z]ss"}, "R(1) X(S2,E3) R(4) X(S5,E6)"},
      {{"[c,l,z]ssss[c,l,z]"}, "R(1) X(S2,E3) X(S4,E5) R(6)"},
      {{"ss[c,l,z]ss[c,l,z]"}, "X(S1,E2) R(3) X(S4,E5) R(6)"},
      {{"[c,l,s,z][c,l,z][c,l,s,z][c,l,z]ss", "[c,l,z][c,l,s,z][c,l,z][c,l,s,z]ss",
        "[c,l,s,z][c,l,z][c,l,z][c,l,s,z]ss"},
       "R(1) R(2) R(3) R(4) X(S5,E6)"},
      {{"[c,l,s,z][c,l,z][c,l,s,z]ss[c,l,z]"}, "R(1) R(2) R(3) X(S4,E5) R(6)"},
      {{"[c,l,s,z]ss[c,l,z][c,l,z][c,l,s,z]", "[c,l,s,z]ss[c,l,z][c,l,s,z][c,l,z]"},
       "R(1) X(S2,E3) R(4) R(5) R(6)"},
      {{"[c,l,s,z][c,l,z]ss[c,l,z][c,l,s,z]", "[c,l,z][c,l,s,z]ss[c,l,z][c,l,s,z]"},
       "R(1) R(2) X(S3,E4) R(5) R(6)"},
  };
  return rules;
}

}  // namespace

bool KindsMatch(std::string_view pattern, std::string_view kinds) {
  size_t k = 0;
  for (size_t i = 0; i < pattern.size(); ++i, ++k) {
    if (k >= kinds.size()) return false;
    if (pattern[i] == '[') {
      size_t close = pattern.find(']', i);
      if (close == std::string_view::npos) return false;
      std::string_view list = pattern.substr(i + 1, close - i - 1);
      if (kinds[k] == ',' || list.find(kinds[k]) == std::string_view::npos) return false;
      i = close;
    } else if (pattern[i] != kinds[k]) {
      return false;
    }
  }
  return k == kinds.size();
}

const char* ReplayFor(std::string_view kinds) {
  for (const ReplayRule& rule : ReplayRules())
    for (const char* pattern : rule.patterns)
      if (KindsMatch(pattern, kinds)) return rule.replay;
  return nullptr;
}

void ZelFrm::ReplayCellStroke(const std::string& a, const std::string& b) {
  std::string token;
  std::optional<sc::Key> from = sc::KeyFromRowFirstName(a), to = sc::KeyFromRowFirstName(b);
  if (from && to) token = sc::StrokeToken(*from, *to);
  SendComposition(token);
  ReplayTokens += token;
}

void ZelFrm::ReplayStroke(const std::string& a, const std::string& b) {
  if (a != b) {
    ReplayCellStroke(a, b);
    EchoStrokeInCaption(a, b);
  } else {
    std::string named = a.size() == 2 ? std::string{a[1], a[0]} : a;
    ReplayComposition(named);
    EchoStrokeInCaption(a, named);
  }
}

void ZelFrm::ReplayAsRecorded(const std::string& a, const std::string& b) {
  if (a == b)
    ReplayComposition(a);
  else if (a.size() == 2 && b == std::string{a[1], a[0]})
    ReplayComposition(b);
  else
    ReplayCellStroke(a, b);
  EchoStrokeInCaption(a, b);
}

void ZelFrm::Text1Click() {
  ResetKeyColours();
  if (EndCells.size() >= 2 && EndCells.size() <= 12) {
    // The strokes are typed again from their records, which stay.
    ResetEcho();
    ResetCode();
    ReplayTokens.clear();
    SendKeystrokes("{ESC}");
    Guarded("the replay", [&] {
      const char* replay = ReplayFor(StrokeKinds);
      // A record out of step (it cannot be, but a replay from it would type
      // strokes that were never made) is not replayed.
      if (!replay || StrokeKinds.size() * 2 != EndCells.size() ||
          StartCells.size() != EndCells.size())
        return;
      auto code = [&](char which, char digit) {
        const std::string& cells = which == 'S' ? StartCells : EndCells;
        size_t at = 2 * static_cast<size_t>(digit - '1');
        return at + 2 <= cells.size() ? cells.substr(at, 2) : std::string();
      };
      std::string_view steps = replay;
      for (size_t i = 0; i < steps.size();) {
        char op = steps[i];
        if (op == 'T') {
          std::string x = code(steps[i + 2], steps[i + 3]);
          ReplayAsRecorded(x, x);
          i += 6;
        } else if (op == 'R') {
          char n = steps[i + 2];
          ReplayAsRecorded(code('S', n), code('E', n));
          i += 5;
        } else if (op == 'X') {
          ReplayStroke(code(steps[i + 2], steps[i + 3]), code(steps[i + 5], steps[i + 6]));
          i += 9;
        } else {
          ++i;
        }
      }
    });
  }
  LookupHints(ReplayTokens);
}

}  // namespace korvane::pelmora
