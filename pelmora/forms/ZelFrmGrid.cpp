// The shape-code grid: a press on a key, the release on a key, beside the
// grid or in a corner, and the token of the stroke.
#include "pelmora/forms/ZelFrm.h"

#include <optional>

#include "pelmora/forms/ZelFrmParts.h"
#include "shapecode/StrokeTokens.h"

namespace korvane::pelmora {

namespace sc = korvane::shapecode;
using namespace zel;

namespace {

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

std::string RegionToken(const std::string& pressedKey, Region region) {
  for (const RegionTokens& r : kRegionTokens)
    if (pressedKey == r.key) return r.tokens[region];
  return {};
}

}  // namespace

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
  // A region after a press that hit no key, and any other point, send
  // nothing and look nothing up: the hints stay as the press left them.
  if (region && !PressedKey.empty()) SendToken(RegionToken(PressedKey, *region));
  return false;
}

void ZelFrm::SendToken(const std::string& token) {
  // A press on a line between keys hits no key: released on a key or above
  // the grid, its stroke has an empty token, which types nothing (the
  // letters of the token before would go to the input method again); the
  // hints of the pending code are looked up all the same.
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

}  // namespace korvane::pelmora
