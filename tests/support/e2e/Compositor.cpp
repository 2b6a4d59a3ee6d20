#include "tests/support/e2e/Compositor.h"

#include <X11/Xlib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace korvane::e2e {

namespace {

std::string Tail(const std::string& text, size_t lines) {
  size_t at = text.size();
  for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n)
    at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at + 1);
}

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// A script that writes the DISPLAY it runs with to displayFile (in one
// step), after the lines `before`.
void WriteDisplayReport(const std::string& path, const std::string& before,
                        const std::string& displayFile) {
  std::ofstream(path) << "#!/bin/sh\n"
                      << before << "echo \"$DISPLAY\" >" << displayFile << ".new && mv "
                      << displayFile << ".new " << displayFile << "\n";
  chmod(path.c_str(), 0755);
}

}  // namespace

const char* CompositorName(Compositor compositor) {
  switch (compositor) {
    case Compositor::Weston:
      return "weston";
    case Compositor::Mutter:
      return "mutter";
    case Compositor::Kwin:
      return "kwin";
    case Compositor::Sway:
      return "sway";
  }
  return "?";
}

NestedCompositor::NestedCompositor(Compositor compositor, int width, int height) {
  char dir[] = "/tmp/korvane-wayland-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    problem_ = "cannot create a runtime directory";
    return;
  }
  runtimeDir_ = dir;
  log_ = runtimeDir_ + "/compositor.log";
  // Xwayland's socket directory: created by the X server of a desktop, and
  // missing on a machine that only runs Xvfb without it.
  if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
  if (!Start(compositor, width, height)) return;
  const std::string display = WaitForDisplay(compositor);
  if (display.empty()) {
    problem_ = std::string(CompositorName(compositor)) +
               " did not start Xwayland: " + Tail(ReadFile(log_), 3);
    return;
  }
  // mutter's Xwayland lets in the clients that show the cookie of the file
  // it writes into the runtime directory; it starts at the first client.
  for (const auto& entry : std::filesystem::directory_iterator(runtimeDir_))
    if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0)
      xauthority_ = entry.path();
  const char* before = std::getenv("XAUTHORITY");
  const std::string authorityBefore = before != nullptr ? before : "";
  if (!xauthority_.empty()) setenv("XAUTHORITY", xauthority_.c_str(), 1);
  Display* d = nullptr;
  WaitUntil([&] { return (d = XOpenDisplay(display.c_str())) != nullptr || !process_->Running(); },
            kPatience);
  if (before != nullptr)
    setenv("XAUTHORITY", authorityBefore.c_str(), 1);
  else
    unsetenv("XAUTHORITY");
  if (d == nullptr) {
    problem_ = "Xwayland on " + display + " does not answer: " + Tail(ReadFile(log_), 3);
    return;
  }
  XCloseDisplay(d);
  display_ = display;
}

bool NestedCompositor::Start(Compositor compositor, int width, int height) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  // kwin and sway run a command once their Xwayland is up, with DISPLAY set:
  // it writes the display's name to a file.
  const std::string started = runtimeDir_ + "/started.sh";
  const std::string displayFile = runtimeDir_ + "/display";
  // The command with its output in the log, and the runtime directory.
  auto run = [&](const std::vector<std::string>& command, std::vector<std::string> env) {
    std::vector<std::string> args{"-c", "exec \"$0\" \"$@\" >\"$LOG\" 2>&1"};
    args.insert(args.end(), command.begin(), command.end());
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir_);
    env.push_back("LOG=" + log_);
    process_ = std::make_unique<Process>("/bin/sh", args, env);
  };
  switch (compositor) {
    case Compositor::Weston:
      if (!Executable("/usr/bin/weston")) break;
      // Its window on the display of the test gives it a seat, whose
      // keyboard focus its shell gives to the newest window (the headless
      // backend has no seat, and its Xwayland no focus to give).
      process_ = std::make_unique<Process>(
          "/usr/bin/weston",
          std::vector<std::string>{"--backend=x11-backend.so", "--use-pixman", "--width=" + w,
                                   "--height=" + h, "--xwayland", "--socket=korvane-wayland",
                                   "--idle-time=0", "--log=" + log_},
          std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtimeDir_});
      return true;
    case Compositor::Mutter:
      if (!Executable("/usr/bin/mutter")) break;
      // mutter needs the session's D-Bus (the tests run inside one).
      run({"/usr/bin/mutter", "--wayland", "--headless", "--virtual-monitor", w + "x" + h,
           "--wayland-display", "korvane-wayland"},
          {});
      return true;
    case Compositor::Kwin: {
      std::string kwin = "/usr/bin/kwin_wayland";
      if (!Executable(kwin)) break;
      // Debian gives kwin_wayland a file capability (CAP_SYS_RESOURCE); where
      // the bounding set lacks it (a container), its exec fails. A copy
      // carries no capability and runs without raising its limits.
      if (getxattr(kwin.c_str(), "security.capability", nullptr, 0) > 0) {
        std::error_code failed;
        std::filesystem::copy_file(kwin, runtimeDir_ + "/kwin_wayland", failed);
        if (failed) {
          problem_ = "cannot copy kwin_wayland: " + failed.message();
          return false;
        }
        kwin = runtimeDir_ + "/kwin_wayland";
      }
      WriteDisplayReport(started, "", displayFile);
      run({kwin, "--virtual", "--xwayland", "--width", w, "--height", h, "--socket",
           "korvane-wayland", started},
          {});
      return true;
    }
    case Compositor::Sway: {
      if (!Executable("/usr/bin/sway")) break;
      std::vector<std::string> command{"/usr/bin/sway", "-c", runtimeDir_ + "/config"};
      std::string before;
      // sway refuses to run as root: there it runs as nobody, and its
      // Xwayland is told to let the test's programs (root) connect.
      if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr || !Executable("/usr/bin/setpriv")) {
          problem_ = "sway refuses to run as root, and there is no user nobody to run it as";
          return false;
        }
        if (chown(runtimeDir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
          problem_ = "cannot give the runtime directory to nobody";
          return false;
        }
        command.insert(command.begin(),
                       {"/usr/bin/setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                        "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"});
        before = "xhost +si:localuser:root >/dev/null\n";
      }
      WriteDisplayReport(started, before, displayFile);
      std::ofstream(runtimeDir_ + "/config") << "xwayland enable\noutput HEADLESS-1 mode --custom "
                                             << w << "x" << h << "\nexec " << started << "\n";
      run(command, {"HOME=" + runtimeDir_, "WLR_BACKENDS=headless", "WLR_RENDERER=pixman",
                    "WLR_LIBINPUT_NO_DEVICES=1"});
      return true;
    }
  }
  problem_ = std::string(CompositorName(compositor)) + " is not installed";
  return false;
}

std::string NestedCompositor::WaitForDisplay(Compositor compositor) {
  std::regex named("^$");
  switch (compositor) {
    case Compositor::Weston:
      // weston names the display its Xwayland listens on in its log;
      // Xwayland itself starts at the first client.
      named = std::regex("xserver listening on display (:[0-9]+)");
      break;
    case Compositor::Mutter:
      named = std::regex("Using public X11 display (:[0-9]+)");
      break;
    case Compositor::Kwin:
    case Compositor::Sway:
      named = std::regex("^(:[0-9]+)\n");
      break;
  }
  const bool fromLog = compositor == Compositor::Weston || compositor == Compositor::Mutter;
  const std::string source = fromLog ? log_ : runtimeDir_ + "/display";
  std::smatch m;
  std::string text;
  WaitUntil(
      [&] {
        text = ReadFile(source);
        return std::regex_search(text, m, named) || !process_->Running();
      },
      kPatience);
  return m.empty() ? std::string() : m[1].str();
}

NestedCompositor::~NestedCompositor() {
  process_.reset();
  if (!runtimeDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir_, ignored);
  }
}

}  // namespace korvane::e2e
