#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Korvane need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libx11-dev libxtst-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # dictionary sources read by the generators
  python3 python3-jieba unicode-data rime-data-pinyin-simp wamerican-huge scowl
  # fonts ("Arial" and "Courier New" as Liberation Sans and Mono, the Chinese
  # labels in WenQuanYi Micro Hei) and the test display
  fonts-wqy-microhei fonts-liberation xvfb openbox dbus dbus-x11 x11-utils xdotool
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
  # pelmora: the browser and the input-method switch over D-Bus
  qt6-webengine-dev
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
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
