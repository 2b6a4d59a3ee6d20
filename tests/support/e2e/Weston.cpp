#include "tests/support/e2e/Weston.h"

#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace korvane::e2e {

namespace {

std::string Tail(const std::string& text, size_t lines) {
  size_t at = text.size();
  for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n)
    at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at + 1);
}

}  // namespace

NestedWeston::NestedWeston() {
  const char* path = "/usr/bin/weston";
  if (access(path, X_OK) != 0) {
    problem_ = "weston is not installed";
    return;
  }
  char dir[] = "/tmp/korvane-weston-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    problem_ = "cannot create a runtime directory";
    return;
  }
  runtimeDir_ = dir;
  // Xwayland's socket directory: created by the X server of a desktop, and
  // missing on a machine that only runs Xvfb without it.
  if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
  const std::string log = runtimeDir_ + "/weston.log";
  weston_ = std::make_unique<Process>(
      path,
      // Its window on the display of the test gives it a seat, whose
      // keyboard focus its shell gives to the newest window (the headless
      // backend has no seat, and its Xwayland no focus to give).
      std::vector<std::string>{"--backend=x11-backend.so", "--use-pixman", "--width=1000",
                               "--height=700", "--xwayland", "--socket=korvane-wayland",
                               "--idle-time=0", "--log=" + log},
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtimeDir_});
  // weston names the display its Xwayland listens on in its log; Xwayland
  // itself starts at the first client.
  const std::regex listening("xserver listening on display (:[0-9]+)");
  std::smatch m;
  std::string text;
  const bool named = WaitUntil(
      [&] {
        text = ReadFile(log);
        return std::regex_search(text, m, listening) || !weston_->Running();
      },
      std::chrono::seconds(20));
  if (!named || m.empty()) {
    problem_ = "weston did not start Xwayland: " + Tail(text, 3);
    return;
  }
  const std::string display = m[1].str();
  Display* d = nullptr;
  WaitUntil([&] { return (d = XOpenDisplay(display.c_str())) != nullptr; },
            std::chrono::seconds(20));
  if (d == nullptr) {
    problem_ = "Xwayland on " + display + " does not answer: " + Tail(ReadFile(log), 3);
    return;
  }
  XCloseDisplay(d);
  display_ = display;
}

NestedWeston::~NestedWeston() {
  weston_.reset();
  if (!runtimeDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir_, ignored);
  }
}

}  // namespace korvane::e2e
