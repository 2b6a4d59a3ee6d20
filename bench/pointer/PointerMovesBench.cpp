// The cost of pointer moves over quenda3's window on a real X display: the
// pointer (XTest) goes back and forth over the client area, the window
// following it each time, and the benchmark counts the replies the X server
// sends to quenda3's connections (each reply is one round trip that quenda3
// waited for; the RECORD extension sees them) and reads quenda3's CPU time.
//
//   scripts/with-display.sh build/bench/pointer/pointer_bench
//
// KORVANE_QUENDA3_BASELINE may name a second quenda3 (another build) that is
// measured the same way in the same run, for a before/after comparison.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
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

// The resource-id base of a connection's client: the ids it allocates share it.
XID ClientBase(Display* display, XID mask) { return XAllocID(display) & ~mask; }

// Counts the replies the server sends to every client except the ones named,
// over the RECORD extension on two connections of its own.
class ReplyCounter {
 public:
  explicit ReplyCounter(std::set<XID> ignored) : ignored_(std::move(ignored)) {
    control_ = XOpenDisplay(nullptr);
    data_ = XOpenDisplay(nullptr);
    if (control_ == nullptr || data_ == nullptr) return;
    mask_ = 0x1fffff;  // the server's resource mask for 256 clients
    ignored_.insert(ClientBase(control_, mask_));
    ignored_.insert(ClientBase(data_, mask_));
    XRecordRange* range = XRecordAllocRange();
    range->core_replies.first = 1;
    range->core_replies.last = 127;
    range->ext_replies.ext_major.first = 128;
    range->ext_replies.ext_major.last = 255;
    range->ext_replies.ext_minor.first = 0;
    range->ext_replies.ext_minor.last = 65535;
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(control_, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(control_, False);
    if (context_ == 0) return;
    thread_ = std::thread([this] {
      XRecordEnableContext(data_, context_, &ReplyCounter::Intercept,
                           reinterpret_cast<XPointer>(this));
    });
  }
  ~ReplyCounter() {
    if (context_ != 0) {
      XRecordDisableContext(control_, context_);
      XSync(control_, False);
      if (thread_.joinable()) thread_.join();
      XRecordFreeContext(control_, context_);
    }
    if (data_ != nullptr) XCloseDisplay(data_);
    if (control_ != nullptr) XCloseDisplay(control_);
  }
  bool ok() const { return context_ != 0; }
  long replies() const { return replies_.load(); }
  XID mask() const { return mask_; }
  void Ignore(XID base) {
    std::lock_guard<std::mutex> lock(mutex_);
    ignored_.insert(base);
  }

 private:
  static void Intercept(XPointer self, XRecordInterceptData* d) {
    auto* counter = reinterpret_cast<ReplyCounter*>(self);
    if (d->category == XRecordFromServer && d->data != nullptr && d->data[0] == X_Reply) {
      std::lock_guard<std::mutex> lock(counter->mutex_);
      if (counter->ignored_.count(d->id_base) == 0) ++counter->replies_;
    }
    XRecordFreeData(d);
  }

  Display* control_ = nullptr;
  Display* data_ = nullptr;
  XRecordContext context_ = 0;
  XID mask_ = 0x1fffff;
  std::mutex mutex_;
  std::set<XID> ignored_;
  std::atomic<long> replies_{0};
  std::thread thread_;
};

// The window manager's client: the base of its check window.
XID WindowManagerBase(e2e::X11Session& x, XID mask) {
  Atom check = XInternAtom(x.display(), "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  XID base = 0;
  if (XGetWindowProperty(x.display(), DefaultRootWindow(x.display()), check, 0, 1, False,
                         AnyPropertyType, &type, &format, &n, &after, &data) == Success &&
      data != nullptr && n == 1)
    base = *reinterpret_cast<unsigned long*>(data) & ~mask;
  if (data != nullptr) XFree(data);
  return base;
}

// Moves the pointer over quenda3's client area `moves` times, each move
// waiting until the window has followed it; the replies sent to every client
// but this program's and the window manager's, and quenda3's CPU seconds.
void MeasureMoves(benchmark::State& state, const std::string& quenda3) {
  const int moves = static_cast<int>(state.range(0));
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X display: run under scripts/with-display.sh");
    return;
  }
  for (auto _ : state) {
    e2e::X11Session x;
    x.MovePointer(640, 5);
    e2e::Process program(quenda3, {},
                         {std::string("KORVANE_PROGRAM_DIR=") + KORVANE_QUIET_COMPANION});
    std::vector<e2e::XWindow> before;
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
    ReplyCounter counter({});
    if (!counter.ok()) {
      state.SkipWithError("the X server has no RECORD extension");
      return;
    }
    counter.Ignore(ClientBase(x.display(), counter.mask()));
    counter.Ignore(WindowManagerBase(x, counter.mask()));
    std::this_thread::sleep_for(200ms);
    const long replies0 = counter.replies();
    const double cpu0 = CpuSeconds(program.pid());
    // Two points over the middle of the client area: the window moves
    // against the pointer, so each move places it anew.
    const int y = home.y + home.height / 2;
    int moved = 0;
    for (int i = 0; i < moves; ++i) {
      const e2e::Geometry was = x.GeometryOf(window);
      x.MovePointer(home.x + home.width / 2 + (i % 2 == 0 ? 40 : -40), y);
      if (e2e::WaitUntil(
              [&] {
                e2e::Geometry now = x.GeometryOf(window);
                return now.x != was.x || now.y != was.y;
              },
              1s))
        ++moved;
    }
    std::this_thread::sleep_for(300ms);
    const double cpu = CpuSeconds(program.pid()) - cpu0;
    const long replies = counter.replies() - replies0;
    state.counters["moves"] = moves;
    state.counters["window_moves"] = moved;
    state.counters["round_trips_per_move"] = static_cast<double>(replies) / moves;
    state.counters["quenda3_cpu_s"] = cpu;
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
    for (int moves : {1000, 10000}) {
      benchmark::RegisterBenchmark(("BM_PointerMoves/" + name).c_str(),
                                   [path = path](benchmark::State& s) { MeasureMoves(s, path); })
          ->Arg(moves)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
