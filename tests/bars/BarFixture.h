// A main window with recording fakes, sized as at start-up (a 1024 x 738
// screen: the window is 1024 x 369, its client area 330 high), and helpers
// that put the pointer on a bar's row and read back what was typed.
#pragma once

#include <string>
#include <vector>

#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Gbk.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/EnglishMatching.h"
#include "quenda3/lookup/PhraseParts.h"
#include "tests/support/ByteStrings.h"
#include "tests/support/BarsAccess.h"
#include "tests/support/ComposerAccess.h"
#include "tests/support/TestFrame.h"

namespace korvane::test {

// What the key records typed, as UTF-8: letters by their key and the Shift
// held at the time, digits, the space bar and Unicode characters; any other
// key as '?'.
inline std::string Typed(const FakeKeyOutput& keys) {
  std::u16string text;
  bool shift = false;
  for (const auto& send : keys.sends) {
    for (const KeyRecord& r : send) {
      bool up = (r.flags & kKeyEventKeyUp) != 0;
      if (r.flags & kKeyEventUnicode) {
        if (!up) text.push_back(static_cast<char16_t>(r.scan));
      } else if (r.vk == kVkShift) {
        shift = !up;
      } else if (!up) {
        if (r.vk >= 'A' && r.vk <= 'Z') {
          text.push_back(static_cast<char16_t>(shift ? r.vk : r.vk - 'A' + 'a'));
        } else if ((r.vk >= '0' && r.vk <= '9') || r.vk == 0x20) {
          text.push_back(static_cast<char16_t>(r.vk));
        } else {
          text.push_back(u'?');
        }
      }
    }
  }
  return Cp936ToUtf8(Utf16ToCp936(text));
}

class BarFrame : public CMainFrame {
 public:
  using CMainFrame::CMainFrame;
  // Page switches that a pick makes are counted here too.
  int symbolBarRebuilds = 0;
  BarSet& Bars() override { return counting_; }
  const BarSet& Bars() const override { return counting_; }

 private:
  class CountingBars : public ForwardingBars {
   public:
    CountingBars(BarSet& bars, int& rebuilds) : ForwardingBars(bars), rebuilds_(rebuilds) {}
    void RebuildSymbolBar() override {
      ++rebuilds_;
      ForwardingBars::RebuildSymbolBar();
    }

   private:
    int& rebuilds_;
  };
  CountingBars counting_{CMainFrame::Bars(), symbolBarRebuilds};
};

struct BarFixture : TestFrame<BarFrame> {
  explicit BarFixture(PageId page = PageId::Pinyin1) {
    Start();
    ShowPage(page);
  }

  // Shows page p with its cells and their fine unit, as a page switch and
  // the next pointer event (TrackPointer) do.
  void ShowPage(PageId p) {
    frame.ShowPage(p);
    frame.UpdateFineUnits();
  }

  // The hit-test results of one mouse message.
  void At(int column, int row, int fineColumn) {
    frame.HitColumn = column;
    frame.HitRow = row;
    frame.FineColumn = fineColumn;
  }
  // On a bar's row at the fine column of a byte (one byte per two fine columns).
  void AtByte(int row, int byte) { At(byte / 4, row, 2 * byte); }

  // Press and release on the candidate bar, with the stroke reset that
  // follows every release.
  void CandidatePress(int row, int fineColumn, int column = 3) {
    At(column, row, fineColumn);
    frame.Bars().OnCandidateBarButtonDown();
  }
  void CandidateRelease(int row, int fineColumn, int column = 3) {
    At(column, row, fineColumn);
    frame.Bars().OnCandidateBarButtonUp();
    frame.EndStroke(0, {});
  }
  void CandidateTap(int byte) {
    CandidatePress(0, 2 * byte);
    CandidateRelease(0, 2 * byte);
  }

  void WordPress(int row, int fineColumn, int column = 3) {
    At(column, row, fineColumn);
    frame.Bars().OnWordBarButtonDown();
  }
  void WordRelease(int row, int fineColumn, int column = 3) {
    At(column, row, fineColumn);
    frame.Bars().OnWordBarButtonUp();
    frame.EndStroke(0, {});
  }
  void WordTap(int byte) {
    WordPress(0, 2 * byte);
    WordRelease(0, 2 * byte);
  }

  void SymbolPress(int row, int fineColumn, int column = 3) {
    At(column, row, fineColumn);
    frame.Bars().OnSymbolBarButtonDown();
  }
  void SymbolRelease(int row, int fineColumn, int column = 3) {
    At(column, row, fineColumn);
    frame.Bars().OnSymbolBarButtonUp();
    frame.EndStroke(0, {});
  }
  void SymbolTap(int byte) {
    SymbolPress(5, 2 * byte);
    SymbolRelease(5, 2 * byte);
  }

  // Press and release through the page shown, which hands them to its bars.
  void PagePress(int row, int fineColumn, int column = 3) {
    At(column, row, fineColumn);
    frame.PageObject(frame.ShownPage())->Press(frame, 0, {});
  }
  void PageRelease(int row, int fineColumn, int column = 3) {
    At(column, row, fineColumn);
    frame.PageObject(frame.ShownPage())->Release(frame, 0, {});
    frame.EndStroke(0, {});
  }

  // One released stroke on an English page: the code of its samples and
  // the key it began on, handed to the English lookup; the caption that the
  // release then shows.
  void EnglishStroke(const std::string& code, const std::string& startKey) {
    frame.StrokeCode = code;
    frame.StartKey = startKey;
    Composed(frame).LookupBuffer.clear();
    frame.KeyRunLengths.clear();
    frame.LookupEnglish();
    frame.CaptionText = Composed(frame).Composition;
    for (char& c : frame.CaptionText) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }

  std::string typed() const { return Typed(keys); }
};

}  // namespace korvane::test
