// The painter of the standard keyboard page: 77 staggered keys in five rows,
// the current labels, the key under the pointer, the latched modifiers, and
// the two pop-ups of a held stroke (the page menu from the space bar, the
// Ctrl-stroke targets from a Ctrl key). It reads the window's members only.
#include <algorithm>

#include "quenda3/frame/KeyLabelTables.h"
#include "quenda3/frame/PageHost.h"
#include "quenda3/frame/Palette.h"
#include "quenda3/pages/StandardKeyboardLayout.h"
#include "quenda3/pages/StandardKeyboardPage.h"

namespace korvane {

namespace {

namespace sk = standard_keyboard;

// The base fill of each drawn key, row by row from column 0: d dark, a
// 0x646464, b 0x808080.
// clang-format off
constexpr const char* kRowFills[sk::kRows] = {
    "d" "abababababab" "adab",
    "d" "bababababa" "bab" "dba",
    "d" "ababababa" "ba" "dab",
    "d" "bababab" "aba" "ba" "dba",
    "d" "abababab" "dab",
};
// clang-format on
// The number of drawn keys per row (the keys 130 to 132 have cells but no key).
constexpr int kDrawnKeys[sk::kRows] = {17, 17, 15, 16, 12};

// The key groups in drawing order, each with its font.
struct KeyGroup {
  const char* face;
  int widthDivisor;    // lfWidth = W / widthDivisor ...
  bool halfWhenSmall;  // ... or W / 2 in small cells
  int cells[13][2];    // (column, row); the list ends at a column of -1
};
constexpr const char* kArial = "Arial";
constexpr const char* kCourier = "Courier New";
constexpr int E = -1;
// clang-format off
constexpr KeyGroup kGroups[] = {
    {kArial, 4, true, {{13, 0}, {E, 0}}},
    {kCourier, 6, false, {{0, 0}, {14, 0}, {15, 0}, {16, 0}, {E, 0}}},
    {kArial, 4, true, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}}},
    {kCourier, 6, false, {{0, 1}, {14, 1}, {15, 1}, {16, 1}, {E, 0}}},
    {kArial, 4, true, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {E, 0}}},
    {kCourier, 6, false, {{0, 2}, {E, 0}}},
    {kArial, 4, true, {{10, 2}, {11, 2}, {E, 0}}},
    {kCourier, 6, false, {{12, 2}, {13, 2}, {14, 2}, {E, 0}}},
    {kArial, 4, true, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {E, 0}}},
    {kCourier, 6, false, {{0, 3}, {E, 0}}},
    {kArial, 4, true, {{8, 3}, {9, 3}, {10, 3}, {E, 0}}},
    {kCourier, 6, false, {{11, 3}, {E, 0}}},
    {kArial, 6, true, {{12, 3}, {E, 0}}},
    {kCourier, 6, false, {{13, 3}, {14, 3}, {15, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {E, 0}}},
    {kArial, 6, true, {{7, 4}, {8, 4}, {9, 4}, {E, 0}}},
    {kCourier, 6, false, {{10, 4}, {11, 4}, {E, 0}}},  // then the page menu
    {kCourier, 4, false, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {E, 0}}},
};
// clang-format on
constexpr int kPageMenuGroup = 15;

// Where a key sits: its left edge and width in a row of cell width w.
struct KeyPlace {
  int left;
  int width;
};

KeyPlace PlaceOf(int c, int r, int w) {
  const int h = w / 2;
  const int q = w / 4;
  const int s1 = h, s2 = h + q, s3 = w + q, s4 = 5 * w + h;
  switch (r) {
    case 0:
      if (c == 14) return {14 * w, w + h};
      if (c >= 15) return {c * w + h, w};
      return {c * w, w};
    case 1:
      if (c == 0) return {0, w + h};
      return {c * w + s1, w};
    case 2:
      if (c == 0) return {0, w + s2};
      if (c == 12) return {12 * w + s2, w + (h + w + q) + 2};
      if (c >= 13) return {(c + 2) * w + h, w};
      return {c * w + s2, w};
    case 3:
      if (c == 0) return {0, w + s3};
      if (c == 11) return {11 * w + s3, w + q + 1};
      if (c == 12 || c == 13) return {c * w + s3 + q + 1, w};
      if (c >= 14) return {(c + 1) * w + h, w};
      return {c * w + s3, w};
    default:
      if (c <= 2) return {c * w, w};
      if (c == 3) return {3 * w, w + s4};
      return {c * w + s4, w};
  }
}

COLORREF BaseFill(int c, int r) {
  switch (kRowFills[r][c]) {
    case 'd':
      return kDarkKey;
    case 'a':
      return kDimGrey;
    default:
      return kMidGrey;
  }
}

// The labels of a key: one, or two lines (first, second).
struct KeyLabels {
  const CString* first = nullptr;
  const CString* second = nullptr;
};

const CString* const kDigitPairs[13] = {H10, H11, H12, H13, H14, H15, H16,
                                        H17, H18, H19, H20, H21, H22};
const CString* const kFunctionLabels[12] = {&H23, &H24, &H25, &H26, &H27, &H28,
                                            &H29, &H30, &H31, &H32, &H33, &H34};

KeyLabels LabelsOf(int c, int r, bool upper, bool fnLayer) {
  // The letter rows, lower case then upper case.
  static const CString* const kRow1[2] = {H44, H47};
  static const CString* const kRow2[2] = {H45, H48};
  static const CString* const kRow3[2] = {H46, H49};
  switch (r) {
    case 0:
      if (c == 0) return {&H50};
      if (c <= 12)
        return fnLayer ? KeyLabels{kFunctionLabels[c - 1]}
                       : KeyLabels{&kDigitPairs[c - 1][0], &kDigitPairs[c - 1][1]};
      if (c == 13) return {&H22[0], &H22[1]};
      if (c == 14) return {&H65};
      return {c == 15 ? &H68 : &H69};
    case 1:
      if (c == 0) return {&H51};
      if (c <= 10) return {kRow1[upper ? 1 : 0] + (c - 1)};
      if (c <= 13) {
        const CString* pair = c == 11 ? H35 : (c == 12 ? H36 : H37);
        return {&pair[0], &pair[1]};
      }
      return {c == 14 ? &H66 : (c == 15 ? &H70 : &H71)};
    case 2:
      if (c == 0) return {&H52};
      if (c <= 9) return {kRow2[upper ? 1 : 0] + (c - 1)};
      if (c == 10) return {&H38[0], &H38[1]};
      if (c == 11) return {&H39[0], &H39[1]};
      return {c == 12 ? &H75 : (c == 13 ? &H67 : &H72)};
    case 3:
      if (c == 0 || c == 11) return {&H53};
      if (c <= 7) return {kRow3[upper ? 1 : 0] + (c - 1)};
      if (c <= 10) {
        const CString* pair = c == 8 ? H40 : (c == 9 ? H41 : H42);
        return {&pair[0], &pair[1]};
      }
      return {c == 12 ? &H61 : (c == 13 ? &H64 : (c == 14 ? &H73 : &H74))};
    default: {
      static const CString* const kRow4[12] = {&H54, &H55, &H56, &H76, &H56, &H57,
                                               &H54, &H58, &H59, &H60, &H62, &H79};
      return {kRow4[c]};
    }
  }
}

// A key from x, `width` wide in row r: its fill and its one or two labels.
// A label keeps clear of the key's right edge by as much as lies between
// the next key's edge and its label, and more in wide cells, so that the
// labels of two neighbours never read as one word.
void DrawKey(Canvas& dc, int x, int width, int r, int w, int h, COLORREF fill, COLORREF text,
             const KeyLabels& labels) {
  const int y = r * h;
  dc.FillSolidRect(x, y, width, h, fill);
  dc.SetTextColor(text);
  dc.SetBkColor(fill);
  const int right = x + width - std::max(2, w / 16);
  DrawLabelLines(dc, x + 2, y, right, y + h, *labels.first,
                 labels.second != nullptr ? *labels.second : std::string());
}

}  // namespace

void StandardKeyboardPage::DrawStandardKeyboardPage(FrameView& m, Canvas& dc) const {
  const int w = m.CellWidth;
  const int h = m.CellHeight;
  const bool small = w <= 30 || h <= 10;
  const bool upper = m.ShiftLatch == 1 || m.CapsState == 1;
  const bool fnLayer = m.FnLatch == 1;
  const bool held = m.ButtonDown == 1;
  const bool moved = m.PointerMoved == 1;
  auto pointerOn = [&](int c, int r) { return m.PointerOn(c, r); };

  // The pop-ups of a held stroke.
  const bool leftTargets =
      m.PressedLabel == "Ctrl" && held && m.AnchorCell.column == 0 &&
      (pointerOn(0, 4) || (moved && m.HitColumn >= 0 && m.HitColumn <= 3 && m.HitRow >= 2));
  const bool rightTargets =
      m.PressedLabel == "Ctrl" && held && m.AnchorCell.column == 6 &&
      (pointerOn(6, 4) || (moved && ((m.HitRow == 4 && m.HitColumn >= 3 && m.HitColumn <= 8) ||
                                     (m.HitRow == 3 && m.HitColumn >= 11 && m.HitColumn <= 12))));
  const bool pageMenu =
      m.PressedLabel == "Space" && held &&
      (pointerOn(3, 4) || (moved && m.HitRow == 3 && m.HitColumn >= 0 && m.HitColumn <= 10));

  auto latched = [&](int c, int r) {
    return (m.CapsState == 1 && c == 0 && r == 2) ||
           (m.ShiftLatch == 1 && r == 3 && (c == 0 || c == 11)) ||
           (m.CtrlLatch == 1 && r == 4 && (c == 0 || c == 6)) ||
           (m.AltLatch == 1 && r == 4 && (c == 2 || c == 4)) ||
           (m.FnLatch == 1 && c == 13 && r == 3);
  };

  auto drawKey = [&](int c, int r) {
    KeyPlace place = PlaceOf(c, r, w);
    COLORREF fill = BaseFill(c, r);
    // Grey on the dark keys, white on the others; a highlight keeps it.
    COLORREF text = fill == kDarkKey ? kMidGrey : kWhite;
    KeyLabels labels = LabelsOf(c, r, upper, fnLayer);
    CString replacement;
    if (pointerOn(c, r) || latched(c, r)) fill = kKeyHighlight;
    if (const sk::CtrlTarget* t = sk::CtrlTargetAt(c, r);
        t != nullptr && t->fill != 0 &&
        ((leftTargets && t->leftSide) || (rightTargets && t->rightSide))) {
      fill = pointerOn(c, r) ? kPointerHighlight : t->fill;
      text = kWhite;
      if (t->label != nullptr) {
        replacement = t->label;
        labels = {&replacement};
      }
    }
    if (c == 0 && r == 3 && held && pointerOn(0, 4)) {
      fill = kTeal;
      text = kWhite;
    }
    // The last key of a row carries its colour on to the window's edge.
    if (c == kDrawnKeys[r] - 1) dc.FillSolidRect(17 * w, r * h, w, h, fill);
    DrawKey(dc, place.left, place.width, r, w, h, fill, text, labels);
  };

  dc.FillSolidRect(0, 0, m.WindowWidth, 5 * h, kGrey);
  for (int g = 0; g < static_cast<int>(std::size(kGroups)); ++g) {
    const KeyGroup& group = kGroups[g];
    Font font;
    font.face = group.face;
    font.height = h / 2;
    font.width = small && group.halfWhenSmall ? w / 2 : w / group.widthDivisor;
    font.weight = 900;
    dc.SelectFont(font);
    for (const auto& cell : group.cells) {
      if (cell[0] == E) break;
      drawKey(cell[0], cell[1]);
    }
    if (g == kPageMenuGroup && pageMenu) {
      for (int c = 1; c <= 8; ++c) {
        COLORREF fill = pointerOn(c, 3) ? kPointerHighlight : (c % 2 == 1 ? kGreen : kTeal);
        DrawKey(dc, PlaceOf(c, 3, w).left, w, 3, w, h, fill, kWhite, {&H200[c - 1]});
      }
    }
  }
}

}  // namespace korvane
