// Painting of the eleven-column board of pages 拼2 and 英2: the keys of both
// faces, the resting finals labels, the pop-ups of a stroke from a bottom-row
// or modifier key, and the finals overlay of a held letter stroke. Painting
// reads the window's members and changes none of them.
#include <iterator>

#include "common/ByteString.h"
#include "quenda3/frame/KeyLabelTables.h"
#include "quenda3/frame/PageHost.h"
#include "quenda3/frame/Palette.h"
#include "quenda3/pages/ElevenColumnBoard.h"
#include "quenda3/pages/ElevenColumnPage.h"

namespace korvane {

namespace {

// A key's fill and text colour.
struct KeyColours {
  COLORREF fill;
  COLORREF text;
};
constexpr KeyColours P{0xB4B4B4, 0x004000};
constexpr KeyColours W{0xFFFFFF, 0x004000};
constexpr KeyColours Y{0xFFFF00, 0x004000};
constexpr KeyColours G{0x40FF00, 0x004000};
constexpr KeyColours D{0x646464, 0xFFFFFF};
constexpr KeyColours M{0x808080, 0xFFFFFF};
constexpr KeyColours S{0x2E2E2E, 0xFFFFFF};
constexpr KeyColours T{0x808000, 0xFFFFFF};
constexpr KeyColours L{0x408040, 0x004000};
constexpr KeyColours YStar{0xFFFF00, 0x000000};

// A one-line or two-line key of the board.
struct BoardKey {
  int column;
  int row;
  CString upper;
  CString lower;  // empty for a one-line key
  KeyColours colours;
  bool arial;
};

// The colours of the letter face (rows 0-3), both pages.
constexpr KeyColours kLetterFaceColours[4][11] = {
    {P, W, Y, G, Y, G, Y, W, P, W, P},
    {W, P, G, Y, G, Y, G, Y, W, P, W},
    {S, M, D, M, D, M, D, M, D, M, D},
    {M, D, M, D, M, D, M, D, M, D, M},
};

// The digit keys of rows 0-1: shifted symbol, digit, F-key label.
struct DigitKey {
  int column;
  int row;
  const char* upper;
  const char* lower;
  const char* fnLabel;
};
constexpr DigitKey kDigitKeys[] = {
    {0, 0, "!", "1", "F1"},  {1, 0, "@", "2", "F2"},     {0, 1, "#", "3", "F3"},
    {1, 1, "$", "4", "F4"},  {7, 0, "%", "5", "F5"},     {8, 0, "^", "6", "F6"},
    {9, 0, "&", "7", "F7"},  {10, 0, "*", "8", "F8"},    {8, 1, "(", "9", "F9"},
    {9, 1, ")", "0", "F10"}, {10, 1, "?", "/", nullptr},
};

// The symbol face over rows 0-1: label pair (or one label), colours, font.
const BoardKey kSymbolKeys[] = {
    {0, 0, "Esc", "", T, false},
    {1, 0, "Caps", "", S, false},
    {2, 0, "~", "`", P, true},
    {3, 0, "|", "\\", W, true},
    {4, 0, "_", "-", P, true},
    {5, 0, "+", "=", W, true},
    {6, 0, "Home", "", P, false},
    {7, 0, eleven::kArrowUp, "", W, true},
    {8, 0, eleven::kArrowDown, "", P, true},
    {9, 0, "Del", "", S, false},
    {10, 0, "PgUp", "", P, false},
    {0, 1, "Tab", "", S, false},
    {1, 1, "Alt", "", T, false},
    {2, 1, ":", ";", W, true},
    {3, 1, "\"", "'", P, true},
    {4, 1, "{", "[", W, true},
    {5, 1, "}", "]", P, true},
    {6, 1, "End", "", W, false},
    {7, 1, eleven::kArrowLeft, "", P, true},
    {8, 1, eleven::kArrowRight, "", W, true},
    {9, 1, "PrtS", "", P, false},
    {10, 1, "PgDn", "", W, false},
};

using eleven::FinalsCell;

KeyColours ShadeColours(eleven::FinalsShade shade) {
  switch (shade) {
    case eleven::FinalsShade::Yellow:
      return Y;
    case eleven::FinalsShade::Green:
      return G;
    case eleven::FinalsShade::Star:
      break;
  }
  return YStar;
}

// Anchor column as the finals stand while painting: within 2..7.
int ClampedAnchor(int a) {
  if (a <= 2) a = 2;
  if (a >= 8) a = 7;
  return a;
}

// The painter of one board; `english` selects page 英2's differences.
class ElevenColumnPainter {
 public:
  ElevenColumnPainter(FrameView& frame, Canvas& dc, bool english)
      : f_(frame), dc_(dc), english_(english) {
    int w = f_.CellWidth;
    int h = f_.CellHeight;
    int arialWidth = (w <= 30 || h <= 10) ? w / 2 : w / 4;
    arial_ = Font{"Arial", h / 2, arialWidth, 900};
    courier_ = Font{"Courier New", h / 2, w / 4, 900};
    upper_ = f_.ShiftLatch == 1 || f_.CapsState == 1;
    held_ = f_.ButtonDown == 1 && f_.StrokeArmed == 1;
  }

  void PaintKeys();
  void PaintFinals();

 private:
  bool PointerOn(int c, int r) const { return f_.PointerOn(c, r); }
  std::span<const FinalsCell> Board() const {
    return english_ ? std::span<const FinalsCell>(eleven::kEnglish2Finals)
                    : std::span<const FinalsCell>(eleven::kPinyin2Finals);
  }
  bool Held(const char* label) const { return f_.ButtonDown == 1 && f_.PressedLabel == label; }
  bool CtrlPopupShown() const {
    int c = f_.HitColumn;
    int r = f_.HitRow;
    return Held("Ctrl") && c >= 0 && c <= 4 && (r == 4 || (f_.PointerMoved == 1 && r >= 2));
  }
  void Key(int c, int r, KeyColours k, COLORREF fill, bool arial, const CString& upper,
           const CString& lower = CString(), bool twoLines = false);
  void Finals(std::span<const FinalsCell> cells, int anchor, bool resting);

  FrameView& f_;
  Canvas& dc_;
  bool english_;
  Font arial_;
  Font courier_;
  bool upper_ = false;
  bool held_ = false;
};

void ElevenColumnPainter::Key(int c, int r, KeyColours k, COLORREF fill, bool arial,
                              const CString& upper, const CString& lower, bool twoLines) {
  dc_.SelectFont(arial ? arial_ : courier_);
  if (twoLines) {
    const CString labels[2] = {upper, lower};
    f_.DrawKeyCellTwoLines(0, 0, fill, k.text, c, r, dc_, labels[0]);
  } else {
    f_.DrawKeyCell(0, 0, fill, k.text, c, r, dc_, upper);
  }
}

void ElevenColumnPainter::Finals(std::span<const FinalsCell> cells, int anchor, bool resting) {
  dc_.SelectFont(arial_);
  for (const FinalsCell& cell : cells) {
    int c = anchor + cell.offset;
    // A cell about an anchor near an edge may lie off the board: none of it shows.
    if (c < 0 || c >= eleven::kColumns) continue;
    // At rest only the cells of rows 0-1 in their resting places, text 0x004000.
    if (resting && eleven::RestingFinalsCellAt(cells, c, cell.row) != &cell) continue;
    const KeyColours colours = ShadeColours(cell.shade);
    COLORREF text = resting ? 0x004000 : colours.text;
    COLORREF fill = PointerOn(c, cell.row) ? kPointerHighlight : colours.fill;
    f_.DrawKeyCell(0, 0, fill, text, c, cell.row, dc_, eleven::FinalsLabel(cell, upper_));
  }
}

void ElevenColumnPainter::PaintKeys() {
  f_.FillKeyAreaBand(dc_);

  // Resting finals labels, while no letter stroke is held.
  if (!held_) Finals(Board(), eleven::kHomeAnchor, true);

  // Digit keys of rows 0-1 (F-keys while Fn is latched).
  for (const DigitKey& k : kDigitKeys) {
    KeyColours colours = kLetterFaceColours[k.row][k.column];
    COLORREF fill = PointerOn(k.column, k.row) ? kKeyHighlight : colours.fill;
    if (f_.FnLatch == 1 && k.fnLabel != nullptr) {
      Key(k.column, k.row, colours, fill, true, k.fnLabel);
    } else {
      Key(k.column, k.row, colours, fill, true, k.upper, k.lower, true);
    }
  }

  // Rows 2-3: Shift and the consonants; the Ctrl pop-up takes some cells.
  bool ctrlPopup = CtrlPopupShown();
  for (int r = 2; r <= 3; ++r) {
    for (int c = 0; c < 11; ++c) {
      KeyColours colours = kLetterFaceColours[r][c];
      bool latched = r == 2 && c == 0 && f_.ShiftLatch == 1;
      COLORREF fill = (PointerOn(c, r) || latched) ? kKeyHighlight : colours.fill;
      CString label;
      bool arial = true;
      if (r == 2 && c == 0) {
        label = "Shift";
        arial = false;
      } else {
        char letter = english_ ? eleven::English2CodeAt(c, r, 0) : eleven::Pinyin2CodeAt(c, r, 0);
        label = upper_ ? MakeUpper(CString(1, letter)) : CString(1, letter);
      }
      if (ctrlPopup) {
        // Pop-up cells: "Shift" L, "a" T, the z and x keys T and L, "c" T, "v" L.
        struct PopupCell {
          int c, r;
          const char* label;  // null: the key's own label
          KeyColours colours;
        };
        static const PopupCell kCtrlPopup[] = {{0, 2, "Shift", L}, {1, 2, "a", T},
                                               {0, 3, nullptr, T}, {1, 3, nullptr, L},
                                               {2, 3, "c", T},     {3, 3, "v", L}};
        for (const PopupCell& p : kCtrlPopup) {
          if (p.c != c || p.r != r) continue;
          colours = p.colours;
          if (p.label != nullptr) label = p.label;
          COLORREF under = (c == 1 && r == 2) ? kKeyHighlight : kPointerHighlight;
          fill = PointerOn(c, r) ? under : colours.fill;
        }
      }
      Key(c, r, colours, fill, arial, label);
    }
  }

  // The symbol face over rows 0-1.
  if (f_.SymbolFace == 1) {
    for (const BoardKey& k : kSymbolKeys) {
      CString upper = k.upper;
      CString lower = k.lower;
      bool arial = k.arial;
      if (f_.FnLatch == 1 && k.row == 0 && (k.column == 4 || k.column == 5)) {
        upper = k.column == 4 ? "F11" : "F12";
        lower.clear();
        arial = true;
      }
      bool latched = (upper == "Caps" && f_.CapsState == 1) || (upper == "Alt" && f_.AltLatch == 1);
      COLORREF fill = (PointerOn(k.column, k.row) || latched) ? kKeyHighlight : k.colours.fill;
      Key(k.column, k.row, k.colours, fill, arial, upper, lower, !lower.empty());
    }
  }

  // Row 4.
  int hc = f_.HitColumn;
  bool onRow4 = f_.HitRow == 4;
  auto fillOf = [&](KeyColours k, bool pointer) { return pointer ? kKeyHighlight : k.fill; };
  if (f_.SymbolFace == 1) {
    Key(0, 4, D, fillOf(D, onRow4 && hc == 0), false, "abc", "", true);
  } else {
    Key(0, 4, D, fillOf(D, onRow4 && hc == 0), false, "!@#", "123", true);
  }
  Key(1, 4, S, fillOf(S, (onRow4 && hc == 1) || f_.CtrlLatch == 1), false, "Ctrl");
  {
    bool pointer = onRow4 && hc >= 2 && hc <= 4;
    KeyColours space = ctrlPopup ? L : M;
    COLORREF fill = pointer ? (ctrlPopup ? kPointerHighlight : kKeyHighlight) : space.fill;
    dc_.SelectFont(courier_);
    const CString labels[5] = {"", "", "", "", ""};
    f_.DrawWideKeyCell(0, 0, 2 * f_.CellWidth, fill, space.text, 2, 4, dc_, labels[0]);
  }
  {
    dc_.SelectFont(courier_);
    const CString labels[6] = {"", "", "", "", "", "Enter"};
    f_.DrawWideKeyCell(0, 0, f_.CellWidth, fillOf(T, onRow4 && (hc == 5 || hc == 6)), T.text, 5, 4,
                       dc_, labels[0]);
  }
  Key(7, 4, M, fillOf(M, onRow4 && hc == 7), true, "<", ",", true);
  Key(8, 4, D, fillOf(D, onRow4 && hc == 8), true, ">", ".", true);
  Key(9, 4, M, fillOf(M, onRow4 && hc == 9), false, "Zoom");
  Key(10, 4, S, fillOf(S, onRow4 && hc == 10), false, "Backspace");

  // The pop-ups of a stroke from Backspace, Shift or Space.
  int hr = f_.HitRow;
  int moved = f_.PointerMoved;
  if (Held("Backspace") && ((hc == 10 && hr == 4) || (moved == 1 && hr >= 3 && hc >= 9))) {
    Key(9, 3, T, T.fill, false, "Esc");
    Key(10, 3, S, S.fill, false, "Del");
  }
  if (Held("Shift") && hc == 0 && (hr == 2 || (moved == 1 && hr >= 1))) {
    Key(0, 1, S, S.fill, false, "Caps");
  }
  int a = f_.AnchorCell.column;
  if (Held("Space") &&
      ((a >= 1 && a <= 4 && hr == 4) || (moved == 1 && hc >= a - 2 && hc <= a + 5 && hr >= 3))) {
    dc_.SelectFont(courier_);
    for (int k = 0; k < 8; ++k) {
      KeyColours colours = (k % 2 == 0) ? T : L;
      COLORREF fill = PointerOn(k, 3) ? kPointerHighlight : colours.fill;
      f_.DrawKeyCellFromGrid(0, 0, fill, colours.text, k, 3, dc_, H200[0]);
    }
  }
}

void ElevenColumnPainter::PaintFinals() {
  if (!held_) return;
  int a = ClampedAnchor(f_.AnchorCell.column);
  Finals(Board(), a, false);
  if (english_) {
    f_.DrawStrokeGuides(dc_);
  } else {
    f_.DrawGridLines(dc_);
  }
}

}  // namespace

void ElevenColumnPage::DrawPinyin2Page(FrameView& m, Canvas& dc) const {
  PaintPinyin2Keys(m, dc);
  if (m.SymbolFace != 0) return;
  PaintPinyin2Finals(m, dc);
  if (m.Composing().HasCandidates()) m.Bars().PaintCandidateBar(dc);
}

void ElevenColumnPage::PaintPinyin2Keys(FrameView& m, Canvas& dc) const {
  ElevenColumnPainter(m, dc, false).PaintKeys();
}
void ElevenColumnPage::PaintEnglish2Keys(FrameView& m, Canvas& dc) const {
  ElevenColumnPainter(m, dc, true).PaintKeys();
}
void ElevenColumnPage::PaintPinyin2Finals(FrameView& m, Canvas& dc) const {
  ElevenColumnPainter(m, dc, false).PaintFinals();
}
void ElevenColumnPage::PaintEnglish2Finals(FrameView& m, Canvas& dc) const {
  ElevenColumnPainter(m, dc, true).PaintFinals();
}

}  // namespace korvane
