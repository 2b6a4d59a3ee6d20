// A page of the main window: one object per page, held by the frame in a
// table indexed by PageId (quenda3/pages/PageTable.cpp fills it). The frame
// hands every pointer event and every paint to the page shown; the page
// owns its cells, its hit-test, its handlers and its painter.
//
// What a page may touch: the frame's shared state and services through the
// PageHost (PageHost.h: geometry, composition and candidates, bars, latches,
// output, ShowPage), and nothing else of the frame. A page keeps no state of
// its own, so that the frame's state is the one record of the window. Paint
// and HitTest receive the host read-only (a FrameView): the compiler keeps
// them from changing it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "platform/Canvas.h"
#include "platform/WindowHost.h"
#include "quenda3/frame/FrameState.h"

namespace korvane {

// The frame as a page sees it in its handlers (PageHost.h), and read-only in
// its hit-test and painter.
class PageHost;
using FrameView = const PageHost;

// The hit of a client point: its cell and fine position.
struct PageHit {
  int column;
  int row;
  int fineColumn;
  int fineRow;
};

// The size of a page's key cells.
struct CellSize {
  int width;
  int height;
};

// How a page is shown (PageHost::ShowPage):
//   InPlace: the page and its cells; the window stays where it is (start-up,
//            the standard keyboard's compose keys and their return);
//   Key:     a key or a bar pick of a letter board, then the window back at
//            its home position;
//   Menu:    a page menu cell (and the page keys of the pads): as Key, and
//            the page starts on its first face or line.
enum class PageSwitch { InPlace, Key, Menu };

// Where the symbol bar of a page takes its items from.
enum class SymbolSource { NoBar, Punctuation, Maths, StockList };

// The facts that differ from page to page and that the composition and the
// bars read of the page shown (Page::Traits).
struct PageTraits {
  int candidateLineLimit = 44;                // bytes of a candidate bar line
  int itemLineLimit = 44;                     // bytes of a word, symbol or stock bar line
  SymbolSource symbols = SymbolSource::NoBar;  // what the symbol bar shows
  int shiftRow = 4;  // the row whose column 0 is the Shift key (or the face key in its
                     // place) that keeps the candidate and word bars' lines
  bool typesSyllables = false;  // a stroke's syllables are typed as letters at once
};

// The characters a candidate bar line holds at the default limit: a
// character and a space each.
inline constexpr int kCandidateBarLineCharacters = PageTraits{}.candidateLineLimit / 3;

// What the caption shows after a release on the page.
enum class CaptionStyle {
  Unchanged,  // the caption is left alone
  Pinyin,     // the composition with its pinyin spelled out
  Lower,      // the composition in lower case
};

class Page {
 public:
  virtual ~Page() = default;

  virtual PageId Id() const = 0;
  // The key cells that divide a client area of the given size (the
  // window's inside, less its border and caption strip).
  virtual CellSize CellSizeFor(FrameView& m, int clientWidth, int clientHeight) const = 0;
  // Whether the page (or its bar) places things in fine units, which then
  // follow the cells.
  virtual bool UsesFineUnits() const { return true; }
  // The cell (and fine position) of a client point; hit keeps the fields
  // this page does not judge.
  virtual void HitTest(FrameView& m, Point point, PageHit& hit) const = 0;
  // A stroke that leaves the window over its frame stays open, and the next
  // press goes on with it.
  virtual bool ContinuesStrokeOutside() const { return false; }
  // The next press goes on with a stroke that left over the frame (the
  // letter pages) instead of starting one.
  virtual bool ResumesStroke() const { return false; }
  virtual CaptionStyle Caption() const { return CaptionStyle::Unchanged; }
  virtual PageTraits Traits() const { return {}; }
  // A pick from the page's candidate or word bar completed the phrase: the
  // page to go on with (shown as after a key), the latch that named it
  // cleared; NoPage to stay.
  virtual PageId PageAfterPhrase(PageHost&) const { return PageId::NoPage; }
  // Keeps the anchor cell where the page's board is drawn about it: called
  // when the page is shown and after every pointer event, so that the keys
  // act where they are drawn.
  virtual void FitAnchor(PageHost&) const {}

  // Pointer events, after the frame has tracked the pointer (HitColumn,
  // HitRow, FineColumn, FineRow are those of this event).
  virtual void Press(PageHost& m, unsigned flags, Point point) = 0;
  virtual void Move(PageHost& m, unsigned flags, Point point) = 0;
  virtual void Release(PageHost& m, unsigned flags, Point point) = 0;
  // The pointer left the client area over the frame.
  virtual void PointerLeft(PageHost&) {}
  // Everything the page draws; the frame adds its grid lines.
  virtual void Paint(FrameView& m, Canvas& dc) const = 0;
  // The page was just shown (its cells are computed): its own extras.
  virtual void Enter(PageHost&, PageSwitch) {}
};

// The page a return latch names: `page` when the latch is set, which it
// clears; NoPage when it is not.
inline PageId TakeReturn(int& latch, PageId page) {
  if (latch != 1) return PageId::NoPage;
  latch = 0;
  return page;
}

using PageTable = std::array<std::unique_ptr<Page>, kPageCount>;

// Every page, in PageId order (quenda3/pages/PageTable.cpp).
PageTable MakePages();

}  // namespace korvane
