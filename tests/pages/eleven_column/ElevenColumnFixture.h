// A real main frame on a page of the eleven-column board with its fakes: a
// 1024 x 738 screen, so the window is 1024 x 369 with a client area 330
// pixels high and key cells of 93 x 66 pixels.
#pragma once

#include <string>

#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/pages/ElevenColumnPage.h"

namespace korvane {

struct ElevenColumnFixture {
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMainFrame frame{keys, host, launcher};

  explicit ElevenColumnFixture(PageId page) {
    frame.PreCreateWindow();
    host.ShowTopmost(frame.WindowX, frame.WindowY);
    launcher.calls.clear();  // the companion program's start
    Show(page);
  }

  void Show(PageId page) {
    frame.ShowPage(page);
    frame.ComputeKeyCells();
  }

  // The middle of a key cell, in client coordinates.
  Point Cell(int column, int row) const {
    return {column * frame.CellWidth + frame.CellWidth / 2,
            row * frame.CellHeight + frame.CellHeight / 2};
  }
  void Press(int column, int row) { frame.OnLButtonDown(MK_LBUTTON, Cell(column, row)); }
  void Move(int column, int row) { frame.OnMouseMove(MK_LBUTTON, Cell(column, row)); }
  void Release(int column, int row) { frame.OnLButtonUp(0, Cell(column, row)); }
  // A press and a release on one cell, without a move.
  void Tap(int column, int row) {
    Press(column, row);
    Release(column, row);
  }
  // Taps, then the keys they sent; the key output starts empty.
  std::string Trace() const { return keys.Trace(); }
};

}  // namespace korvane
