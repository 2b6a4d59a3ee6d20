#!/usr/bin/env bash
# Installs what building, running and testing Korvane need, builds it and
# runs every test: the unit tests, the unit tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the end-to-end tests on an Xvfb display
# with openbox, five minutes of seeded random pointer use among them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs="$(nproc)"

# What the failing tests of a build tree's last ctest run reported, printed
# after the run's summary, where the end of a long log shows it: each failed
# expectation and sanitizer report, with the lines that follow it.
failures() {
  local log="$1/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || return 0
  echo "What the failing tests in $1 reported:"
  grep -a -A10 -E ':[0-9]+: Failure$|ERROR: [A-Za-z]+Sanitizer|runtime error:' "$log" | head -n 150 || true
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_TESTS=ON -DKORVANE_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build -L unit --output-on-failure -j"$jobs" || { failures build; exit 1; }

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_TESTS=ON -DKORVANE_BENCH=OFF
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs" ||
  { failures build-asan; exit 1; }

# The random pointer test (label monkey) runs last, with its output shown: its
# seed and counts.
export -f failures
scripts/with-display.sh bash -c 'rc=0
rm -f build/e2e-failures.txt
ctest --test-dir build -L e2e -LE monkey --output-on-failure || { rc=1; failures build > build/e2e-failures.txt; }
ctest --test-dir build -L monkey -V || { rc=1; failures build >> build/e2e-failures.txt; }
[ "$rc" = 0 ] || cat build/e2e-failures.txt
exit $rc'

# The installed programs with the build tree moved away, the Debian package,
# lintian, and the package installed with dpkg, run from its menu entry and
# removed (scripts/check-install.sh).
scripts/check-install.sh build

# Every other set of build options that the README and docs/ name must
# configure and build. Each is configured in the main tree and built there,
# where ninja builds only what that set adds or builds differently (a tree
# without tests still builds the benchmarks and their helpers); the main set
# comes back at the end. The libFuzzer set is configured in a tree of its own
# (clang) and not built: it compiles everything again with clang and the
# sanitizers, which no other set shares.
options_start=$(date +%s)
for options in "-DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF" \
               "-DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON" \
               "-DKORVANE_TESTS=ON -DKORVANE_BENCH=OFF"; do
  echo "Build options: $options"
  # shellcheck disable=SC2086
  cmake -S . -B build $options > build/options.log || { cat build/options.log; exit 1; }
  cmake --build build -j"$jobs"
done
cmake -S . -B build -DKORVANE_TESTS=ON -DKORVANE_BENCH=ON > build/options.log
cmake --build build -j"$jobs"
echo "Build options: -DKORVANE_LIBFUZZER=ON -DKORVANE_TESTS=ON (clang)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DKORVANE_LIBFUZZER=ON -DKORVANE_TESTS=ON > build/options.log || { cat build/options.log; exit 1; }
echo "The build option sets took $(( $(date +%s) - options_start )) s"
