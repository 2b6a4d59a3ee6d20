// A weston compositor with a rootless Xwayland, for end-to-end tests that
// type into X programs on a Wayland desktop. weston runs in a window on the
// test's own X display, which gives it a seat with a keyboard.
#pragma once

#include <memory>
#include <string>

#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {

class NestedWeston {
 public:
  // Starts weston with its own runtime directory and Wayland socket, and
  // waits until its Xwayland listens and answers.
  NestedWeston();
  ~NestedWeston();
  NestedWeston(const NestedWeston&) = delete;
  NestedWeston& operator=(const NestedWeston&) = delete;

  // The X display of its Xwayland (":N"), "" when weston could not start.
  const std::string& display() const { return display_; }
  // Why weston could not start.
  const std::string& problem() const { return problem_; }

 private:
  std::string runtimeDir_;
  std::string display_;
  std::string problem_;
  std::unique_ptr<Process> weston_;
};

}  // namespace korvane::e2e
