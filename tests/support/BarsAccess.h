// The tests' way into what the bars keep (BarState): to set a case up and to
// check what a step left, and to the bars' own steps below the BarSet
// interface. The product reaches the bars only through BarSet. Also a BarSet
// that hands every call on, for test frames that note or count some of them.
#pragma once

#include "quenda3/bars/CompositionBars.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {

struct BarsTestAccess {
  static BarState& State(CompositionBars& b) { return b; }
  static const BarState& State(const CompositionBars& b) { return b; }
};

// The frame's own bars are a CompositionBars (MakeBars), also where a test
// frame hands the pages a stand-in.
inline CompositionBars& BarsOf(CMainFrame& m) {
  return static_cast<CompositionBars&>(m.CMainFrame::Bars());
}
inline const CompositionBars& BarsOf(const CMainFrame& m) {
  return static_cast<const CompositionBars&>(m.CMainFrame::Bars());
}

inline BarState& BarsKept(CMainFrame& m) { return BarsTestAccess::State(BarsOf(m)); }
inline const BarState& BarsKept(const CMainFrame& m) { return BarsTestAccess::State(BarsOf(m)); }

// Hands every call to `inner`; a test overrides the calls it watches.
class ForwardingBars : public BarSet {
 public:
  explicit ForwardingBars(BarSet& inner) : inner_(inner) {}
  void RebuildSymbolBar() override { inner_.RebuildSymbolBar(); }
  void ShowTypedLine() override { inner_.ShowTypedLine(); }
  void SetTypedLine(const CString& line) override { inner_.SetTypedLine(line); }
  void RewindItemLine() override { inner_.RewindItemLine(); }
  const CStringArray& StockList() const override { return inner_.StockList(); }
  void SetStockList(CStringArray entries) override { inner_.SetStockList(std::move(entries)); }
  void EndPress() override { inner_.EndPress(); }
  void PaintCandidateBar(Canvas& dc) const override { Inner().PaintCandidateBar(dc); }
  void PaintWordBar(Canvas& dc) const override { Inner().PaintWordBar(dc); }
  void PaintSymbolBar(Canvas& dc) const override { Inner().PaintSymbolBar(dc); }
  void PaintStockBar(Canvas& dc) const override { Inner().PaintStockBar(dc); }
  void OnCandidateBarButtonDown() override { inner_.OnCandidateBarButtonDown(); }
  void OnCandidateBarMouseMove() override { inner_.OnCandidateBarMouseMove(); }
  void OnCandidateBarButtonUp() override { inner_.OnCandidateBarButtonUp(); }
  void OnWordBarButtonDown() override { inner_.OnWordBarButtonDown(); }
  void OnWordBarMouseMove() override { inner_.OnWordBarMouseMove(); }
  void OnWordBarButtonUp() override { inner_.OnWordBarButtonUp(); }
  void OnSymbolBarButtonDown() override { inner_.OnSymbolBarButtonDown(); }
  void OnSymbolBarMouseMove() override { inner_.OnSymbolBarMouseMove(); }
  void OnSymbolBarButtonUp() override { inner_.OnSymbolBarButtonUp(); }
  void OnStockBarButtonDown() override { inner_.OnStockBarButtonDown(); }
  void OnStockBarMouseMove() override { inner_.OnStockBarMouseMove(); }
  void OnStockBarButtonUp() override { inner_.OnStockBarButtonUp(); }

 private:
  const BarSet& Inner() const { return inner_; }
  BarSet& inner_;
};

}  // namespace korvane
