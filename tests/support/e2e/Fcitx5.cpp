/*
 * Runs fcitx5 for a test with a throwaway configuration directory and talks to it through
 * command-line tools. The constructor writes the profile and sets the environment before it calls
 * Start, because a child process takes its environment when it is launched. Start and Restart poll
 * until the bus name is owned and State gives an answer, and leave the reason in problem_ when
 * that fails. The tools are run by Command, whose trimmed output State and NameOwned interpret.
 */
#include "tests/support/e2e/Fcitx5.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace korvane::e2e {

namespace fs = std::filesystem;

namespace {

bool Installed(const char* path) { return access(path, X_OK) == 0; }

}  // namespace

Fcitx5::Fcitx5(bool start) {
  if (!Installed("/usr/bin/fcitx5") || !Installed("/usr/bin/fcitx5-remote")) {
    problem_ = "fcitx5 is not installed (scripts/install-deps.sh)";
    return;
  }
  if (!fs::exists("/usr/share/fcitx5/addon/pinyin.conf")) {
    problem_ = "fcitx5's pinyin engine is not installed (fcitx5-chinese-addons)";
    return;
  }
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    problem_ = "no D-Bus session (run under scripts/with-display.sh)";
    return;
  }
  char dir[] = "/tmp/korvane-fcitx5-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    problem_ = "cannot create a configuration directory";
    return;
  }
  config_ = dir;
  fs::create_directories(config_ + "/fcitx5");
  std::ofstream(config_ + "/fcitx5/profile")
      << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
         "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
         "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n[GroupOrder]\n0=Default\n";
  // hadConfig_ keeps a variable that was set but empty apart from one that was not set, so the
  // destructor knows whether to put a value back or unset it.
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
    hadConfig_ = true;
    savedConfig_ = old;
  }
  // The programs started from here on use it.
  setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  setenv("QT_IM_MODULE", "fcitx", 1);
  setenv("GTK_IM_MODULE", "fcitx", 1);
  setenv("XMODIFIERS", "@im=fcitx", 1);
  if (start) Start();
}

bool Fcitx5::NameOwned() {
  return Command(
             "/usr/bin/dbus-send --session --print-reply --dest=org.freedesktop.DBus "
             "/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "
             "string:org.fcitx.Fcitx5")
             .find("boolean true") != std::string::npos;
}

bool Fcitx5::Start() {
  fcitx_ = std::make_unique<Process>("/usr/bin/fcitx5",
                                     std::vector<std::string>{"--disable=wayland,waylandim"});
  // Asked before it owns its name, the bus would start another fcitx5; it
  // answers a while after it owns it.
  const bool up = WaitUntil([&] { return (NameOwned() && State() >= 0) || !fcitx_->Running(); },
                            std::chrono::seconds(60));
  // The wait also ends when the process dies, and up is true then as well, so State is asked once
  // more to tell an answer from a death.
  if (!up || State() < 0) problem_ = "fcitx5 did not come up on the session bus";
  return problem_.empty();
}

// While the old process runs, an answer could still come from it, so the new one is polled only
// after the old one has ended. With no old process the hand-over counts as done at once. The move
// into fcitx_ destroys the old Process object.
bool Fcitx5::Restart() {
  auto replacing = std::make_unique<Process>(
      "/usr/bin/fcitx5", std::vector<std::string>{"-r", "--disable=wayland,waylandim"});
  // The old one hands its name over and ends; the new one answers a while
  // after it owns the name.
  const bool handedOver =
      WaitUntil([&] { return (fcitx_ == nullptr || !fcitx_->Running()) || !replacing->Running(); },
                std::chrono::seconds(60));
  if (!handedOver || !replacing->Running()) {
    problem_ = "fcitx5 -r did not replace the fcitx5 that ran";
    return false;
  }
  fcitx_ = std::move(replacing);
  const bool up = WaitUntil([&] { return (NameOwned() && State() >= 0) || !fcitx_->Running(); },
                            std::chrono::seconds(60));
  if (!up || State() < 0) problem_ = "fcitx5 did not come up again on the session bus";
  return problem_.empty();
}

void Fcitx5::Stop() {
  fcitx_.reset();
  WaitUntil([&] { return !NameOwned(); });
}

void Fcitx5::Kill() {
  if (fcitx_ && fcitx_->Running()) kill(fcitx_->pid(), SIGKILL);
  Stop();
}

Fcitx5::~Fcitx5() {
  // The process goes first, since it was started with config_ as its configuration directory,
  // which is removed below.
  fcitx_.reset();
  unsetenv("QT_IM_MODULE");
  unsetenv("GTK_IM_MODULE");
  unsetenv("XMODIFIERS");
  if (hadConfig_) {
    setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  if (!config_.empty()) {
    std::error_code ignored;
    fs::remove_all(config_, ignored);
  }
}

std::string Fcitx5::Remote(const std::string& option) {
  return Command("/usr/bin/fcitx5-remote " + option);
}

std::string Fcitx5::Command(const std::string& line) {
  const std::string command = line + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// fcitx5-remote without an option prints the state as one digit: "2\n" is trimmed to "2" and gives
// 2. Empty, longer or other output gives -1, which the polls take as not ready yet.
int Fcitx5::State() {
  const std::string answer = Remote("");
  if (answer.size() != 1 || answer[0] < '0' || answer[0] > '2') return -1;
  return answer[0] - '0';
}

void Fcitx5::Activate() { Remote("-o"); }

void Fcitx5::Deactivate() { Remote("-c"); }

std::string Fcitx5::Current() { return Remote("-n"); }

}  // namespace korvane::e2e
