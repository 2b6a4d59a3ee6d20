#!/usr/bin/env bash
# Installs what Korvane needs, builds it and makes the Debian package
# build/package/korvane_<version>_<arch>.deb (CPack; its dependencies come
# from dpkg-shlibdeps). Install it with
#   sudo apt install ./build/package/korvane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The options the build tree already has are kept (a new one builds neither
# tests nor benchmarks).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
rm -f build/package/korvane_*.deb
(cd build && cpack --config CPackConfig.cmake)
ls build/package/korvane_*.deb
