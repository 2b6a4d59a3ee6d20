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

// The code that a move records on the finals cells of rows 0, 1 and 5; empty
// elsewhere.
std::string_view FinalsCode(FrameView& f, std::span<const FinalsCell> cells) {
  const FinalsCell* cell = FinalsCellAt(cells, f.HitColumn, f.HitRow, f.AnchorCell.column);
  return cell != nullptr ? cell->code : std::string_view{};
}

// The start key of a press on the finals cells (letter face) or the letter
// keys (both faces); empty when the press is on neither.
CString StartKeyOf(FrameView& f, std::span<const FinalsCell> cells) {
  const bool shifted = f.ShiftLatch == 1 || f.CapsState == 1;
  if (f.SymbolFace == 0) {
    const FinalsCell* cell = FinalsCellAt(cells, f.HitColumn, f.HitRow, f.AnchorCell.column);
    if (cell != nullptr && !cell->start.empty())
      return CString(shifted ? cell->shiftedStart : cell->start);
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
  CString key = StartKeyOf(m, kPinyinFinals);
  if (!key.empty()) m.StartKey = key;
}

void TenColumnPage::StartEnglish1Stroke(PageHost& m, unsigned, Point) {
  Arm(m);
  CString key = StartKeyOf(m, kEnglishFinals);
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
  FitAnchor(m);
}

void TenColumnPage::FitAnchor(PageHost& m) const {
  if (ClampsAnchor(m)) m.ClampAnchorForTenColumns();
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
    if (!StandardKeyLabel().empty()) m.PressedLabel = CString(StandardKeyLabel());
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
  std::string_view code = FinalsCode(m, kPinyinFinals);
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

  std::string_view code = FinalsCode(m, kEnglishFinals);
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
