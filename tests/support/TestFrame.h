// The one way the tests build a frame: the platform's recording fakes, then
// a frame (CMainFrame or a test's subclass of it) over them. The fakes come
// first, so that they outlive the frame that refers to them.
#pragma once

#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::test {

struct FrameParts {
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
};

template <class Frame = CMainFrame>
struct TestFrame : FrameParts {
  Frame frame{keys, host, launcher};

  // Creates the window and shows it as start-up does.
  void Start() {
    frame.PreCreateWindow();
    host.ShowTopmost(frame.WindowX, frame.WindowY);
  }
};

}  // namespace korvane::test
