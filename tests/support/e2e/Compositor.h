// Wayland compositors with their rootless Xwayland, for end-to-end tests of
// X programs on a Wayland desktop: weston nested in a window on the test's
// own X display (which gives it a seat with a keyboard), mutter and kwin on
// a headless virtual monitor, and sway on its headless back end. Each runs
// with a runtime directory and Wayland socket of its own.
#pragma once

#include <memory>
#include <string>

#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {

enum class Compositor { Weston, Mutter, Kwin, Sway };
const char* CompositorName(Compositor compositor);

class NestedCompositor {
 public:
  // Starts the compositor with an output of width x height pixels (weston:
  // its window on the test display) and waits until its Xwayland answers.
  NestedCompositor(Compositor compositor, int width, int height);
  ~NestedCompositor();
  NestedCompositor(const NestedCompositor&) = delete;
  NestedCompositor& operator=(const NestedCompositor&) = delete;

  // The X display of its Xwayland (":N"), "" when the compositor could not start.
  const std::string& display() const { return display_; }
  // The authority file its Xwayland asks clients for (mutter's), "" when none.
  const std::string& xauthority() const { return xauthority_; }
  // Why it could not start.
  const std::string& problem() const { return problem_; }

 private:
  // Starts the compositor; false (with problem_ set) when it cannot run here.
  bool Start(Compositor compositor, int width, int height);
  // Waits for the display name that the compositor's log, or a file its
  // start-up command writes, gives.
  std::string WaitForDisplay(Compositor compositor);

  std::string runtimeDir_;
  std::string log_;
  std::string display_;
  std::string xauthority_;
  std::string problem_;
  std::unique_ptr<Process> process_;
};

// weston with an output of 1000 x 700, as the typing tests use it.
class NestedWeston : public NestedCompositor {
 public:
  NestedWeston() : NestedCompositor(Compositor::Weston, 1000, 700) {}
};

}  // namespace korvane::e2e
