// Start-up of quenda3: from starting the program to its window shown on the
// display (the dictionary libraries loaded, the key-label tables built, the
// first page painted). The companion program is a stand-in that ends at
// once. Needs an X display with a window manager:
//   scripts/with-display.sh build/bench/frame/startup_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "tests/frame/e2e/FrameDesktop.h"

namespace korvane::e2e {
namespace {

void BM_StartUntilTheWindowShows(benchmark::State& state) {
  X11Session x;
  if (!x.ok()) {
    state.SkipWithError("no X display");
    return;
  }
  char dirTemplate[] = "/tmp/korvane-startup-XXXXXX";
  if (mkdtemp(dirTemplate) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string dir = dirTemplate;
  {
    std::ofstream script(dir + "/pelmora");
    script << "#!/bin/sh\nexit 0\n";
  }
  chmod((dir + "/pelmora").c_str(), 0755);
  unsetenv("KORVANE_PROGRAM_DIR");
  const std::string program = std::string(KORVANE_BUILD_DIR) + "/quenda3/quenda3";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Process quenda3(program, {}, {"KORVANE_PROGRAM_DIR=" + dir});
    if (WindowOfProcess(x, quenda3.pid()) == 0) {
      state.SkipWithError("quenda3 shows no window");
      break;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  unlink((dir + "/pelmora").c_str());
  rmdir(dir.c_str());
}
BENCHMARK(BM_StartUntilTheWindowShows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace korvane::e2e

BENCHMARK_MAIN();
