// A main window with recording fakes, sized as at start-up (a 1024 x 738
// screen: the window is 1024 x 369, its client area 330 high), driven through
// the real mouse dispatch with points in the middle of a page's cells.
#pragma once

#include <string>
#include <vector>

#include "platform/FakeCanvas.h"
#include "platform/Gbk.h"
#include "quenda3/pages/KeypadPage.h"
#include "quenda3/pages/RadicalPage.h"
#include "quenda3/pages/StockKeypadPage.h"
#include "tests/support/ByteStrings.h"
#include "tests/support/TestFrame.h"

namespace korvane::test {

struct Cell {
  int column;
  int row;
};

struct PadFixture : TestFrame<> {
  explicit PadFixture(PageId page) {
    Start();
    frame.ShowPage(page);
    frame.ComputeKeyCells();
    host.moves.clear();
  }

  Point Centre(Cell cell) const {
    return {cell.column * frame.CellWidth + frame.CellWidth / 2,
            cell.row * frame.CellHeight + frame.CellHeight / 2};
  }
  void Press(Cell cell) { frame.OnLButtonDown(MK_LBUTTON, Centre(cell)); }
  void Move(Cell cell) { frame.OnMouseMove(MK_LBUTTON, Centre(cell)); }
  void Release(Cell cell) { frame.OnLButtonUp(0, Centre(cell)); }
  // Press, a move to the release cell when it differs, release.
  void Stroke(Cell from, Cell to) {
    Press(from);
    if (from.column != to.column || from.row != to.row) Move(to);
    Release(to);
  }

  // The keys pressed so far, one name per key-down record: digits and
  // letters as themselves, "Space", "Shift", "Ctrl", other keys "vkNN".
  std::string Downs() const {
    std::string out;
    for (const auto& send : keys.sends) {
      for (const KeyRecord& r : send) {
        if (r.flags & kKeyEventKeyUp) continue;
        FakeKeyOutput one;
        one.sends.push_back({r});
        if (!out.empty()) out += ' ';
        out += one.Trace();
      }
    }
    return out;
  }

  // The window is back at its stored geometry.
  bool MovedHome() const {
    return !host.moves.empty() && host.moves.back() == Rect{frame.WindowX, frame.WindowY,
                                                            frame.WindowX + frame.WindowWidth,
                                                            frame.WindowY + frame.WindowHeight};
  }

  // The last label drawn at the top-left corner area of a cell, with the
  // cell colour it was drawn on.
  struct Drawn {
    std::string utf8;
    COLORREF fill = 0;
    COLORREF text = 0;
    bool found = false;
  };
  Drawn LabelAt(const FakeCanvas& dc, Cell cell) const {
    Drawn out;
    int x0 = cell.column * frame.CellWidth;
    int y0 = cell.row * frame.CellHeight;
    for (const FakeCanvas::Text& t : dc.texts) {
      if (t.x >= x0 && t.x <= x0 + 2 && t.y >= y0 && t.y <= y0 + 2) {
        out = {Cp936ToUtf8(t.text), t.bkColour, t.textColour, true};
      }
    }
    return out;
  }
};

}  // namespace korvane::test
