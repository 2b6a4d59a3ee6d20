// A CMainFrame whose page and bar handlers only note that they were called
// (and run an action a test gives them), so that the dispatch can be checked
// call by call. The hit-tests and the small helpers still do their work.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/pages/English1Page.h"
#include "quenda3/pages/English2Page.h"
#include "quenda3/pages/KeypadPage.h"
#include "quenda3/pages/Pinyin1Page.h"
#include "quenda3/pages/Pinyin2Page.h"
#include "quenda3/pages/PinyinPY3Page.h"
#include "quenda3/pages/RadicalPage.h"
#include "quenda3/pages/StandardKeyboardPage.h"
#include "quenda3/pages/StockKeypadPage.h"
#include "tests/support/BarsAccess.h"
#include "tests/support/ComposerAccess.h"
#include "tests/support/TestFrame.h"

namespace korvane {

// Every state group of a frame, copied, to show that a call changed none of it.
struct FrameStateCopy {
  WindowState window;
  PointerState pointer;
  StrokeState stroke;
  StrokeResultState result;
  PressState press;
  CompositionState composition;
  LookupState lookup;
  BarState bars;
  LatchState latches;

  explicit FrameStateCopy(const CMainFrame& m)
      : window(m),
        pointer(m),
        stroke(m),
        result(m),
        press(m),
        composition(Composed(m)),
        lookup(Carried(m)),
        bars(BarsKept(m)),
        latches(m) {}
  bool operator==(const FrameStateCopy&) const = default;
};

class RecordingFrame;

// The pages of a recording frame: their handlers only note that they were
// called (the hit-tests still do their work, and note after it).
namespace recording {

#define KORVANE_RECORD_MOUSE(name) \
  void name(PageHost&, unsigned, Point) override { Note(#name); }
#define KORVANE_RECORD_PAINT(name) \
  void name(FrameView&, Canvas&) const override { Note(#name); }
#define KORVANE_RECORD_HIT(name)                                                \
  void name(FrameView& m, int& column, int& row, int x, int y) const override { \
    Base::name(m, column, row, x, y);                                           \
    Note(#name);                                                                \
  }

template <class Base>
class Recorded : public Base {
 public:
  explicit Recorded(const RecordingFrame& frame) : frame_(frame) {}

 protected:
  void Note(const std::string& name) const;

 private:
  const RecordingFrame& frame_;
};

class StandardKeyboard : public Recorded<StandardKeyboardPage> {
 public:
  using Base = StandardKeyboardPage;
  using Recorded::Recorded;
  KORVANE_RECORD_HIT(HitTestStandardKeyboard)
  void OnStandardKeyboardButtonDown(PageHost&, unsigned, Point, const uint16_t* layer) override {
    Note(layer == VkLayoutTable[1] ? "OnStandardKeyboardButtonDown(fn)"
                                   : "OnStandardKeyboardButtonDown");
  }
  KORVANE_RECORD_MOUSE(OnStandardKeyboardButtonUp)
  KORVANE_RECORD_PAINT(DrawStandardKeyboardPage)
};

class Keypad : public Recorded<KeypadPage> {
 public:
  using Base = KeypadPage;
  using Recorded::Recorded;
  KORVANE_RECORD_HIT(HitTestKeypad)
  KORVANE_RECORD_MOUSE(OnKeypadButtonDown)
  KORVANE_RECORD_MOUSE(OnKeypadButtonUp)
  KORVANE_RECORD_PAINT(DrawKeypadPage)
};

class StockKeypad : public Recorded<StockKeypadPage> {
 public:
  using Base = StockKeypadPage;
  using Recorded::Recorded;
  KORVANE_RECORD_HIT(HitTestStockKeypad)
  KORVANE_RECORD_MOUSE(OnStockKeypadButtonDown)
  KORVANE_RECORD_MOUSE(OnStockKeypadButtonUp)
  KORVANE_RECORD_PAINT(DrawStockKeypadPage)
};

class Radical : public Recorded<RadicalPage> {
 public:
  using Base = RadicalPage;
  using Recorded::Recorded;
  KORVANE_RECORD_HIT(HitTestRadicalCell)
  KORVANE_RECORD_MOUSE(OnRadicalPageButtonDown)
  KORVANE_RECORD_MOUSE(OnRadicalPageButtonUp)
  void DoubleRadicalCode(PageHost&) override { Note("DoubleRadicalCode"); }
  KORVANE_RECORD_PAINT(DrawRadicalPage)
};

// The ten-column pages PY3, 拼1 and 英1.
template <class Page>
class TenColumn : public Recorded<Page> {
 public:
  using Recorded<Page>::Recorded;
  using Recorded<Page>::Note;
  KORVANE_RECORD_MOUSE(StartPinyinTenColumnStroke)
  KORVANE_RECORD_MOUSE(StartEnglish1Stroke)
  KORVANE_RECORD_MOUSE(PickTenColumnLabel)
  KORVANE_RECORD_MOUSE(TrackPinyinStroke)
  KORVANE_RECORD_MOUSE(TrackEnglish1Stroke)
  KORVANE_RECORD_MOUSE(ReleasePinyinLetter)
  KORVANE_RECORD_MOUSE(ReleaseEnglish1Letter)
  KORVANE_RECORD_MOUSE(OnTenColumnButtonUp)
  KORVANE_RECORD_PAINT(DrawPinyinTenColumnPage)
  KORVANE_RECORD_PAINT(DrawEnglish1Page)
};

// The eleven-column pages 拼2 and 英2.
template <class Page>
class ElevenColumn : public Recorded<Page> {
 public:
  using Recorded<Page>::Recorded;
  using Recorded<Page>::Note;
  KORVANE_RECORD_MOUSE(StartPinyin2Stroke)
  KORVANE_RECORD_MOUSE(StartEnglish2Stroke)
  KORVANE_RECORD_MOUSE(PickPinyin2Label)
  KORVANE_RECORD_MOUSE(PickEnglish2Label)
  KORVANE_RECORD_MOUSE(TrackPinyin2Stroke)
  KORVANE_RECORD_MOUSE(TrackEnglish2Stroke)
  KORVANE_RECORD_MOUSE(ReleasePinyinLetter)
  KORVANE_RECORD_MOUSE(ReleaseEnglish2Letter)
  void OnPinyin2ButtonUp(PageHost&) override { Note("OnPinyin2ButtonUp"); }
  void OnEnglish2ButtonUp(PageHost&) override { Note("OnEnglish2ButtonUp"); }
  KORVANE_RECORD_PAINT(DrawPinyin2Page)
  KORVANE_RECORD_PAINT(DrawEnglish2Page)
};

#undef KORVANE_RECORD_MOUSE
#undef KORVANE_RECORD_PAINT
#undef KORVANE_RECORD_HIT

}  // namespace recording

class RecordingFrame : public CMainFrame {
 public:
  RecordingFrame(KeyOutput& keys, WindowHost& host, Launcher& launcher)
      : CMainFrame(keys, host, launcher) {
    ReplacePage(std::make_unique<recording::StandardKeyboard>(*this));
    ReplacePage(std::make_unique<recording::Keypad>(*this));
    ReplacePage(std::make_unique<recording::StockKeypad>(*this));
    ReplacePage(std::make_unique<recording::Radical>(*this));
    ReplacePage(std::make_unique<recording::TenColumn<PinyinPY3Page>>(*this));
    ReplacePage(std::make_unique<recording::TenColumn<Pinyin1Page>>(*this));
    ReplacePage(std::make_unique<recording::TenColumn<English1Page>>(*this));
    ReplacePage(std::make_unique<recording::ElevenColumn<Pinyin2Page>>(*this));
    ReplacePage(std::make_unique<recording::ElevenColumn<English2Page>>(*this));
  }

  // Calls in order; an action registered under a name runs when that handler is called.
  mutable std::vector<std::string> calls;
  std::map<std::string, std::function<void()>> actions;

  void Note(const std::string& name) const {
    calls.push_back(name);
    auto found = actions.find(name);
    if (found != actions.end()) found->second();
  }

  void LoadDefaultStockList() override { Note("LoadDefaultStockList"); }

  // The bars the pages see: the handlers and the symbol and stock painters
  // only note; the rest is the frame's own bars.
  class RecordingBars : public ForwardingBars {
   public:
    RecordingBars(const RecordingFrame& frame, BarSet& bars) : ForwardingBars(bars), frame_(frame) {}

#define KORVANE_RECORD_MOUSE(name) \
  void name() override { frame_.Note(#name); }
#define KORVANE_RECORD_PAINT(name) \
  void name(Canvas&) const override { frame_.Note(#name); }

    void RebuildSymbolBar() override { frame_.Note("RebuildSymbolBar"); }
    void ShowTypedLine() override {
      ForwardingBars::ShowTypedLine();
      frame_.Note("ShowTypedLine");
    }
    KORVANE_RECORD_PAINT(PaintSymbolBar)
    KORVANE_RECORD_PAINT(PaintStockBar)
    KORVANE_RECORD_MOUSE(OnCandidateBarButtonDown)
    KORVANE_RECORD_MOUSE(OnCandidateBarMouseMove)
    KORVANE_RECORD_MOUSE(OnCandidateBarButtonUp)
    KORVANE_RECORD_MOUSE(OnWordBarButtonDown)
    KORVANE_RECORD_MOUSE(OnWordBarMouseMove)
    KORVANE_RECORD_MOUSE(OnWordBarButtonUp)
    KORVANE_RECORD_MOUSE(OnSymbolBarButtonDown)
    KORVANE_RECORD_MOUSE(OnSymbolBarMouseMove)
    KORVANE_RECORD_MOUSE(OnSymbolBarButtonUp)
    KORVANE_RECORD_MOUSE(OnStockBarButtonDown)
    KORVANE_RECORD_MOUSE(OnStockBarMouseMove)
    KORVANE_RECORD_MOUSE(OnStockBarButtonUp)

#undef KORVANE_RECORD_MOUSE
#undef KORVANE_RECORD_PAINT

   private:
    const RecordingFrame& frame_;
  };
  BarSet& Bars() override { return recordingBars_; }
  const BarSet& Bars() const override { return recordingBars_; }

 private:
  RecordingBars recordingBars_{*this, CMainFrame::Bars()};
};

template <class Base>
void recording::Recorded<Base>::Note(const std::string& name) const {
  frame_.Note(name);
}

// A recording frame with its fakes, created and sized as at start-up: page 9,
// a 1024 x 738 full screen, so the window is 1024 x 369 with a client area
// 330 pixels high.
struct FrameFixture : test::TestFrame<RecordingFrame> {
  FrameFixture() {
    Start();
    frame.calls.clear();
  }

  // Shows page p with its cells, as a page switch does; the calls the switch
  // made are forgotten.
  void ShowPage(PageId p) {
    frame.ShowPage(p);
    frame.calls.clear();
  }
};

}  // namespace korvane
