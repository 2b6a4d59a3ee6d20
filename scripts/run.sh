#!/usr/bin/env bash
# Installs what building and running Korvane need, builds it and starts quenda3
# on the current X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF
cmake --build build -j"$(nproc)"
exec build/quenda3/quenda3
