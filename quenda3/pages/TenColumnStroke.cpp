// What the ten-column board records of a stroke: at the press whether the
// stroke is armed, its start key and the label of the key pressed; at every
// move with the button held one trace sample and the code of the key under
// the pointer; at the release a short step before the key actions.
#include <array>

#include "quenda3/pages/TenColumnBoard.h"
#include "quenda3/pages/TenColumnPage.h"
#include "quenda3/stroke/StrokePath.h"

namespace korvane {

using namespace ten_column;

namespace {

// A stroke records at most this many moves; the moves after them are left
// out, so a stroke held open for a long time cannot grow without bound.
constexpr size_t kMaxStrokeSamples = 2000;

// The start keys of the finals cells of rows 0, 1 and 5: lower-case form,
// shifted form.
struct StartCell {
  int offset;
  std::string_view plain;
  std::string_view shifted;
};

constexpr std::array<StartCell, 5> kPinyinStartRow0 = {
    {{-2, "G", "G"}, {-1, "o", "O"}, {0, "n", "N"}, {1, "G", "G"}, {2, "V", "V"}}};
constexpr std::array<StartCell, 8> kPinyinStartRow1 = {{{-3, "N", "N"},
                                                        {-2, "e", "E"},
                                                        {-1, "u", "U"},
                                                        {0, "a", "A"},
                                                        {1, "i", "I"},
                                                        {2, "e", "E"},
                                                        {3, "n", "N"},
                                                        {7, "N", "N"}}};
constexpr std::array<StartCell, 7> kPinyinStartRow5 = {{{-2, "G", "G"},
                                                        {-1, "i", "I"},
                                                        {0, "u", "U"},
                                                        {1, "o", "O"},
                                                        {2, "a", "A"},
                                                        {3, "i", "I"},
                                                        {4, "e", "E"}}};

constexpr std::array<StartCell, 5> kEnglishStartRow0 = {
    {{-2, "e", "E"}, {-1, "r", "R"}, {0, "n", "N"}, {1, "g", "G"}, {2, "r", "R"}}};
constexpr std::array<StartCell, 8> kEnglishStartRow1 = {{{-3, "n", "N"},
                                                         {-2, "o", "O"},
                                                         {-1, "a", "A"},
                                                         {0, "e", "E"},
                                                         {1, "i", "I"},
                                                         {2, "u", "U"},
                                                         {3, "o", "O"},
                                                         {7, "n", "N"}}};
constexpr std::array<StartCell, 7> kEnglishStartRow5 = {{{-2, "u", "U"},
                                                         {-1, "i", "I"},
                                                         {0, "a", "A"},
                                                         {1, "o", "O"},
                                                         {2, "e", "E"},
                                                         {3, "r", "R"},
                                                         {4, "n", "N"}}};

// The codes that a move records on the finals cells of rows 0, 1 and 5.
constexpr std::array<AnchoredCell, 6> kPinyinTrackRow0 = {
    {{-2, "G"}, {-1, "o"}, {0, "N"}, {1, "G"}, {2, "V"}, {3, "o"}}};
constexpr std::array<AnchoredCell, 8> kPinyinTrackRow1 = {
    {{-3, "NN"}, {7, "N"}, {-2, "e"}, {-1, "u"}, {0, "a"}, {1, "i"}, {2, "e"}, {3, "N"}}};
constexpr std::array<AnchoredCell, 7> kPinyinTrackRow5 = {
    {{-2, "G"}, {-1, "i"}, {0, "u"}, {1, "o"}, {2, "a"}, {3, "i"}, {4, "e"}}};

constexpr std::array<AnchoredCell, 5> kEnglishTrackRow0 = {
    {{-2, "e"}, {-1, "r"}, {0, "n"}, {1, "g"}, {2, "r"}}};
constexpr std::array<AnchoredCell, 8> kEnglishTrackRow1 = {
    {{-3, "nn"}, {7, "n"}, {-2, "o"}, {-1, "a"}, {0, "e"}, {1, "i"}, {2, "u"}, {3, "o"}}};
constexpr std::array<AnchoredCell, 7> kEnglishTrackRow5 = {
    {{-2, "u"}, {-1, "i"}, {0, "a"}, {1, "o"}, {2, "e"}, {3, "r"}, {4, "n"}}};

template <size_t N>
const StartCell* FindStart(const std::array<StartCell, N>& row, int column, int anchor) {
  for (const StartCell& cell : row) {
    if (anchor + cell.offset == column) return &cell;
  }
  return nullptr;
}

template <size_t N>
std::string_view FindCode(const std::array<AnchoredCell, N>& row, int column, int anchor) {
  for (const AnchoredCell& cell : row) {
    if (anchor + cell.offset == column) return cell.text;
  }
  return {};
}

// The code that a move records on the finals cells of rows 0, 1 and 5; empty
// elsewhere.
template <size_t N0, size_t N1, size_t N5>
std::string_view FinalsCode(FrameView& f, const std::array<AnchoredCell, N0>& row0,
                            const std::array<AnchoredCell, N1>& row1,
                            const std::array<AnchoredCell, N5>& row5) {
  const int a = f.AnchorCell.column;
  if (f.HitRow == 0) return FindCode(row0, f.HitColumn, a);
  if (f.HitRow == 1) return FindCode(row1, f.HitColumn, a);
  if (f.HitRow == 5) return FindCode(row5, f.HitColumn, a);
  return {};
}

// The start key of a press on the finals cells (letter face) or the letter
// keys (both faces); empty when the press is on neither.
template <class Row0, class Row1, class Row5>
CString StartKeyOf(FrameView& f, const Row0& row0, const Row1& row1, const Row5& row5) {
  const bool shifted = f.ShiftLatch == 1 || f.CapsState == 1;
  const int a = f.AnchorCell.column;
  if (f.SymbolFace == 0) {
    const StartCell* cell = nullptr;
    if (f.HitRow == 0) cell = FindStart(row0, f.HitColumn, a);
    if (f.HitRow == 1) cell = FindStart(row1, f.HitColumn, a);
    if (f.HitRow == 5) cell = FindStart(row5, f.HitColumn, a);
    if (cell != nullptr) return CString(shifted ? cell->shifted : cell->plain);
  }
  if (char letter = LetterAt(f.HitColumn, f.HitRow)) {
    return CString(1, shifted ? static_cast<char>(letter - 'a' + 'A') : letter);
  }
  return {};
}

void Arm(PageHost& f) {
  f.StrokeArmed = 0;
  if (InLetterArea(f.HitColumn, f.HitRow)) f.StrokeArmed = 1;
}

// Moves are recorded while the stroke is armed and the button is held, up to
// the sample limit.
bool Recording(FrameView& f, unsigned flags) {
  return f.ButtonDown == 1 && f.StrokeArmed == 1 && (flags & MK_LBUTTON) != 0 &&
         f.StrokeTraceX.size() < 2 * kMaxStrokeSamples;
}

}  // namespace

void TenColumnPage::StartPinyinTenColumnStroke(PageHost& m, unsigned, Point) {
  Arm(m);
  // The "标" key of the group takes its label here, on the letter face only.
  if (m.SymbolFace == 0 && OnGroupKey(m, 2, 0)) {
    m.PressedLabel = CString(kStandardChineseKey);
    return;
  }
  CString key = StartKeyOf(m, kPinyinStartRow0, kPinyinStartRow1, kPinyinStartRow5);
  if (!key.empty()) m.StartKey = key;
}

void TenColumnPage::StartEnglish1Stroke(PageHost& m, unsigned, Point) {
  Arm(m);
  CString key = StartKeyOf(m, kEnglishStartRow0, kEnglishStartRow1, kEnglishStartRow5);
  if (!key.empty()) m.StartKey = key;
}

void TenColumnPage::PickTenColumnLabel(PageHost& m, unsigned flags, Point point) {
  const bool fn = m.FnLatch == 1;
  bool found = false;
  auto pick = [&](int column, int row, std::string_view label) {
    if (!found && OnCell(m, column, row)) {
      m.PressedLabel = CString(label);
      found = true;
    }
  };
  if (m.SymbolFace == 1) {
    for (int c = 0; c < 10; ++c)
      pick(c, 2,
           fn ? kFunctionKeys[static_cast<size_t>(c)] : kDigitSymbols[static_cast<size_t>(c)]);
    pick(7, 3, fn ? kFunctionKeys[10] : kRow3Symbols[7].shifted);
    pick(8, 3, fn ? kFunctionKeys[11] : kRow3Symbols[8].shifted);
    for (int c = 0; c <= 6; ++c) pick(c, 3, kRow3Symbols[static_cast<size_t>(c)].shifted);
    pick(1, 4, "Ctrl");
  }
  pick(0, 4, "Shift");
  pick(8, 4, "Space");
  pick(9, 4, "Enter");
  pick(9, 3, "Backspace");
  if (!found) PickSpecialKeyLabel(m, flags, point);
  // The board is drawn about an anchor column of 2 to 6 (the English page
  // on its letter face only); the handlers of this stroke see the same.
  if (m.IsPage(PageId::PinyinPY3) || m.IsPage(PageId::Pinyin1) ||
      (m.IsPage(PageId::English1) && m.SymbolFace == 0)) {
    m.ClampAnchorForTenColumns();
  }
}

void TenColumnPage::PickSpecialKeyLabel(PageHost& m, unsigned, Point) {
  if (m.HitRow == 2 || m.HitRow == 3) m.ClampAnchorForElevenColumns();
  if (OnGroupKey(m, 0, 0)) {
    m.PressedLabel = "Esc";
  } else if (OnGroupKey(m, 4, 0)) {
    m.PressedLabel = "Zoom";
  } else if (OnGroupKey(m, 1, 1)) {
    m.PressedLabel = CString(m.SymbolFace == 0 ? kSymbolFaceKey : kLetterFaceKey);
  } else if (OnGroupKey(m, 1, 0)) {
    m.PressedLabel = CString(m.ReturnToPinyin1 == 0 ? kChineseLanguageKey : kEnglishLanguageKey);
  } else if (OnGroupKey(m, 2, 0)) {
    if (m.IsPage(PageId::Pinyin1)) m.PressedLabel = CString(kStandardChineseKey);
    if (m.IsPage(PageId::English1)) m.PressedLabel = CString(kStandardEnglishKey);
  } else if (OnGroupKey(m, 2, 1)) {
    m.PressedLabel = "<";
  } else if (OnGroupKey(m, 3, 1)) {
    m.PressedLabel = ">";
  }
}

void TenColumnPage::TrackPinyinStroke(PageHost& m, unsigned flags, Point) {
  if (m.HitRow >= 2 && m.HitRow <= 5) m.ClampAnchorForTenColumns();
  if (!Recording(m, flags)) return;
  pinyin::AppendTraceSample(m, m.FineColumn, m.FineRow);

  // The two-letter initials: a stroke from s, z or c that touches the key
  // left of its start key.
  if (m.StartKey == "s" && OnCell(m, 0, 3)) {
    m.PendingFinals += 'a';
    m.StrokeCode += "S0";
    return;
  }
  if (m.StartKey == "z" && OnCell(m, 0, 4)) {
    m.StrokeCode += "Z0";
    return;
  }
  if (m.StartKey == "c" && OnCell(m, 2, 4)) {
    m.StrokeCode += "xC";
    return;
  }

  // The finals about the anchor in rows 0, 1 and 5, the letters in rows 2-4.
  std::string_view code = FinalsCode(m, kPinyinTrackRow0, kPinyinTrackRow1, kPinyinTrackRow5);
  if (char letter = LetterAt(m.HitColumn, m.HitRow)) {
    const bool vowel = (m.HitRow == 2 && (m.HitColumn == 2 || m.HitColumn == 6 ||
                                          m.HitColumn == 7 || m.HitColumn == 8)) ||
                       (m.HitRow == 3 && m.HitColumn == 0);
    // A vowel key records its letter only in a stroke that began on it.
    if (vowel && m.StartKey != CString(1, letter)) {
      m.PendingFinals += letter;
    } else {
      m.StrokeCode += letter;
      return;
    }
  }
  m.StrokeCode += code.empty() ? std::string_view("0") : code;
}

void TenColumnPage::TrackEnglish1Stroke(PageHost& m, unsigned flags, Point) {
  if (m.HitRow >= 2 && m.HitRow <= 4) m.ClampAnchorForTenColumns();
  if (!Recording(m, flags)) return;
  pinyin::AppendTraceSample(m, m.FineColumn, m.FineRow);

  std::string_view code = FinalsCode(m, kEnglishTrackRow0, kEnglishTrackRow1, kEnglishTrackRow5);
  if (char letter = LetterAt(m.HitColumn, m.HitRow)) {
    m.StrokeCode += letter;
    return;
  }
  m.StrokeCode += code.empty() ? std::string_view("0") : code;
}

void letter_board::ReleasePinyinLetter(PageHost& m, Point point) {
  if (m.HitRow >= 2 && m.HitRow <= 4) m.ClampAnchorForTenColumns();
  if (OnCell(m, m.AnchorCell.column - 2, 1)) m.StrokeCode += 'e';
  // A release point left of the window or beyond eleven cells matches no key.
  if (point.x < 0 || point.x > 11 * m.CellWidth) m.HitColumn = OFF_GRID;
}

void TenColumnPage::ReleasePinyinLetter(PageHost& m, unsigned, Point point) {
  letter_board::ReleasePinyinLetter(m, point);
}

void TenColumnPage::ReleaseEnglish1Letter(PageHost& m, unsigned, Point) {
  if (m.HitRow >= 2 && m.HitRow <= 4) m.ClampAnchorForTenColumns();
}

}  // namespace korvane
