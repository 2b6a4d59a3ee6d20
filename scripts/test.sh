#!/usr/bin/env bash
# Installs what Korvane needs, builds it and runs every test: the unit tests,
# the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the end-to-end tests on an Xvfb display with openbox, five minutes of
# seeded random pointer use among them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_TESTS=ON -DKORVANE_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build -L unit --output-on-failure -j"$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_TESTS=ON -DKORVANE_BENCH=OFF
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs"

# The random pointer test (label monkey) runs last, with its output shown: its
# seed and counts.
scripts/with-display.sh bash -c 'rc=0
ctest --test-dir build -L e2e -LE monkey --output-on-failure || rc=1
ctest --test-dir build -L monkey -V || rc=1
exit $rc'

# The installed programs with the build tree moved away, the Debian package,
# lintian, and the package installed with dpkg, run from its menu entry and
# removed (scripts/check-install.sh).
scripts/check-install.sh build
