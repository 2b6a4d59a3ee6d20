// The Zoom key of the real quenda3 on a real X display, pressed through all
// six window sizes on 拼1 and on the radical page: after each press every row
// of the page is drawn inside the client area (the grid lines lie where the
// new size puts them, the last row is painted), and a tap on the last row
// types into the receiving program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/WindowHost.h"
#include "shapecode/KeyLetters.h"
#include "tests/frame/e2e/FrameDesktop.h"

// After gtest, whose names Xlib's macros would take.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;

constexpr unsigned long kGridPixel = 0xC0FFC0;  // the grid lines, as the screen has them

// The page under test: its grid and the cells of its Zoom key and of a key
// of its last row.
struct ZoomPage {
  const char* name;
  const char* startPage;  // KORVANE_START_PAGE
  int columns;
  int rows;
  int zoomColumn, zoomRow;
  int lastRowColumn;
};

void PrintTo(const ZoomPage& page, std::ostream* os) { *os << page.name; }

class ZoomE2e : public ::testing::TestWithParam<ZoomPage> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    x.MovePointer(640, 5);
    receiver = std::make_unique<Receiver>(x);
    quenda3 = std::make_unique<Process>(
        BinaryDir() + "/quenda3/quenda3", std::vector<std::string>{},
        std::vector<std::string>{std::string("KORVANE_START_PAGE=") + GetParam().startPage});
    window = WindowOfProcess(x, quenda3->pid());
    ASSERT_NE(window, 0u) << "quenda3 shows no window";
    Settled(x, window);
    receiver->Focus();
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == receiver->window(); }, 10s));
  }

  // The client point in the middle of cell (c, r) at the window's present
  // size. The cells divide the client area.
  Point CellCentre(int c, int r) {
    const Geometry g = Settled(x, window);
    const Rect client = FrameDecor::ClientRect(g.width, g.height);
    const int w = client.Width() / GetParam().columns;
    const int h = client.Height() / GetParam().rows;
    return {c * w + w / 2, r * h + h / 2};
  }

  // Puts the pointer over a client point, again until the window, which
  // moves against the pointer, stays where it is.
  void PointAtClient(Point p) {
    const Point o = FrameDecor::ClientOrigin();
    Geometry g = Settled(x, window);
    for (int i = 0; i < 10; ++i) {
      x.MovePointer(g.x + o.x + p.x, g.y + o.y + p.y);
      Geometry now = Settled(x, window);
      if (Str(now) == Str(g)) return;
      g = now;
    }
    ADD_FAILURE() << "the window does not settle under the pointer";
  }

  void Tap(Point at) {
    PointAtClient(at);
    x.Button(true);
    x.CaughtUp(window);
    x.Button(false);
    x.CaughtUp(window);
  }

  // The pointer rests on the caption strip, where the window stops following it.
  void RestOnCaption() {
    const Geometry g = Settled(x, window);
    x.MovePointer(g.x + g.width / 3, g.y + FrameDecor::kBorder + FrameDecor::kCaption / 2);
    Settled(x, window);
  }

  // The client area as the screen shows it now, one 0xRRGGBB per pixel.
  struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    unsigned long At(int px, int py) const {
      return pixels[static_cast<size_t>(py) * static_cast<size_t>(width) + px];
    }
  };
  Shot ClientShot() {
    const Geometry g = x.GeometryOf(window);
    const Point o = FrameDecor::ClientOrigin();
    const Rect client = FrameDecor::ClientRect(g.width, g.height);
    Shot shot;
    shot.width = client.Width();
    shot.height = client.Height();
    XImage* image = XGetImage(x.display(), DefaultRootWindow(x.display()), g.x + o.x, g.y + o.y,
                              static_cast<unsigned>(shot.width), static_cast<unsigned>(shot.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    shot.pixels.reserve(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
    for (int py = 0; py < shot.height; ++py)
      for (int px = 0; px < shot.width; ++px)
        shot.pixels.push_back(XGetPixel(image, px, py) & 0xFFFFFF);
    XDestroyImage(image);
    return shot;
  }

  // With KORVANE_E2E_SHOTS set to a folder, the client area of each size is
  // kept there as a PPM image to look at.
  static void KeepShot(const Shot& shot, const std::string& name) {
    const char* folder = std::getenv("KORVANE_E2E_SHOTS");
    if (folder == nullptr || *folder == '\0') return;
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
    for (unsigned long p : shot.pixels) {
      const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                           static_cast<char>(p)};
      out.write(rgb, 3);
    }
  }

  // Every row of the page inside the client area: the grid lines between the
  // rows where the present size puts them, and the last row painted.
  void ExpectEveryRowDrawn(const std::string& shotName) {
    const Geometry g = Settled(x, window);
    const Point o = FrameDecor::ClientOrigin();
    ASSERT_TRUE(g.x + o.x >= 0 && g.y + o.y >= 0 && g.x + g.width <= 1280 && g.y + g.height <= 1024)
        << "the window is not on the screen: " << Str(g);
    const Shot shot = ClientShot();
    ASSERT_GT(shot.width, 0);
    KeepShot(shot, shotName);
    const int rows = GetParam().rows;
    const int h = shot.height / rows;
    for (int k = 1; k < rows; ++k) {
      for (int px : {1, shot.width / 2, shot.width - 2}) {
        EXPECT_EQ(shot.At(px, k * h), kGridPixel)
            << "no grid line under row " << k - 1 << " at x " << px << " (cells " << h << " high)";
      }
    }
    // The black of a new image shows where the page paints nothing.
    int black = 0;
    for (int px = 0; px < shot.width; ++px) {
      if (shot.At(px, (rows - 1) * h + h / 2) == 0 && shot.At(px, rows * h - 2) == 0) ++black;
    }
    EXPECT_LT(black, shot.width / 2) << "the last row is not painted";
  }

  X11Session x;
  std::unique_ptr<Receiver> receiver;
  std::unique_ptr<Process> quenda3;
  XWindow window = 0;
};

TEST_P(ZoomE2e, EverySizeDrawsEveryRowAndTypesFromTheLastOne) {
  const ZoomPage& page = GetParam();
  const bool pinyin = std::string(page.startPage) == "9";
  std::string typed;
  for (int size = 1; size <= 6; ++size) {
    SCOPED_TRACE(testing::Message() << page.name << ", Zoom pressed " << size << " times");
    const Geometry before = Settled(x, window);
    Tap(CellCentre(page.zoomColumn, page.zoomRow));
    ASSERT_TRUE(WaitUntil(
        [&] {
          Geometry now = x.GeometryOf(window);
          return now.width != before.width || now.height != before.height;
        },
        10s))
        << "the window keeps its size " << Str(before);
    RestOnCaption();
    ExpectEveryRowDrawn(std::string(page.name) + "-" + std::to_string(size));

    if (pinyin) {
      // The final a of row 5, then Enter types the composition.
      Tap(CellCentre(page.lastRowColumn, page.rows - 1));
      Tap(CellCentre(9, 4));
      typed += "a";
    } else {
      Tap(CellCentre(page.lastRowColumn, page.rows - 1));
      typed += shapecode::ImeKeyLetter({page.lastRowColumn - 2, page.rows - 1});
    }
    EXPECT_TRUE(receiver->WaitForText(typed)) << "received: " << receiver->Text();
    RestOnCaption();
  }
}

// 拼1: the anchor column starts at 4, so the group's Zoom lies in column 1 and
// the final a in column 6. The radical page: Zoom in column 8 of row 1, the
// radical keys of row 2 in columns 2-7.
INSTANTIATE_TEST_SUITE_P(Pages, ZoomE2e,
                         ::testing::Values(ZoomPage{"Pinyin1", "9", 10, 6, 1, 0, 6},
                                           ZoomPage{"RadicalPage", "3", 10, 3, 8, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::e2e
