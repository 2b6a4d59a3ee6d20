// A main window on the recording fakes, at the start geometry of a
// 1280 x 1024 screen (or another), driven through its real mouse handlers: presses, moves
// and releases at the middle of ten-column cells, and strokes that travel
// from cell to cell in small steps as a hand on the mouse does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Gbk.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/pages/TenColumnPage.h"
#include "tests/pages/TenColumnStrokes.h"

namespace korvane::pages_test {

// GBK bytes of UTF-8 text and back, so that tests can be written in plain text.
inline std::string G(const std::string& utf8) { return Utf8ToCp936(utf8); }
inline std::string U(const std::string& gbk) { return Cp936ToUtf8(gbk); }

struct TenColumnFixture {
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMainFrame frame{keys, host, launcher};

  // On a screen of screenWidth x screenHeight pixels.
  explicit TenColumnFixture(PageId page = PageId::Pinyin1, int screenWidth = 1280,
                            int screenHeight = 1024) {
    host.fullWidth = screenWidth;
    host.fullHeight = screenHeight - FrameDecor::kCaption;
    host.workArea = {0, 0, screenWidth, screenHeight};
    frame.PreCreateWindow();
    host.ShowTopmost(frame.WindowX, frame.WindowY);
    Show(page);
  }

  void Show(PageId page) {
    frame.ShowPage(page);
    frame.ComputeKeyCells();
  }

  // The ten-column board of the page shown.
  TenColumnPage& Board() { return frame.PageAs<TenColumnPage>(frame.ShownPage()); }

  int W() const { return frame.CellWidth; }
  int H() const { return frame.CellHeight; }
  // The client point in cell (c, r), dx and dy from its middle.
  Point At(int c, int r, int dx = 0, int dy = 0) const {
    return {c * W() + W() / 2 + dx, r * H() + H() / 2 + dy};
  }

  void Press(int c, int r) { frame.OnLButtonDown(MK_LBUTTON, At(c, r)); }
  void Move(int c, int r, int dx = 0, int dy = 0) {
    frame.OnMouseMove(MK_LBUTTON, At(c, r, dx, dy));
  }
  void Hover(int c, int r) { frame.OnMouseMove(0, At(c, r)); }
  void Release(int c, int r) { frame.OnLButtonUp(0, At(c, r)); }
  void Tap(int c, int r) {
    Press(c, r);
    Release(c, r);
  }

  // A stroke from the first cell to the last: `steps` moves from the middle
  // of each cell to the middle of the next, then `dwell` small moves inside
  // every cell reached; the release is on the last cell.
  void Stroke(const Cells& cells, int steps = 4, int dwell = 3) {
    Press(cells.front().first, cells.front().second);
    Point p = At(cells.front().first, cells.front().second);
    for (size_t i = 1; i < cells.size(); ++i) {
      const Point q = At(cells[i].first, cells[i].second);
      for (int s = 1; s <= steps; ++s) {
        p = {p.x + (q.x - p.x) / (steps - s + 1), p.y + (q.y - p.y) / (steps - s + 1)};
        frame.OnMouseMove(MK_LBUTTON, p);
      }
      for (int d = 1; d <= dwell; ++d) frame.OnMouseMove(MK_LBUTTON, {q.x + d, q.y});
      p = {q.x + dwell, q.y};
    }
    frame.OnLButtonUp(0, p);
  }

  std::string trace() const { return keys.Trace(); }
};

}  // namespace korvane::pages_test
