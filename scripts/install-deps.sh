#!/usr/bin/env bash
# Installs the Debian packages Korvane needs.
#   scripts/install-deps.sh run    what building and running quenda3 and pelmora need
#   scripts/install-deps.sh test   that and what the tests, benchmarks,
#                                  screenshots and the package need (the default)
#   scripts/install-deps.sh --list run|test   prints the packages, installs nothing
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

RUN_PACKAGES=(
  # build: the compiler, Qt 6 Widgets, Qt WebEngine for pelmora's browser, X11
  # and XTest for the key output
  cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libx11-dev libxtst-dev
  qt6-webengine-dev
  # dictionary sources read by the generators
  python3 python3-jieba unicode-data rime-data-pinyin-simp wamerican-huge scowl
  # fonts ("Arial" and "Courier New" as Liberation Sans and Mono, the Chinese
  # labels in WenQuanYi Micro Hei)
  fonts-wqy-microhei fonts-liberation
)
TEST_PACKAGES=(
  # the test and benchmark frameworks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # the fuzz drivers built as libFuzzer programs (docs/testing.md): clang and
  # its fuzzer runtime
  clang libclang-rt-14-dev
  # the test display
  xvfb openbox dbus dbus-x11 x11-utils xdotool
  # receiving programs of the typing tests: xterm and a GTK 3 entry
  xterm python3-gi gir1.2-gtk-3.0
  # the README screenshots (scripts/screenshots.sh)
  imagemagick
  # the tests on two monitors and on scaled desktops: Xorg with its dummy
  # driver (outputs set by xrandr)
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  # instruction counts per stroke (scripts/stroke-instructions.sh, callgrind)
  valgrind
  # the call stacks an e2e test shows of a program that stalls (gdb -p); the
  # load of the loaded test runs (docs/testing.md)
  gdb stress-ng
  # round trips counted from outside the program (bench/pointer's pointer_bench)
  xtrace
  # pelmora's pinyin pad: the input method its edit pad feeds (fcitx5, its
  # pinyin engine, its Qt 6 input-context plugin)
  fcitx5 fcitx5-pinyin fcitx5-frontend-qt6
  # the Debian package (scripts/package.sh, CPack): dpkg-shlibdeps, file for
  # CPack's look at the binaries, lintian for scripts/check-install.sh
  dpkg-dev file lintian
  # pelmora's shape-code pad: a table input method for its letters (the
  # tests use Cangjie; its table data comes with libime-data)
  fcitx5-table libime-data
  # quenda3's finished text typed past fcitx5's pinyin mode, tested in Qt and
  # GTK receivers
  fcitx5-chinese-addons fcitx5-frontend-gtk3
  # the same under IBus: its daemon, its pinyin engine, its GTK 3 input-method
  # module (Qt's comes with Qt), and a table engine for the shape-code pad
  ibus ibus-libpinyin ibus-gtk3 ibus-table-wubi
  # typing into X programs on a Wayland desktop: weston and its rootless Xwayland
  weston xwayland
  # quenda3 under the Xwayland of GNOME's, KDE's and a wlroots compositor
  # (wayland_e2e; 178 packages, 345 MB installed, without recommends)
  mutter kwin-wayland sway
)

list_only=0
if [ "${1:-}" = "--list" ]; then list_only=1; shift; fi
case "${1:-test}" in
  run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
  test) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 [--list] [run|test]" >&2; exit 2 ;;
esac
if [ "$list_only" = 1 ]; then printf '%s\n' "${PACKAGES[@]}"; exit 0; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
