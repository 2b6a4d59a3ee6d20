/*
 * Turns presses, slides and releases on a drawn pad into pinyin keystrokes. A press captures the
 * label under the pointer; on the stroke area it picks an initial, a vowel or a function key,
 * moves then collect the vowel cells passed over, and the release composes one syllable from both
 * and sends it. Hit tests work from the geometry constants and cell tables, while the labels only
 * show the result, so the two have to agree. What was typed is remembered by piece, so that the
 * backspace key can take back a whole syllable. FormLoad must run after construction, because it
 * puts the keys in their places.
 */
#include "pelmora/pinyin/Pelmo.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "common/CompactLetters.h"
#include "pelmora/pinyin/SyllableTable.h"

namespace korvane::pelmora {
namespace {

// The eleven columns run from 675 to 5460 and the two rows from 870 to 1740. The vowel block, two
// rows of 435 from 0, ends exactly where the initial keys begin.
constexpr double kKeySize = 435;
constexpr double kGridLeft = 675;
constexpr double kUpperTop = 870;
constexpr double kLowerTop = 1305;
constexpr double kStripBottom = 1740;
// The strip above the edit pad, the edit keys included.
constexpr double kEditPadTop = 1800;

// The initial keys by column, upper then lower: the code a left press adds
// (a compact letter for zh, ch and sh, whose spelling the key shows), the
// key label, what a press with another button types and the key's colour.
constexpr InitialCell kInitialCells[11][2] = {
    {{"b", 0, "2", kSysButtonFace}, {"d", 1, "1", 0xFFFFFF}},
    {{"p", 2, "2", 0xFFFFFF}, {"t", 3, "2", 0xC0C0C0}},
    {{"m", 4, "2", 0xC0C0C0}, {"n", 5, "3", 0xFFFFFF}},
    {{"f", 6, "2", 0xFFFFFF}, {"l", 7, "4", 0xC0C0C0}},
    {{"g", 8, "2", 0xC0C0C0}, {"j", 9, "5", 0xFFFFFF}},
    {{"k", 11, "“”", 0xFFFFFF}, {"q", 10, "6", 0xC0C0C0}},
    {{"h", 12, "：", kSysButtonFace}, {"x", 13, "7", 0xFFFFFF}},
    {{"Z", 14, "；", 0xFFFFFF}, {"z", 15, "8", 0xC0C0C0}},
    {{"C", 17, "、", 0xC0C0C0}, {"c", 16, "9", 0xFFFFFF}},
    {{"S", 18, "？", 0xFFFFFF}, {"s", 19, "0", kSysButtonFace}},
    {{"y", 20, "。", kSysButtonFace}, {"w", 21, "，", 0xFFFFFF}},
};

// What an initial key shows: its code, a compact letter spelled out.
std::string InitialCaption(const InitialCell& cell) {
  // An empty spelling means that the letter is not a compact one, so the code is shown as it is.
  const std::string_view spelled = pinyin::SpellingOfCompactLetter(cell.code[0]);
  return spelled.empty() ? std::string(cell.code) : std::string(spelled);
}

// The vowel block, upper row then lower row, in cell order: the upper row
// spans cells 0 to 3 from the block's left, the lower row cells -1 to 4.
constexpr VowelCell kUpperVowels[4] = {{"o", 4, "o", "o", 0xC000},
                                       {"n", 5, "n", "N", 0xC0FFC0},
                                       {"ng", 6, "ng", "G", 0xC000},
                                       {"ü/r", 7, "r", "v", 0x8080FF}};
// The fields are caption, key1 label, press code, track code and colour. The codes differ where
// ComposeSyllable must tell a pressed key from a passed one: a press on n gives "n", a pass "N".
// The letters e and n occur twice in this row, with labels of their own.
constexpr VowelCell kLowerVowels[6] = {{"e", 8, "e", "e", 0xC000}, {"u", 3, "u", "u", 0xC0FFC0},
                                       {"a", 0, "a", "a", 0xC000}, {"i", 1, "i", "i", 0xC0FFC0},
                                       {"e", 2, "e", "e", 0xC000}, {"n", 9, "n", "N", 0xC0FFC0}};
// Subtracted from a cell number to get the index in kLowerVowels: cell -1 is index 0, cell 4 is
// index 5.
constexpr int kFirstLowerCell = -1;
// The lower row's outer keys, shown only during a stroke.
constexpr const VowelCell& kLeftFeedbackKey = kLowerVowels[0];
constexpr const VowelCell& kRightFeedbackKey = kLowerVowels[5];

// Function keys: design (caption, left, top, rest colour, text colour) and
// hit cells (two columns of 435 from 5520, rows of 217.5 from 960).
struct FunctionKeyDesign {
  const char* caption;
  double left, top;
  uint32_t back, fore;
};
// The position in this table is also the index of the "fnkey" label and the number that
// kFunctionCells refers to.
constexpr FunctionKeyDesign kFunctionKeys[5] = {
    {"PgUp", 5520, 960, 0x404080, 0xFFFFFF}, {"PgDn", 5880, 960, 0xC0C000, 0x40},
    {"sp", 5520, 1200, 0xFFFFFF, 0x40},      {"  '", 5880, 1200, 0x404080, 0xFFFFFF},
    {"Cr↑", 5880, 1440, 0xFFFFFF, 0x40},
};
// A null code marks a place without a key; FunctionKeyAt reports it as no hit.
constexpr FunctionCell kFunctionCells[3][2] = {
    {{"pgup", 0, "{PGUP}"}, {"pgdn", 1, "{PGDN}"}},
    {{"sp", 2, " "}, {"'", 3, "{'}"}},
    {{nullptr, -1, nullptr}, {"ctrlr", 4, "^+"}},
};

// The legends on the initial keys: what a press with another button types
// on the key of the column and row (lower: row 1), its character `part`
// (the quotes “” have a legend each).
struct LegendDesign {
  int column, row, part;
  double left, top;
};
// The position here is the index of the "nkey" label that shows the legend.
constexpr LegendDesign kLegends[18] = {
    {0, 1, 0, 840, 1560},  {1, 1, 0, 1320, 1560}, {2, 1, 0, 1680, 1560},  {3, 1, 0, 2160, 1560},
    {4, 1, 0, 2520, 1560}, {5, 1, 0, 3000, 1560}, {6, 1, 0, 3480, 1560},  {7, 1, 0, 3840, 1560},
    {8, 1, 0, 4320, 1560}, {9, 1, 0, 4800, 1560}, {10, 1, 0, 5160, 1560}, {10, 0, 0, 5160, 1080},
    {9, 0, 0, 4680, 1080}, {8, 0, 0, 4320, 1080}, {7, 0, 0, 3840, 1080},  {6, 0, 0, 3360, 1080},
    {5, 0, 1, 3000, 1080}, {5, 0, 0, 2880, 1080},
};

// The character `part` (counted from 0) of a UTF-8 text; "" past its end.
std::string CharacterOf(std::string_view utf8, int part) {
  // Bytes of the form 10xxxxxx continue a character, so a step passes the lead byte and those
  // after it. For “”, six bytes, part 1 moves start from 0 to 3 and end to 6.
  size_t start = 0;
  for (int n = 0; n < part && start < utf8.size(); ++n)
    for (++start; start < utf8.size() && (utf8[start] & 0xC0) == 0x80;) ++start;
  if (start >= utf8.size()) return {};
  size_t end = start + 1;
  while (end < utf8.size() && (utf8[end] & 0xC0) == 0x80) ++end;
  return std::string(utf8.substr(start, end - start));
}

std::string LegendCaption(const LegendDesign& legend) {
  return CharacterOf(kInitialCells[legend.column][legend.row].otherButton, legend.part);
}

// The edit keys' faces at rest.
constexpr uint32_t kBackspaceFace = kSysHighlight;
constexpr uint32_t kEscFace = 0xC000;

// The keys' letters: a fixed-width face of 16 pixels, bold; 宋体 for the
// ü/r key.
constexpr LabelFont kLetterFont{LabelFamily::Fixedsys, 12, true};
constexpr LabelFont kSongFont{LabelFamily::Song, 12, false};

PadLabel MakeLabel(std::string name, int index, TwipsRect rect, bool opaque, uint32_t back,
                   std::string caption, uint32_t fore, std::optional<LabelFont> font = {}) {
  PadLabel l;
  l.name = std::move(name);
  l.index = index;
  l.rect = rect;
  l.opaque = opaque;
  l.back = back;
  l.caption = std::move(caption);
  l.fore = fore;
  // Other labels: the platform's font, no taller than the label (8 to 11
  // pixels).
  const int pixels = std::clamp(kPadScale.YToPixels(rect.height), 8, 11);
  // Converts pixels to points, 72 to the inch: at 96 dots per inch 8 pixels become 6 points. A
  // font that is passed in is taken unchanged.
  l.font = font.value_or(LabelFont{LabelFamily::System, pixels * 72 / kPadScale.DpiY(), false});
  return l;
}

// A run repeats a single letter, so its first character identifies it; empty slots are passed
// over.
bool HasRun(const std::array<std::string, 10>& runs, char letter) {
  for (const std::string& run : runs)
    if (!run.empty() && run[0] == letter) return true;
  return false;
}

}  // namespace

// Returning false is what keeps the pinyin pad on screen: LabelvqMouseUp hides the window only
// after a true. The message appears once per object, however often the key is pressed.
bool AbsentShapeCodePad::Show() {
  if (!reported_) {
    reported_ = true;
    std::fprintf(stderr,
                 "pelmora: the shape-code pad is not part of this build; the pinyin pad stays\n");
  }
  return false;
}

// Spells out codes of one or two letters in place and leaves other lengths, the empty code
// included, as they are.
void SpellKeyCodePairVowelsKept(std::string& code) {
  auto one = [](char c) -> std::string {
    const std::string_view compact = pinyin::SpellingOfCompactLetter(c);
    if (!compact.empty()) return std::string(compact);
    switch (c) {
      case 'A':
        return "a";
      case 'E':
        return "e";
      case 'O':
        return "o";
      case 'R':
        return "r";
      default:
        return std::string(1, c);
    }
  };
  // In a pair the capitals A, E and O are kept, while alone they become small: "A" gives "a", but
  // "AR" gives "Ar".
  auto ofTwo = [&](char c) -> std::string {
    if (c == 'A' || c == 'E' || c == 'O') return std::string(1, c);
    return one(c);
  };
  if (code.size() == 1) {
    code = one(code[0]);
  } else if (code.size() == 2) {
    code = ofTwo(code[0]) + ofTwo(code[1]);
  }
}

// Left and top edges belong to a key, right and bottom edges to the next one. The point (1110,
// 1305) is column 1, lower row, the t key. On a miss the result is null and *column is not
// written.
const InitialCell* InitialKeyAt(double x, double y, int* column) {
  if (x < kGridLeft || x >= kGridLeft + 11 * kKeySize || y < kUpperTop || y >= kStripBottom)
    return nullptr;
  int c = static_cast<int>((x - kGridLeft) / kKeySize);
  if (c > 10) return nullptr;
  if (column) *column = c;
  return &kInitialCells[c][y >= kLowerTop ? 1 : 0];
}

// The y is measured from the top of the strip, and x against the block's current left. With the
// block at 240, the point (100, 500) has offset -0.32 and falls on cell -1 of the lower row, the
// outer e.
const VowelCell* VowelKeyAt(double blockLeft, double x, double y) {
  if (y < 0 || y >= 2 * kKeySize) return nullptr;
  bool lower = y >= kKeySize;
  // Cells by offset from the block's left: upper 0..3, lower -1..4.
  double offset = (x - blockLeft) / kKeySize;
  if (offset < (lower ? -1 : 0)) return nullptr;
  // A cast alone would truncate -0.32 to 0 and pick the wrong cell, so negative offsets are mapped
  // to -1 by hand.
  int cell = offset < 0 ? -1 : static_cast<int>(offset);
  // Guard against rounding at the cell edges: the half-open test decides.
  while (blockLeft + kKeySize * cell > x) --cell;
  while (blockLeft + kKeySize * (cell + 1) <= x) ++cell;
  if (lower) return cell >= -1 && cell <= 4 ? &kLowerVowels[cell - kFirstLowerCell] : nullptr;
  return cell >= 0 && cell <= 3 ? &kUpperVowels[cell] : nullptr;
}

// The cells adjoin without gaps and are larger than the drawn labels, so a press slightly beside a
// label still counts.
const FunctionCell* FunctionKeyAt(double x, double y) {
  if (x < 5520 || x >= 6390 || y < 960 || y >= 1612.5) return nullptr;
  int column = x < 5955 ? 0 : 1;
  int row = y < 1177.5 ? 0 : y < 1395 ? 1 : 2;
  const FunctionCell* cell = &kFunctionCells[row][column];
  return cell->code ? cell : nullptr;
}

Pelmo::Pelmo(PelmoWindow& window, KeySender sendKeysNow, Clipboard& clipboard,
             InputMethodSwitch& inputMethods, ShapeCodePadOpener& shapeCodePad,
             std::string inputMethod)
    : window_(window),
      sendKeysNow_(std::move(sendKeysNow)),
      clipboard_(clipboard),
      inputMethods_(inputMethods),
      shapeCodePad_(shapeCodePad),
      startInputMethod_(std::move(inputMethod)) {
  if (startInputMethod_.empty()) startInputMethod_ = kDefaultPinyinInputMethod;
  constexpr uint32_t kD = kDefaultColour;
  // The grid and vowel keys start at 0, 0 with no caption; ResetInitialKeys and PlaceVowelBlock
  // fill them in.
  const TwipsRect key{0, 0, kKeySize, kKeySize};
  auto& L = labels_;
  L.push_back(MakeLabel("Labelvq", -1, {0, 1680, 495, 180}, true, kModeKeyColour, "Zelta", kD));
  L.push_back(MakeLabel("Label_esc", -1, {0, 1320, 495, 375}, false, kD, "", kD));
  L.push_back(MakeLabel("Label_bk", -1, {0, 960, 495, 375}, false, kD, "", kD));
  L.push_back(MakeLabel("Label2", 1, {120, 1320, 375, 255}, false, kD, "放弃", kSysHighlightText));
  L.push_back(MakeLabel("Label3", 1, {0, 1560, 495, 135}, false, kD, "回车", 0x404040));
  L.push_back(MakeLabel("Label3", 0, {0, 1200, 495, 135}, false, kD, "清除", 0xC000));
  L.push_back(MakeLabel("Label2", 0, {120, 960, 375, 255}, false, kD, "退格", kSysHighlightText));
  L.push_back(MakeLabel("Label1", 0, {0, 960, 495, 375}, true, kBackspaceFace, "", kD));
  L.push_back(MakeLabel("Label1", 1, {0, 1320, 495, 375}, true, kEscFace, "", kD));
  // This transparent label spans the edit keys as well as the grid. PointerPress acts only on it,
  // Label_bk, Label_esc and Labelvq, so a hit must find these and not the faces they cover. In the
  // list it stands after the edit keys and before the grid's keys and legends.
  L.push_back(MakeLabel("keyinput1", -1, {0, 0, 6615, 1935}, false, kD, "", kD));
  for (int i = 17; i >= 0; --i)
    L.push_back(MakeLabel("nkey", i, {kLegends[i].left, kLegends[i].top, 135, 255}, false, kD,
                          LegendCaption(kLegends[i]), 0x404080));
  for (int i = 3; i >= 0; --i) {
    const auto& f = kFunctionKeys[i];
    L.push_back(MakeLabel("fnkey", i, {f.left, f.top, 375, 255}, true, f.back, f.caption, f.fore));
  }
  for (int i = 7; i >= 0; --i)
    L.push_back(MakeLabel("key1", i, key, true, kD, "", 0x40, i == 7 ? kSongFont : kLetterFont));
  for (int i = 21; i >= 0; --i)
    L.push_back(MakeLabel("key0", i, key, true, kD, "", 0x40, kLetterFont));
  L.push_back(MakeLabel("Label4", 1, {5520, 120, 735, 255}, false, kD, "(ü/r)(i)", kD));
  L.push_back(MakeLabel("Label4", 0, {5760, 0, 495, 255}, false, kD, "ui->", kD));
  const auto& f4 = kFunctionKeys[4];
  L.push_back(
      MakeLabel("fnkey", 4, {f4.left, f4.top, 375, 255}, true, f4.back, f4.caption, f4.fore));
  L.push_back(MakeLabel("key1", 8, key, true, kD, "", 0x40, kLetterFont));
  L.push_back(MakeLabel("key1", 9, key, true, kD, "", 0x40, kLetterFont));
  text1_ = {0, 2040, 6615, 735};
  caption_ = kPelmoTitle;
  ImeLayout = startInputMethod_;
}

// A label that does not exist throws, so a mistyped name or index shows up at once instead of
// being passed over.
PadLabel& Pelmo::At(std::string_view name, int index) {
  if (PadLabel* l = FindLabel(labels_, name, index)) return *l;
  throw std::out_of_range("no label " + FullLabelName(name, index));
}

const PadLabel& Pelmo::Label(std::string_view name, int index) const {
  return const_cast<Pelmo*>(this)->At(name, index);
}

// caption_ takes the wanted title even while the window shows the message, which lets the callback
// given in FormLoad restore it later.
void Pelmo::SetCaption(const std::string& caption) {
  caption_ = caption;
  // With no input method to type into, the title goes on saying so.
  const std::string& unavailable = editPadInputMethod_.Unavailable();
  window_.SetCaption(!unavailable.empty() ? unavailable : caption);
}

// Assigning through the base reference resets just the fields of PelmoTypedState. A field that
// should be forgotten here has to live in that struct.
void Pelmo::ResetTyped() {
  static_cast<PelmoTypedState&>(*this) = PelmoTypedState{};
  SetCaption(TypedHistory);
}

// All keystrokes of the pad pass through here. The input method object gets the keys first and
// calls back with those to send; with no sender set, the callback does nothing.
void Pelmo::SendKeysNow(const std::string& keys) {
  editPadInputMethod_.Type(keys, [this](const std::string& held) {
    if (sendKeysNow_) sendKeysNow_(held);
  });
}

// ---- Layout ----

void Pelmo::FormLoad() {
  Guarded("pinyin pad load", [&] {
    VowelBlockLeft = 0;
    VowelBlockTop = 0;
  });
  Guarded("pinyin pad load", [&] { PlaceVowelBlock(0, 0); });
  Guarded("pinyin pad load", [&] { ResetStrokePad(); });
  Guarded("pinyin pad load", [&] { ResetInitialKeys(); });
  Guarded("pinyin pad load", [&] { SaveWindowOrigin(); });
  Guarded("pinyin pad load", [&] { ImeLayout = startInputMethod_; });
  // Has to follow PlaceVowelBlock, which makes the outer keys visible along with the others.
  Guarded("pinyin pad load", [&] { SetFeedbackKeys(false); });
  SetCaption(caption_);
  // The title says "No input method" while it holds, and then shows the
  // caption again.
  editPadInputMethod_.Choose(kPinyinInputMethods,
                             [this](const std::string&) { SetCaption(caption_); });
}

void Pelmo::FormResize(double clientWidth, double clientHeight) {
  text1_ = EditPadBelowStrip(kEditPadTop, clientWidth, clientHeight);
}

void Pelmo::SaveWindowOrigin() {
  auto [left, top] = window_.Position();
  OriginLeft = left;
  OriginTop = top;
}

// Trims the stroke area from the constructor's 6615 by 1935, so that it ends level with the lower
// row of initial keys.
void Pelmo::ResetStrokePad() { At("keyinput1").rect = {0, 0, 6525, 1740}; }

// Restores the colours too, which is how the highlight of a pressed key disappears on release.
void Pelmo::ResetInitialKeys() {
  for (int column = 0; column < 11; ++column)
    for (int row = 0; row < 2; ++row) {
      const InitialCell& cell = kInitialCells[column][row];
      PadLabel& k = At("key0", cell.key0);
      k.rect = {kGridLeft + kKeySize * column, row == 1 ? kLowerTop : kUpperTop, kKeySize,
                kKeySize};
      k.back = cell.back;
      k.caption = InitialCaption(cell);
    }
}

// Moves the ten vowel keys together and puts back their rest colours and captions, the two outer
// ones included. Cell 2 of a block at 240 stands at 240 + 870 = 1110.
void Pelmo::PlaceVowelBlock(double x, double y) {
  auto place = [&](const VowelCell& cell, int offset, double top) {
    PadLabel& k = At("key1", cell.key1);
    k.rect = {x + kKeySize * offset, top, kKeySize, kKeySize};
    k.back = cell.back;
    k.opaque = true;
    k.caption = cell.caption;
  };
  for (int i = 0; i < 4; ++i) place(kUpperVowels[i], i, y);
  for (int i = 0; i < 6; ++i) place(kLowerVowels[i], kFirstLowerCell + i, y + kKeySize);
}

// Hiding affects only the look: VowelKeyAt goes by geometry and finds these two cells either way.
void Pelmo::SetFeedbackKeys(bool shown) {
  for (const VowelCell* cell : {&kRightFeedbackKey, &kLeftFeedbackKey}) {
    PadLabel& k = At("key1", cell->key1);
    k.opaque = shown;
    k.caption = shown ? cell->caption : "";
  }
}

// ---- Pointer routing ----

bool Pelmo::OnEditPad(double x, double y) const { return text1_.Contains(x, y); }

std::string Pelmo::ControlAt(double x, double y) const {
  if (OnEditPad(x, y)) return "Text1";
  const PadLabel* l = LabelAt(labels_, x, y);
  return l ? l->FullName() : "";
}

void Pelmo::PointerPress(int button, double x, double y) {
  if (!captured_.empty()) return;  // a second button during a stroke
  const PadLabel* l = OnEditPad(x, y) ? nullptr : LabelAt(labels_, x, y);
  if (!l) return;
  const std::string target = l->FullName();
  // Any label is captured, even one without a handler; until the release, further presses are
  // ignored.
  captured_ = target;
  capturedButton_ = button;
  // The label's position is kept from the press, so later coordinates of the stroke refer to the
  // same origin.
  capturedLeft_ = l->rect.left;
  capturedTop_ = l->rect.top;
  double lx = x - capturedLeft_, ly = y - capturedTop_;
  if (target == "keyinput1")
    Keyinput1MouseDown(button, lx, ly);
  else if (target == "Label_bk")
    LabelBkMouseDown();
  else if (target == "Label_esc")
    LabelEscMouseDown();
  else if (target == "Labelvq")
    LabelvqMouseDown();
}

void Pelmo::PointerMove(int buttons, double x, double y) {
  if (captured_.empty()) {
    // Buttons held without a press on the pad belong to no stroke of it.
    if (ControlAt(x, y) == "keyinput1") {
      const PadLabel& k = Label("keyinput1");
      Keyinput1MouseMove(0, x - k.rect.left, y - k.rect.top);
    }
    return;
  }
  if (captured_ == "keyinput1") Keyinput1MouseMove(buttons, x - capturedLeft_, y - capturedTop_);
}

void Pelmo::PointerRelease(int button, double x, double y) {
  // The stroke ends with the release of the button that began it.
  if (captured_.empty() || button != capturedButton_) return;
  std::string target = captured_;
  // Cleared before the handler runs, because PointerPress refuses new presses while this is set; a
  // handler that throws cannot leave the pad blocked.
  captured_.clear();
  double lx = x - capturedLeft_, ly = y - capturedTop_;
  if (target == "keyinput1")
    Keyinput1MouseUp(button, lx, ly);
  else if (target == "Label_bk")
    LabelBkMouseUp(lx, ly);
  else if (target == "Label_esc")
    LabelEscMouseUp(lx, ly);
  else if (target == "Labelvq")
    LabelvqMouseUp();
}

// ---- Strokes ----

void Pelmo::Keyinput1MouseDown(int button, double x, double y) {
  // Comes first, since the anchor below is computed from the saved origin and the release moves
  // the window back to it.
  SaveWindowOrigin();
  static_cast<PelmoStrokeState&>(*this) = PelmoStrokeState{};
  // Makes the window slide against the pointer at half its travel. With the origin at 300, a press
  // at x = 1000 gives the anchor 800; when x reads 1400, the window goes to 800 - 700 = 100.
  AnchorX = x / 2 + OriginLeft;
  AnchorY = y / 2 + OriginTop;
  HitInitialKey(button, x, y);
  HitVowelKey(button, x, y);
  HitFunctionKey(x, y);
  SetFeedbackKeys(true);
}

// InitialPressed stands for the whole band, not for a key: a press on a function key sets it as
// well but adds no code.
void Pelmo::HitInitialKey(int button, double x, double y) {
  if (!(y > kUpperTop && y <= kStripBottom)) return;
  InitialPressed = true;
  int column = 0;
  if (const InitialCell* cell = InitialKeyAt(x, y, &column)) {
    if (button == kLeftButton) {
      StrokeCode += cell->code;
      // Puts the block so that its cell 1 is straight above the pressed key. For column 2 the left
      // is 1110, so cell 1 starts at 1545, as the key does, and moving up enters a first in any
      // column.
      VowelBlockLeft = 240 + kKeySize * column;
      VowelBlockTop = 0;
    } else {
      // Another button types the legend at once and leaves the stroke code alone.
      SendKeysNow(cell->otherButton);
    }
    At("key0", cell->key0).back = kHighlightColour;
  }
  PlaceVowelBlock(VowelBlockLeft, VowelBlockTop);
}

void Pelmo::HitVowelKey(int button, double x, double y) {
  if (!(y >= 0 && y <= kUpperTop)) return;
  if (button == kLeftButton) {
    VowelPressed = true;
    if (const VowelCell* cell = VowelKeyAt(VowelBlockLeft, x, y)) {
      // Replaces the code, where an initial key appends to it: a stroke begun on a vowel has no
      // initial.
      StrokeCode = cell->pressCode;
      At("key1", cell->key1).back = kHighlightColour;
    }
  } else {
    SendKeysNow("1");
  }
}

// Nothing is typed yet. The code is only remembered, and SendFunctionKey compares it at the
// release.
void Pelmo::HitFunctionKey(double x, double y) {
  if (const FunctionCell* cell = FunctionKeyAt(x, y)) {
    FunctionKeyCode = cell->code;
    At("fnkey", cell->fnkey).back = kHighlightColour;
  }
}

void Pelmo::Keyinput1MouseMove(int buttons, double x, double y) {
  if (buttons == kLeftButton && MaySlide(window_)) {
    Guarded("pinyin pad slide", [&] { window_.MoveTo(AnchorX - x / 2, AnchorY - y / 2); });
  }
  // Samples count only after a press on the initials or the vowels, and only inside the two vowel
  // rows less a margin of 15 at top and bottom.
  if (x >= 0 && x < 6765 && y >= 15 && y < 855 && (InitialPressed || VowelPressed))
    TrackVowelKeys(x, y);
}

void Pelmo::TrackVowelKeys(double x, double y) {
  if (!(y >= 0 && y <= kUpperTop)) return;
  // One letter is added per move event, so the length of a run reflects how many samples fell on
  // the cell, not the distance covered.
  if (const VowelCell* cell = VowelKeyAt(VowelBlockLeft, x, y)) VowelTrack += cell->trackCode;
}

void Pelmo::Keyinput1MouseUp(int /*button*/, double x, double y) {
  // Goes before the resets, because it needs the code, the track and the press flags of this
  // stroke.
  ComposeSyllable(VowelTrack);
  Guarded("pinyin pad release", [&] { window_.MoveTo(OriginLeft, OriginTop); });
  Guarded("pinyin pad release", [&] { ResetInitialKeys(); });
  Guarded("pinyin pad release", [&] { SendFunctionKey(x, y); });
  Guarded("pinyin pad release", [&] { SetFeedbackKeys(false); });
  static_cast<PelmoHeldState&>(*this) = PelmoHeldState{};
}

// Types only when the release falls on the cell that was pressed; sliding off the key cancels it.
void Pelmo::SendFunctionKey(double x, double y) {
  const FunctionCell* cell = FunctionKeyAt(x, y);
  if (!cell || FunctionKeyCode != cell->code) return;
  SendKeysNow(cell->keystrokes);
  At("fnkey", cell->fnkey).back = kFunctionKeys[cell->fnkey].back;
}

// ---- Composer ----

void Pelmo::SendSyllable(const std::string& piece) {
  if (piece.empty()) return;
  SendKeysNow(piece);
  TypedHistory += piece;
  if (piece.size() <= 6) PieceLengths += static_cast<char>('0' + piece.size());
  SetCaption(TypedHistory);
}

// Builds candidates from the pressed key's code, the cells passed over and the cell of the
// release, and sends the first that NormalizeSyllable does not leave empty. The flag `sent` limits
// a stroke to one syllable, so the order of the attempts is their priority.
void Pelmo::ComposeSyllable(std::string& track) {
  std::string& code = StrokeCode;
  const std::string last = track.empty() ? "" : track.substr(track.size() - 1);
  bool sent = false;
  auto send = [&](const std::string& piece) {
    SendSyllable(piece);
    sent = true;
  };
  auto attempt = [&](std::string candidate) {
    NormalizeSyllable(candidate);
    if (!candidate.empty() && !sent) send(candidate);
  };
  auto expanded = [](std::string s) {
    SpellKeyCodePairVowelsKept(s);
    return s;
  };

  // Cut the track into runs of one letter: a cell held for n samples gives
  // n - 1 letters; a lone sample ends the scan. Letters after the tenth run
  // are not looked at.
  size_t slots = 0;
  // The track "aaaNN" gives the runs "aa" and "N" and two slots. A lone sample takes a slot too,
  // though its run stays empty, and stops the scan. With two or more slots a first run of up to
  // three letters is dropped, as the "aa" is here.
  for (size_t p = 0; p < track.size() && slots < TrackRuns.size();) {
    bool same = p + 1 < track.size() && track[p + 1] == track[p];
    if (same) {
      TrackRuns[slots] += track[p];
      ++p;
    } else if (TrackRuns[slots].empty()) {
      ++slots;
      break;
    } else {
      ++slots;
      ++p;
    }
  }
  // The cell held first counts only when it was held long enough.
  if (slots >= 2 && TrackRuns[0].size() <= 3) TrackRuns[0].clear();

  if (code == "e" && last == "N") send("en");
  // A release on ng after passing o or e gives the endings ong and eng, so d, o, ng becomes
  // "dong". If both cells were passed, ong goes first.
  if (last == "G") {
    if (HasRun(TrackRuns, 'o')) attempt(expanded(code) + "ong");
    if (HasRun(TrackRuns, 'e')) attempt(expanded(code) + "eng");
  }
  // A tap on the ü/r key is sent as it is, without NormalizeSyllable.
  if (code == "r" && track.empty() && VowelPressed && !sent) send("r");
  if (!code.empty() && track.empty() && InitialPressed) attempt(expanded(code));
  // When a stroke begun on a vowel goes on to another cell, the track already contains the pressed
  // vowel. Keeping the code would double it, a to n giving "aan"; without a second slot the vowel
  // is tried alone.
  if (VowelPressed && code != "r") {
    if (slots > 1)
      code.clear();
    else
      attempt(code);
  }
  // Endings of three parts: a glide, a vowel and the cell of the release. The code g with u, a and
  // ng gives "guang", provided the run of u has at least four letters, or it would have been
  // dropped above.
  if (slots >= 3 && !sent) {
    const std::string e = expanded(code);
    bool u = HasRun(TrackRuns, 'u'), v = HasRun(TrackRuns, 'v'), a = HasRun(TrackRuns, 'a'),
         i = HasRun(TrackRuns, 'i'), o = HasRun(TrackRuns, 'o'), ee = HasRun(TrackRuns, 'e');
    // These two come before the general pair below, which spells a passed v as u.
    if (code == "r" && v && ee && last == "N") attempt(e + "ven");
    if (code == "r" && v && a && last == "N") attempt(e + "van");
    if ((u || v) && a) {
      if (last == "N")
        attempt(e + "uan");
      else if (last == "i")
        attempt(e + "uai");
      else if (last == "G")
        attempt(e + "uang");
    }
    if (i && a) {
      if (last == "o")
        attempt(e + "iao");
      else if (last == "N")
        attempt(e + "ian");
      else if (last == "G")
        attempt(e + "iang");
    }
    // The plain ong was already tried above, so "jiong" is sent only if "jong" came out empty.
    if (i && o && last == "G") attempt(e + "iong");
  }
  const std::string lastExpanded = expanded(last);
  // Changed in place only now, because the tests above compare the raw code.
  SpellKeyCodePairVowelsKept(code);
  if (!sent) {
    // The runs are tried in the order they were passed, each between the code and the last cell:
    // b, a run of a and a release on i try "bai".
    for (const std::string& run : TrackRuns) {
      if (run.empty()) continue;
      attempt(code + expanded(run.substr(0, 1)) + lastExpanded);
      if (sent) break;
    }
  }
  // The last resort leaves out the runs. When b was followed by a alone, the loop tried "baa", and
  // this offers "ba".
  if (!sent) attempt(code + lastExpanded);
}

// ---- Edit keys ----

void Pelmo::LabelBkMouseDown() {
  PressedLabel = "lbbk";
  At("Label1", 0).back = kPressedColour;
}

void Pelmo::LabelBkMouseUp(double x, double y) {
  if (PressedLabel == "lbbk") {
    // The coordinates are relative to the label, whose size is given here. Releasing off the key
    // is a second command, not a cancel.
    bool inside = ReleasedOnKey(x, y, 495, 375);
    if (inside) {
      // The last piece decides how much goes. After "ni" and "hao" the lengths are "23", so three
      // backspaces are sent and "ni" with "2" remains. With no length recorded, a single backspace
      // is sent.
      char d = PieceLengths.empty() ? '\0' : PieceLengths.back();
      if (d >= '1' && d <= '6') {
        int n = d - '0';
        SendKeysNow("{BS}");
        if (!TypedHistory.empty()) {
          TypedHistory.pop_back();
          if (!PieceLengths.empty()) PieceLengths.pop_back();
          for (int i = 1; i < n; ++i) {
            SendKeysNow("{BS}");
            if (!TypedHistory.empty()) TypedHistory.pop_back();
          }
        }
      } else {
        SendKeysNow("{BS}");
      }
      SetCaption(TypedHistory);
    } else {
      // Released off the key, it clears the edit pad with one backspace per character. The count
      // is taken before the first one is sent, so changes to the text do not affect the loop.
      size_t count = CharacterCount(window_.EditText());
      for (size_t i = 0; i < count; ++i) SendKeysNow("{BS}");
    }
  }
  At("Label1", 0).back = kBackspaceFace;
}

void Pelmo::LabelEscMouseDown() {
  PressedLabel = "lbesc";
  At("Label1", 1).back = kPressedColour;
}

// Released on the key it sends escape and forgets what was typed; released off it, it sends enter
// and keeps the typed state.
void Pelmo::LabelEscMouseUp(double x, double y) {
  if (PressedLabel == "lbesc") {
    bool inside = ReleasedOnKey(x, y, 495, 375);
    if (inside) {
      SendKeysNow("{ESC}");
      ResetTyped();
    } else {
      SendKeysNow("{ENTER}");
    }
  }
  At("Label1", 1).back = kEscFace;
}

void Pelmo::LabelvqMouseDown() {
  PressedLabel = "vq";
  At("Labelvq").back = kPressedColour;
}

// The release point is not looked at, unlike with the other two edit keys. The clipboard is
// overwritten even when the other pad does not open.
void Pelmo::LabelvqMouseUp() {
  if (PressedLabel != "vq") return;
  Guarded("pinyin pad hand-over", [&] {
    clipboard_.Clear();
    clipboard_.SetText(window_.EditText());
  });
  bool shown = false;
  Guarded("pinyin pad hand-over", [&] { shown = shapeCodePad_.Show(); });
  // The window is hidden only once the other pad has reported itself shown, so the user is never
  // left without a pad.
  if (shown) Guarded("pinyin pad hand-over", [&] { window_.Hide(); });
  Guarded("pinyin pad hand-over", [&] { At("Labelvq").back = kModeKeyColour; });
  if (shown) Guarded("pinyin pad hand-over", [&] { shapeCodePad_.SetEditText(clipboard_.Text()); });
}

// ---- Edit pad ----

void Pelmo::Text1Change() {
  Guarded("pinyin pad clipboard", [&] {
    clipboard_.Clear();
    clipboard_.SetText(window_.EditText());
  });
  ResetTyped();
}

void Pelmo::Text1GotFocus() {
  editPadInputMethod_.Activate();
  Guarded("pinyin pad caret", [&] { window_.PutCaretAtEnd(); });
}

// This and the handlers below keep no state in the pad; they pass focus and framework events to
// the object that SendKeysNow types through.
void Pelmo::Text1SettleInputMethod() { editPadInputMethod_.Settle(); }

void Pelmo::Text1LostFocus() { editPadInputMethod_.NoteCurrent(); }

void Pelmo::Text1FocusLeft() { editPadInputMethod_.FocusLeft(); }

void Pelmo::InputMethodFrameworkChanged() { editPadInputMethod_.FrameworkChanged(); }

}  // namespace korvane::pelmora
