// Drives the pinyin builder for tests and benchmarks.
#pragma once

#include <string>

#include "quenda3/frame/MainFrame.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::lookup_test {

// Runs the builder on a composition without a new stroke: the rules, the
// syllable check and the lookups.
inline void LookUp(CMainFrame& f, const std::string& composition) {
  Composed(f).Composition = composition;
  f.StartKey.clear();
  f.StrokeCode.clear();
  f.BuildPinyinCandidates();
}

}  // namespace korvane::lookup_test
