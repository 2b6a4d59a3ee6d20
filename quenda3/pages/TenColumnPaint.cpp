// Painting of the ten-column board (pages PY3, 英1 and 拼1): the letter and
// symbol faces of rows 2-4, the named keys and pop-ups of the bottom rows, the
// five-key group and the finals keys of rows 0-1, and the finals of row 5.
// Painting reads the frame's state and changes none of it: the anchor column
// is taken clamped as the board is drawn about it.
#include <array>
#include <span>

#include "common/ByteString.h"
#include "quenda3/frame/Palette.h"
#include "quenda3/pages/TenColumnBoard.h"
#include "quenda3/pages/TenColumnPage.h"

namespace korvane {

using namespace ten_column;

namespace {

constexpr const char* kArial = "Arial";
constexpr const char* kCourierNew = "Courier New";

// The painter of one paint: the frame's cells and pointer, and the label
// fonts made as the board asks for them.
class BoardPainter {
 public:
  BoardPainter(FrameView& frame, Canvas& dc) : f_(frame), dc_(dc) {}

  int W() const { return f_.CellWidth; }
  bool Pointer(int c, int r) const { return f_.PointerOn(c, r); }

  // A label font: half a cell high, weight 900.
  void UseFont(const char* face, int width) {
    dc_.SelectFont(Font{face, f_.CellHeight / 2, width, 900});
  }
  // The same with the small-cell rule: half a cell wide in small cells.
  void UseScaledFont(const char* face, int width) {
    UseFont(face, (f_.CellWidth <= 30 || f_.CellHeight <= 10) ? f_.CellWidth / 2 : width);
  }

  COLORREF Lit(int c, int r, COLORREF fill, COLORREF highlight) const {
    return Pointer(c, r) ? highlight : fill;
  }

  // The keys that float about the anchor column (the five-key group, the
  // finals, the pop-ups) may lie off the board: none of such a key shows,
  // not even the part of it that a client area a few pixels wider than
  // the ten columns would hold.
  static bool OnBoard(int c) { return c >= 0 && c < kColumns; }

  void Key(int c, int r, COLORREF fill, COLORREF text, std::string_view label) {
    if (!OnBoard(c)) return;
    f_.DrawKeyCell(0, 0, fill, text, c, r, dc_, CString(label));
  }
  void TwoLineKey(int c, int r, COLORREF fill, COLORREF text, std::string_view first,
                  std::string_view second) {
    if (!OnBoard(c)) return;
    const CString labels[2] = {CString(first), CString(second)};
    f_.DrawKeyCellTwoLines(0, 0, fill, text, c, r, dc_, labels[0]);
  }
  // A finals key of rows 0-1: its label two pixels in from the cell's corner.
  void GridKey(int c, int r, COLORREF fill, COLORREF text, std::string_view label) {
    if (!OnBoard(c)) return;
    const int x = c * f_.CellWidth;
    const int y = r * f_.CellHeight;
    dc_.FillSolidRect(x, y, f_.CellWidth, f_.CellHeight, fill);
    dc_.SetTextColor(text);
    dc_.SetBkColor(fill);
    dc_.TextOutFit(x + 2, y + 2, CString(label), x + f_.CellWidth, y + f_.CellHeight);
  }

  FrameView& f_;
  Canvas& dc_;
};

bool Shifted(FrameView& f) { return f.ShiftLatch == 1 || f.CapsState == 1; }

// Row 5: seven finals about the anchor, green and yellow in turn.
void PaintRow5(BoardPainter& p, std::span<const FinalsCell> cells, int anchor) {
  p.UseScaledFont(kArial, p.W() / 4);
  p.f_.FillBottomRowBand(p.dc_);
  const bool upper = Shifted(p.f_);
  size_t i = 0;
  for (const FinalsCell& cell : cells) {
    if (cell.row != 5 || cell.label.empty()) continue;
    const int c = anchor + cell.offset;
    const COLORREF fill = i++ % 2 == 0 ? kFinalsGreen : kFinalsYellow;
    p.Key(c, 5, p.Lit(c, 5, fill, kPointerHighlight), kDarkGreenText,
          upper ? cell.upperLabel : cell.label);
  }
}

// Rows 0-1: the five-key group at both of its places, then the finals keys
// (green and yellow in a checkerboard).
void PaintGroupAndFinals(BoardPainter& p, int anchor, std::string_view languageKey,
                         std::string_view languageHint, std::string_view standardKey,
                         std::string_view standardHint, std::span<const FinalsCell> cells) {
  FrameView& f = p.f_;
  const bool letterFace = f.SymbolFace == 0;
  p.f_.FillTopRowBand(p.dc_);
  for (int base : {anchor - 7, anchor + 3}) {
    const bool leftCopy = base == anchor - 7;
    // Row 0.
    p.UseFont(kCourierNew, p.W() / 4);
    p.Key(base, 0, p.Lit(base, 0, kTeal, kKeyHighlight), kBlack, "Esc");
    p.Key(base + 3, 0, p.Lit(base + 3, 0, kGreen, kKeyHighlight), kDarkGreenText, "");
    p.Key(base + 4, 0, p.Lit(base + 4, 0, kTeal, kKeyHighlight), kBlack, "Zoom");
    // The language labels: Courier New on the left copy, the face's own
    // width on the right one.
    if (leftCopy) {
      p.UseFont(kCourierNew, p.W() / 8);
    } else {
      p.UseFont(kArial, 0);
    }
    const COLORREF language = p.Lit(base + 1, 0, kGreen, kKeyHighlight);
    const COLORREF standard = p.Lit(base + 2, 0, kTeal, kKeyHighlight);
    if (letterFace) {
      p.TwoLineKey(base + 1, 0, language, kDarkGreenText, languageKey, languageHint);
      p.TwoLineKey(base + 2, 0, standard, kBlack, standardKey, standardHint);
    } else {
      p.Key(base + 1, 0, language, kDarkGreenText, "");
      p.Key(base + 2, 0, standard, kBlack, "");
    }
    // Row 1.
    p.UseFont(kCourierNew, p.W() / 4);
    p.Key(base, 1, p.Lit(base, 1, kGreen, kKeyHighlight), kDarkGreenText, "");
    const COLORREF face = p.Lit(base + 1, 1, kTeal, kKeyHighlight);
    if (letterFace) {
      p.TwoLineKey(base + 1, 1, face, kBlack, kSymbolFaceKey, "123");
    } else {
      p.TwoLineKey(base + 1, 1, face, kBlack, kLetterFaceKey, "");
    }
    p.TwoLineKey(base + 2, 1, p.Lit(base + 2, 1, kGreen, kKeyHighlight), kDarkGreenText, "<", ",");
    p.TwoLineKey(base + 3, 1, p.Lit(base + 3, 1, kTeal, kKeyHighlight), kBlack, ">", ".");
    p.UseFont(kArial, p.W() / 4);
    p.Key(base + 4, 1, p.Lit(base + 4, 1, kFinalsGreen, kPointerHighlight), kDarkGreenText, "n");
  }

  // The finals: green and yellow in turn, row 0 starting green, row 1 yellow.
  p.UseScaledFont(kArial, p.W() / 4);
  for (int row : {0, 1}) {
    size_t i = 0;
    for (const FinalsCell& cell : cells) {
      if (cell.row != row || cell.label.empty()) continue;
      const int c = anchor + cell.offset;
      const bool green = (i++ % 2 == 0) == (row == 0);
      p.GridKey(c, row, p.Lit(c, row, green ? kFinalsGreen : kFinalsYellow, kPointerHighlight),
                green ? kDarkGreenText : kBlack, cell.label);
    }
  }
}

}  // namespace

void TenColumnPage::DrawPinyinTenColumnPage(FrameView& m, Canvas& dc) const {
  m.FillBelowTheRows(dc);
  if (m.SymbolFace == 0) {
    PaintVowelLabels(m, dc);
    PaintLetterRows(m, dc, 1);
  } else {
    PaintSymbolRows(m, dc);
    m.Bars().PaintSymbolBar(dc);
  }
  PaintTopRow(m, dc);
  if (m.SymbolFace == 0 && m.Composing().HasCandidates()) m.Bars().PaintCandidateBar(dc);
}

void TenColumnPage::DrawEnglish1Page(FrameView& m, Canvas& dc) const {
  m.FillBelowTheRows(dc);
  if (m.SymbolFace == 0) {
    PaintEnglish1Finals(m, dc);
    PaintLetterRows(m, dc, 1);
  } else {
    PaintSymbolRows(m, dc);
    m.Bars().PaintSymbolBar(dc);
  }
  PaintEnglish1Layout(m, dc);
  if (m.SymbolFace == 0 && m.Composing().WordBarShown()) m.Bars().PaintWordBar(dc);
}

void TenColumnPage::PaintVowelLabels(FrameView& m, Canvas& dc) const {
  BoardPainter p(m, dc);
  PaintRow5(p, kPinyinFinals, ClampedTenColumnAnchor(m.AnchorCell.column));
}

void TenColumnPage::PaintEnglish1Finals(FrameView& m, Canvas& dc) const {
  BoardPainter p(m, dc);
  PaintRow5(p, kEnglishFinals, ClampedTenColumnAnchor(m.AnchorCell.column));
}

void TenColumnPage::PaintLetterRows(FrameView& m, Canvas& dc, int columnBias) const {
  BoardPainter p(m, dc);
  p.UseScaledFont(kArial, m.CellWidth / 4);
  m.FillMiddleRowsBand(dc);
  const bool upper = Shifted(m);
  for (int row = 2; row <= 4; ++row) {
    const std::string_view letters = kLetterRows[static_cast<size_t>(row - 2)];
    const int first = row == 4 ? 1 : 0;
    for (int k = 0; first + k < kColumns; ++k) {
      const char letter = letters[static_cast<size_t>(first + k)];
      if (letter == ' ') break;
      const int c = first + k;
      // Row 2 starts white, rows 3 and 4 start grey.
      const bool white = (k % 2 == 0) == (row == 2);
      const int lit = row == 4 ? k + columnBias : k + columnBias - 1;
      const COLORREF fill =
          (m.HitRow == row && m.HitColumn == lit) ? kKeyHighlight : (white ? kWhite : kDimGrey);
      // The lower-case j is labelled with a blank in front.
      CString label(1, upper ? UpperAscii(letter) : letter);
      if (!upper && letter == 'j') label.insert(label.begin(), ' ');
      p.Key(c, row, fill, white ? kDarkGreenText : kWhite, label);
    }
  }
  PaintBottomRow(m, dc);
}

void TenColumnPage::PaintSymbolRows(FrameView& m, Canvas& dc) const {
  BoardPainter p(m, dc);
  p.UseScaledFont(kArial, m.CellWidth / 8);
  m.FillMiddleRowsBand(dc);
  const bool fn = m.FnLatch == 1;
  for (int c = 0; c < kColumns; ++c) {
    const bool even = c % 2 == 0;
    const COLORREF fill = p.Lit(c, 2, even ? kDimGrey : kLightGrey, kKeyHighlight);
    const COLORREF text = even ? kWhite : kBlack;
    if (fn) {
      p.Key(c, 2, fill, text, kFunctionKeys[static_cast<size_t>(c)]);
    } else {
      p.TwoLineKey(c, 2, fill, text, kDigitSymbols[static_cast<size_t>(c)],
                   kDigits[static_cast<size_t>(c)]);
    }
  }
  // Row 3: white, grey and dark keys as the board has them.
  static constexpr std::array<COLORREF, 9> kRow3Fills = {kLightGrey, kWhite,     kLightGrey,
                                                         kWhite,     kLightGrey, kDimGrey,
                                                         kLightGrey, kDimGrey,   kLightGrey};
  for (int c = 0; c < 9; ++c) {
    const COLORREF base = kRow3Fills[static_cast<size_t>(c)];
    const COLORREF fill = p.Lit(c, 3, base, kKeyHighlight);
    const COLORREF text = base == kWhite ? kDarkGreenText : (base == kDimGrey ? kWhite : kBlack);
    const SymbolKey& key = kRow3Symbols[static_cast<size_t>(c)];
    if (fn && c >= 7) {
      p.Key(c, 3, fill, text, kFunctionKeys[static_cast<size_t>(c + 3)]);
    } else if (c == 0 && m.ButtonDown == 1 && m.AnchorCell.column == 1 && m.HitRow == 5) {
      p.TwoLineKey(c, 3, p.Lit(c, 3, kTeal, kKeyHighlight), kBlack, "a", "");
    } else {
      p.TwoLineKey(c, 3, fill, text, key.shifted, key.plain);
    }
  }
  PaintBottomRow(m, dc);
}

void TenColumnPage::PaintBottomRow(FrameView& m, Canvas& dc) const {
  BoardPainter p(m, dc);
  p.UseScaledFont(kArial, m.CellWidth / 16);
  p.Key(9, 3, p.Lit(9, 3, kDarkKey, kKeyHighlight), kWhite, "Backspace");

  p.UseFont(kCourierNew, m.CellWidth / 8);
  p.Key(0, 4, p.Lit(0, 4, kTeal, kKeyHighlight), kWhite, "Shift");
  p.Key(9, 4, p.Lit(9, 4, kTeal, kKeyHighlight), kWhite, "Enter");
  p.Key(8, 4, p.Lit(8, 4, kGreen, kKeyHighlight), kDarkGreenText, "Space");

  // The page menu about Space while a stroke from Space is held.
  if (m.PressedLabel == "Space" && m.ButtonDown == 1 &&
      (p.Pointer(8, 4) ||
       (m.PointerMoved == 1 && m.HitColumn >= 7 && m.HitColumn <= 9 && m.HitRow >= 3))) {
    for (const MenuCell& cell : kPageMenu) {
      const bool corner = cell.column != 8 && cell.row != 4;
      p.Key(cell.column, cell.row,
            p.Lit(cell.column, cell.row, corner ? kTeal : kGreen, kPointerHighlight),
            corner ? kBlack : kDarkGreenText, cell.label);
    }
  }

  if (m.SymbolFace == 1) {
    // The targets of the Ctrl strokes while one may be drawn.
    if (m.ButtonDown == 1 &&
        (p.Pointer(1, 4) || (m.PressedLabel == "Ctrl" && m.PointerMoved == 1 && m.HitRow >= 2 &&
                             m.HitRow <= 4 && m.HitColumn <= 4))) {
      for (const CtrlTarget& cell : kCtrlTargets) {
        const bool teal = cell.teal;
        p.Key(cell.column, cell.row,
              p.Lit(cell.column, cell.row, teal ? kTeal : kGreen, kPointerHighlight),
              teal ? kBlack : kDarkGreenText, cell.label);
      }
    }
    p.Key(1, 4, (p.Pointer(1, 4) || m.CtrlLatch == 1) ? kKeyHighlight : kDarkKey, kWhite, "Ctrl");
  }

  // Delete and Esc above Backspace while a stroke from Backspace is held.
  if (m.PressedLabel == "Backspace" && m.ButtonDown == 1) {
    const bool onKey = p.Pointer(9, 3);
    if (onKey || (m.PointerMoved == 1 && m.HitRow >= 2 && m.HitColumn >= 8))
      p.Key(9, 2, kDarkKey, kWhite, "Del");
    if (onKey || (m.PointerMoved == 1 && m.HitRow >= 2 && m.HitColumn >= 7))
      p.Key(8, 2, kTeal, kWhite, "Esc");
  }
}

void TenColumnPage::PaintTopRow(FrameView& m, Canvas& dc) const {
  BoardPainter p(m, dc);
  const int a = ClampedTenColumnAnchor(m.AnchorCell.column);
  PaintGroupAndFinals(p, a, kChineseLanguageKey, kToEnglishHint, kStandardChineseKey,
                      kToChineseHint, kPinyinFinals);

  // The two-letter initial that a stroke from z, c or s records on the key
  // left of its start key.
  if (m.SymbolFace == 0 && m.ButtonDown == 1) {
    p.UseScaledFont(kArial, m.CellWidth / 4);
    if (m.StartKey == "z" && (p.Pointer(0, 4) || p.Pointer(1, 4)))
      p.Key(0, 4, kFinalsYellow, kBlack, "zh");
    if (m.StartKey == "c" && (p.Pointer(2, 4) || p.Pointer(3, 4)))
      p.Key(2, 4, kFinalsYellow, kBlack, "ch");
    if (m.StartKey == "s" && (p.Pointer(0, 3) || p.Pointer(1, 3)))
      p.Key(0, 3, kFinalsYellow, kBlack, "sh");
  }
  // During a stroke the group's Esc gives way to the finals key o.
  if (m.ButtonDown == 1 && m.StrokeArmed == 1) {
    p.UseScaledFont(kArial, m.CellWidth / 4);
    p.Key(a + 3, 0, p.Lit(a + 3, 0, kFinalsYellow, kPointerHighlight), kBlack, "o");
  }
}

void TenColumnPage::PaintEnglish1Layout(FrameView& m, Canvas& dc) const {
  BoardPainter p(m, dc);
  PaintGroupAndFinals(p, m.AnchorCell.column, kEnglishLanguageKey, kToChineseHint,
                      kStandardEnglishKey, kToEnglishHint, kEnglishFinals);
}

}  // namespace korvane
