// The cost of pointer moves over quenda3's window on a real X display: the
// pointer (XTest) goes back and forth over the client area, the window
// following it each time; the benchmark counts quenda3's round trips (every
// wait for a reply from the X server, on all its connections, counted by a
// library preloaded into it) and reads its CPU time.
//
//   scripts/with-display.sh build/bench/pointer/pointer_bench
//
// Two ways of moving: within one key (the common case: the page shows the
// same after the move) and across the border of two keys (every move lights
// another key); moves within one key while the window manager's active
// window (_NET_ACTIVE_WINDOW) names a window that no longer exists; and
// moves within one key that come every 2 ms whether the window has followed
// or not (a fast mouse: the window manager answers quenda3's requests after
// it has asked for the next places).
//
// The round trips are counted twice: by the preloaded library (waits for a
// reply inside quenda3) and from outside, when xtrace is installed: quenda3
// then talks to the X server through xtrace, and every reply and error it
// gets during the moves is counted in xtrace's log ("xtrace_round_trips_per_move",
// and the requests behind them on stdout).
//
// KORVANE_QUENDA3_BASELINE may name a second quenda3 (another build) that is
// measured the same way in the same run, for a before/after comparison; the
// last lines print the built program's CPU time beside the baseline's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/e2e/X11Session.h"

namespace {

using namespace korvane;
using namespace std::chrono_literals;

double CpuSeconds(pid_t pid) {
  std::string stat = e2e::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// quenda3's waits for replies so far, from the counter file that the
// preloaded counting library keeps.
long RoundTrips(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  int64_t count = 0;
  in.read(reinterpret_cast<char*>(&count), sizeof count);
  return static_cast<long>(count);
}

// An X display of xtrace's in front of the real one: what a program on it
// asks of the server and gets back is written to a log, from outside the
// program. Answers() counts the replies and errors in the log so far.
class XtraceProxy {
 public:
  XtraceProxy() {
    const char* real = std::getenv("DISPLAY");
    if (real == nullptr || std::system("command -v xtrace >/dev/null 2>&1") != 0) return;
    for (int n = 90 + getpid() % 100; n < 400; ++n) {
      if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) != 0) {
        display_ = ":" + std::to_string(n);
        break;
      }
    }
    if (display_.empty()) return;
    log_ = "/tmp/korvane-xtrace." + std::to_string(getpid()) + ".log";
    process_ = std::make_unique<e2e::Process>(
        "/usr/bin/xtrace", std::vector<std::string>{"-n", "-k", "-D", display_, "-d", real, "-o",
                                                    log_});
    const std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
    if (!e2e::WaitUntil([&] { return access(socket.c_str(), F_OK) == 0; })) display_.clear();
  }
  ~XtraceProxy() {
    process_.reset();
    if (!log_.empty()) std::remove(log_.c_str());
  }
  bool Ok() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }

  // The replies and errors written since the last call, by request.
  std::map<std::string, long> Answers() {
    static const std::regex answer(R"(^[0-9]+:>:[0-9a-f]+:(?:[0-9]+: Reply to (\w+)|(Error))\b)");
    std::map<std::string, long> answers;
    std::ifstream in(log_);
    in.seekg(offset_);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (in.eof()) break;  // a line not yet written whole
      offset_ += static_cast<std::streamoff>(line.size() + 1);
      if (std::regex_search(line, m, answer)) ++answers[m[1].matched ? m[1].str() : "error"];
    }
    return answers;
  }

 private:
  std::string display_;
  std::string log_;
  std::streamoff offset_ = 0;
  std::unique_ptr<e2e::Process> process_;
};

// Makes the window manager's active window name a window that no longer
// exists, as after the active program closed its window and before the
// window manager names another.
void NameAGoneWindowActive(e2e::X11Session& x) {
  Display* d = x.display();
  const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(d, gone);
  const unsigned long value = gone;
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False),
                  XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
  XSync(d, False);
}

// Waits for the window to follow with a short poll: the moves come about as
// fast as the window can follow them.
bool Followed(const std::function<bool()>& cond) {
  const auto end = std::chrono::steady_clock::now() + 1s;
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return cond();
}

// Where the pointer goes by turns, as offsets from the window's left edge in
// hundredths of its width, and pixels to either side.
struct Workload {
  const char* name;
  int percent;
  int offset;
  bool goneActive = false;  // the active window named is gone
  // Microseconds between moves, the window followed or not; 0: each move
  // waits for the window to follow.
  int paceUs = 0;
};
// Within one key of page 拼1 (its fifth column: 40-50 % of the width): the
// pointer on the key never changes what the page shows. Across the border of
// its fifth and sixth keys: every move lights another key.
constexpr Workload kWorkloads[] = {{"within_key", 45, 4},
                                   {"across_keys", 50, 40},
                                   {"within_key_active_gone", 45, 4, true},
                                   {"within_key_ahead", 45, 4, false, 2000}};

// quenda3's CPU seconds for each workload and program, for the summary.
std::map<std::string, double> cpuSeconds;

// Moves the pointer over quenda3's client area `moves` times, each move
// waiting until the window has followed it; quenda3's round trips per move
// and its CPU seconds.
void MeasureMoves(benchmark::State& state, const std::string& name, const std::string& quenda3,
                  const Workload& workload) {
  const int moves = static_cast<int>(state.range(0));
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X display: run under scripts/with-display.sh");
    return;
  }
  for (auto _ : state) {
    e2e::X11Session x;
    x.MovePointer(640, 5);
    const std::string counterFile =
        "/tmp/korvane-round-trips." + std::to_string(getpid()) + "." + std::to_string(moves);
    std::remove(counterFile.c_str());
    // quenda3 on xtrace's display (the only setting of DISPLAY its
    // environment then has).
    XtraceProxy xtrace;
    const std::string display = std::getenv("DISPLAY");
    if (xtrace.Ok()) setenv("DISPLAY", xtrace.Display().c_str(), 1);
    e2e::Process program(quenda3, {},
                         {std::string("KORVANE_PROGRAM_DIR=") + KORVANE_QUIET_COMPANION,
                          std::string("LD_PRELOAD=") + KORVANE_ROUND_TRIP_LIBRARY,
                          "KORVANE_ROUND_TRIP_FILE=" + counterFile});
    setenv("DISPLAY", display.c_str(), 1);
    e2e::XWindow window = 0;
    e2e::WaitUntil([&] {
      for (e2e::XWindow w : x.ClientWindows()) {
        if (x.Title(w).rfind("Korvane", 0) == 0) window = w;
      }
      return window != 0;
    });
    if (window == 0) {
      state.SkipWithError(("no window from " + quenda3).c_str());
      return;
    }
    std::this_thread::sleep_for(1s);  // start-up done
    const e2e::Geometry home = x.GeometryOf(window);
    if (workload.goneActive) NameAGoneWindowActive(x);
    xtrace.Answers();
    const long replies0 = RoundTrips(counterFile);
    const double cpu0 = CpuSeconds(program.pid());
    // By turns on two client points, wherever the window is: it moves
    // against the pointer, so each move places it anew, between two places.
    // Paced moves, which do not wait for the window, go by turns to two
    // fixed screen points instead: the window moves by half the pointer's
    // move, so it comes to rest with the pointer on the same client points
    // (measured from where the window lags, the pointer would drive it away).
    int moved = 0;
    for (int i = 0; i < moves; ++i) {
      const e2e::Geometry was = workload.paceUs > 0 ? home : x.GeometryOf(window);
      const int divisor = workload.paceUs > 0 ? 2 : 1;
      x.MovePointer(was.x + home.width * workload.percent / 100 / divisor +
                        (i % 2 == 0 ? workload.offset : -workload.offset),
                    was.y + home.height / 2 / divisor);
      if (workload.paceUs > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(workload.paceUs));
      } else if (Followed([&] {
                   e2e::Geometry now = x.GeometryOf(window);
                   return now.x != was.x || now.y != was.y;
                 })) {
        ++moved;
      }
    }
    std::this_thread::sleep_for(300ms);
    const double cpu = CpuSeconds(program.pid()) - cpu0;
    const long replies = RoundTrips(counterFile) - replies0;
    std::remove(counterFile.c_str());
    if (xtrace.Ok()) {
      long answers = 0;
      std::string by;
      for (const auto& [request, n] : xtrace.Answers()) {
        answers += n;
        char part[96];
        std::snprintf(part, sizeof part, " %s %.3f", request.c_str(),
                      static_cast<double>(n) / moves);
        by += part;
      }
      state.counters["xtrace_round_trips_per_move"] = static_cast<double>(answers) / moves;
      std::printf("%s/%s/%d: xtrace counts %.3f round trips per move:%s\n", workload.name,
                  name.c_str(), moves, static_cast<double>(answers) / moves, by.c_str());
    }
    state.counters["moves"] = moves;
    state.counters["window_moves"] = moved;
    state.counters["round_trips_per_move"] = static_cast<double>(replies) / moves;
    state.counters["quenda3_cpu_s"] = cpu;
    cpuSeconds[std::string(workload.name) + "/" + std::to_string(moves) + "/" + name] = cpu;
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("KORVANE_BINARY_DIR", KORVANE_BUILD_DIR, 0);
  const std::string built = std::string(KORVANE_BUILD_DIR) + "/quenda3/quenda3";
  std::vector<std::pair<std::string, std::string>> programs = {{"built", built}};
  if (const char* baseline = std::getenv("KORVANE_QUENDA3_BASELINE"))
    programs.insert(programs.begin(), {"baseline", baseline});
  for (const auto& [name, path] : programs) {
    for (const Workload& workload : kWorkloads) {
      for (int moves : {1000, 10000}) {
        benchmark::RegisterBenchmark(("BM_PointerMoves/" + name + "/" + workload.name).c_str(),
                                     [name = name, path = path, &workload](benchmark::State& s) {
                                       MeasureMoves(s, name, path, workload);
                                     })
            ->Arg(moves)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The built program's CPU time beside the baseline's, measured in this run.
  for (const auto& [key, cpu] : cpuSeconds) {
    const std::string suffix = "/built";
    if (key.size() < suffix.size() ||
        key.compare(key.size() - suffix.size(), suffix.size(), suffix))
      continue;
    const std::string base = key.substr(0, key.size() - suffix.size());
    auto baseline = cpuSeconds.find(base + "/baseline");
    if (baseline == cpuSeconds.end() || baseline->second <= 0) continue;
    std::printf("%s moves: quenda3 CPU %.2f s, baseline %.2f s (%.0f %%)\n", base.c_str(), cpu,
                baseline->second, 100.0 * cpu / baseline->second);
  }
  return 0;
}
