/*
 * Runs an ibus-daemon for a test with its configuration, cache and data under one temporary
 * directory. The constructor points the environment there before the daemon starts, because a
 * child process takes its environment at launch. SetVariable records each old value in saved_, and
 * the destructor ends the daemon, restores those values and deletes the directory. Engines are
 * listed, switched and read through Command, while a held table engine and the test signal each
 * other with two marker files.
 */
#include "tests/support/e2e/Ibus.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvane::e2e {

namespace fs = std::filesystem;

namespace {

constexpr char kDaemon[] = "/usr/bin/ibus-daemon";
constexpr char kCommand[] = "/usr/bin/ibus";
constexpr char kComponents[] = "/usr/share/ibus/component";
// Searched for as plain text in the component files, so it has to match them character for
// character.
constexpr char kTableExec[] = "<exec>/usr/libexec/ibus-engine-table --ibus</exec>";

}  // namespace

Ibus::Ibus(TableStart tableStart, bool start, bool freshHome) {
  if (access(kDaemon, X_OK) != 0 || access(kCommand, X_OK) != 0) {
    problem_ = "IBus is not installed (scripts/install-deps.sh)";
    return;
  }
  if (!fs::exists("/usr/share/ibus/component/libpinyin.xml")) {
    problem_ = "IBus's pinyin engine is not installed (ibus-libpinyin)";
    return;
  }
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    problem_ = "no D-Bus session (run under scripts/with-display.sh)";
    return;
  }
  char dir[] = "/tmp/korvane-ibus-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    problem_ = "cannot create a configuration directory";
    return;
  }
  config_ = dir;
  // With freshHome only the parent is made: .config does not exist yet when the daemon starts, as
  // in a new user's home.
  if (freshHome)
    fs::create_directories(config_ + "/home");
  else
    fs::create_directories(config_ + "/config");
  fs::create_directories(config_ + "/cache");
  fs::create_directories(config_ + "/data");
  // The daemon writes its address under the configuration directory, where
  // the programs started from here on look for it; its engines keep their
  // user data in the cache and data directories (the table engine learns
  // from every pick there and orders its candidates by it), so that each
  // run starts from the engines' own tables.
  SetVariable("XDG_CONFIG_HOME", config_ + (freshHome ? "/home/.config" : "/config"));
  SetVariable("XDG_CACHE_HOME", config_ + "/cache");
  SetVariable("XDG_DATA_HOME", config_ + "/data");
  SetVariable("QT_IM_MODULE", "ibus");
  SetVariable("GTK_IM_MODULE", "ibus");
  SetVariable("XMODIFIERS", "@im=ibus");
  if (tableStart == TableStart::Held) {
    problem_ = HeldTableComponents();
    if (!problem_.empty()) return;
  }
  if (start) Start();
}

bool Ibus::Start(bool withEngine) {
  daemon_ = std::make_unique<Process>(
      kDaemon, std::vector<std::string>{"--xim", "--replace", "--panel=disable"});
  // A daemon that answers lists its engines.
  auto answers = [&] {
    int status = -1;
    return !Command("list-engine", &status).empty() && status == 0;
  };
  const bool up = WaitUntil(
      [&] { return (withEngine ? SetEngine("xkb:us::eng") : answers()) || !daemon_->Running(); },
      std::chrono::seconds(30));
  // up is also true when the daemon died during the wait, hence the second look at Running.
  if (!up || !daemon_->Running()) problem_ = "ibus-daemon did not come up";
  return problem_.empty();
}

// A process halted by Pause acts on no signal but SIGKILL until it is continued, so SIGCONT comes
// before the Process is destroyed.
void Ibus::Stop() {
  Pause(false);
  daemon_.reset();
}

void Ibus::Kill() {
  if (daemon_ != nullptr && daemon_->Running()) {
    kill(daemon_->pid(), SIGKILL);
    WaitUntil([&] { return !daemon_->Running(); });
  }
  daemon_.reset();
}

void Ibus::Pause(bool paused) {
  if (daemon_ != nullptr) kill(daemon_->pid(), paused ? SIGSTOP : SIGCONT);
}

Ibus::~Ibus() {
  Stop();
  // Goes backwards so that for a name set twice the oldest value is written last: with A saved
  // first and B second, the variable ends as A.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->had) {
      setenv(it->name.c_str(), it->value.c_str(), 1);
    } else {
      unsetenv(it->name.c_str());
    }
  }
  if (!config_.empty()) {
    std::error_code ignored;
    fs::remove_all(config_, ignored);
  }
}

// Copies the component files into a directory of the test's own and replaces the table engine's
// command with a script. The script creates table-asked, looks for table-go every 0.05 seconds,
// then runs the real engine with the same arguments. Files without that command are copied
// unchanged, so that the daemon still finds the other engines when it reads this directory in
// place of the system's. Returns "" on success, else the problem.
std::string Ibus::HeldTableComponents() {
  const fs::path dir = config_ + "/components";
  const fs::path starter = config_ + "/slow-table-engine";
  std::error_code error;
  fs::create_directories(dir, error);
  bool table = false;
  for (const auto& entry : fs::directory_iterator(kComponents, error)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    const size_t exec = xml.find(kTableExec);
    if (exec != std::string::npos) {
      xml.replace(exec, sizeof kTableExec - 1, "<exec>" + starter.string() + " --ibus</exec>");
      table = true;
    }
    std::ofstream(dir / entry.path().filename()) << xml;
  }
  if (!table) return std::string("IBus's table engine is not known in ") + kComponents;
  std::ofstream(starter) << "#!/bin/sh\n: > '" << config_ << "/table-asked'\nwhile [ ! -e '"
                         << config_ << "/table-go' ]; do sleep 0.05; done\n"
                         << "exec /usr/libexec/ibus-engine-table \"$@\"\n";
  fs::permissions(starter, fs::perms::owner_all, error);
  SetVariable("IBUS_COMPONENT_PATH", dir.string());
  return "";
}

bool Ibus::TableEngineAsked() { return fs::exists(config_ + "/table-asked"); }

// The marker stays until the destructor removes the directory, so later starts of the engine pass
// straight through.
void Ibus::LetTableEngineStart() {
  if (!config_.empty()) std::ofstream(config_ + "/table-go");
}

void Ibus::SetVariable(const std::string& name, const std::string& value) {
  const char* old = std::getenv(name.c_str());
  saved_.push_back({name, old != nullptr ? old : "", old != nullptr});
  setenv(name.c_str(), value.c_str(), 1);
}

// status gets -1 when popen fails or the shell is ended by a signal, else the exit status: for a
// command that exits with 1, pclose gives 256 on Linux and WEXITSTATUS turns that into 1.
std::string Ibus::Command(const std::string& arguments, int* status) {
  const std::string command = std::string(kCommand) + " " + arguments + " 2>/dev/null";
  std::string out;
  int code = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int waited = pclose(pipe);
    if (waited != -1 && WIFEXITED(waited)) code = WEXITSTATUS(waited);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  if (status != nullptr) *status = code;
  return out;
}

bool Ibus::SetEngine(const std::string& name) {
  // The command's status says nothing (1 after a switch made): what is
  // current tells.
  Command("engine " + name);
  return Engine() == name;
}

std::string Ibus::Engine() {
  int status = -1;
  const std::string name = Command("engine", &status);
  return status == 0 ? name : "";
}

}  // namespace korvane::e2e
