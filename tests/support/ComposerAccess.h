// The tests' way into the composer's private state: what it composed and
// shows (CompositionState) and what it carries from stroke to stroke
// (LookupState), to set a case up and to check what a step left. The
// product reaches the composer only through its interface.
#pragma once

#include "quenda3/composer/StrokeComposer.h"
#include "quenda3/frame/PageHost.h"

namespace korvane {

struct ComposerTestAccess {
  static CompositionState& Composed(StrokeComposer& c) { return c; }
  static const CompositionState& Composed(const StrokeComposer& c) { return c; }
  static LookupState& Carried(StrokeComposer& c) { return c; }
  static const LookupState& Carried(const StrokeComposer& c) { return c; }
};

// The frame's composer is a StrokeComposer (CMainFrame::Composing).
inline StrokeComposer& ComposerOf(PageHost& m) {
  return static_cast<StrokeComposer&>(m.Composing());
}
inline const StrokeComposer& ComposerOf(const PageHost& m) {
  return static_cast<const StrokeComposer&>(m.Composing());
}

inline CompositionState& Composed(PageHost& m) {
  return ComposerTestAccess::Composed(ComposerOf(m));
}
inline const CompositionState& Composed(const PageHost& m) {
  return ComposerTestAccess::Composed(ComposerOf(m));
}
inline CompositionState& Composed(StrokeComposer& c) { return ComposerTestAccess::Composed(c); }
inline LookupState& Carried(PageHost& m) { return ComposerTestAccess::Carried(ComposerOf(m)); }
inline const LookupState& Carried(const PageHost& m) {
  return ComposerTestAccess::Carried(ComposerOf(m));
}
inline LookupState& Carried(StrokeComposer& c) { return ComposerTestAccess::Carried(c); }

}  // namespace korvane
