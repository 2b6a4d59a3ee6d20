// A main frame showing the standard keyboard page at the start size (1024 x
// 369 window: cells 59 x 66 pixels), driven through the mouse dispatch.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/pages/StandardKeyboardPage.h"

namespace korvane {

class StandardKeyboardTest : public ::testing::Test {
 protected:
  StandardKeyboardTest() {
    frame.PreCreateWindow();
    host.ShowTopmost(frame.WindowX, frame.WindowY);
    ShowPage(PageId::StandardKeyboard);
  }

  void ShowPage(PageId page) {
    frame.ShowPage(page);
    frame.ComputeKeyCells();
  }

  // The client point in the middle of the cell's run of x in its row, as the
  // page's own hit-test finds it.
  StandardKeyboardPage& Keyboard() {
    return frame.PageAs<StandardKeyboardPage>(PageId::StandardKeyboard);
  }

  Point At(int c, int r) {
    int first = -1, last = -1;
    const int y = r * frame.CellHeight + frame.CellHeight / 2;
    for (int x = 1; x <= 19 * frame.CellWidth; ++x) {
      int column = -99, row = -99;
      Keyboard().HitTestStandardKeyboard(frame, column, row, x, y);
      if (column == c && row == r) {
        if (first < 0) first = x;
        last = x;
      }
    }
    EXPECT_GE(first, 0) << "no pixel of row " << r << " lies in column " << c;
    return {(first + last) / 2, y};
  }

  void Move(int c, int r) { frame.OnMouseMove(MK_LBUTTON, At(c, r)); }
  void Press(int c, int r) { frame.OnLButtonDown(MK_LBUTTON, At(c, r)); }
  void Release(int c, int r) { frame.OnLButtonUp(0, At(c, r)); }
  // A click as a user makes it: the pointer comes to the key, then press and release.
  void Click(int c, int r) {
    Move(c, r);
    Press(c, r);
    Release(c, r);
  }
  // What was sent since the last call (FakeKeyOutput::Trace).
  std::string Sent() {
    std::string trace = keys.Trace();
    keys.Clear();
    return trace;
  }

  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMainFrame frame{keys, host, launcher};
};

}  // namespace korvane
