#!/usr/bin/env bash
# The installed Korvane, as CI checks it (scripts/test.sh runs this last):
#  1. installs the build tree into a temporary prefix and checks its files and
#     that no run path points into the build tree;
#  2. moves the build tree away and runs the installed programs on an Xvfb
#     display: quenda3 paints its start page and types 中国 from strokes into
#     a receiving window; quenda3 starts the pelmora installed beside it,
#     whose start window and browser show; pelmora alone shows them too;
#  3. makes the Debian package (scripts/package.sh), checks its files, its
#     CJK font dependency, that no maintainer script runs ldconfig, and runs
#     lintian on it (no error allowed);
#  4. installs the package with dpkg -i, runs quenda3 as the menu entry's
#     Exec line names it (the stroke test again) and removes the package.
#
#   scripts/check-install.sh [build dir]    (default: build, configured with
#                                             KORVANE_TESTS=ON and built)
# Step 4 needs root or sudo; it is skipped with a note when the package is
# installed already from elsewhere (it is not replaced then).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
work="$(mktemp -d /tmp/korvane-install.XXXXXX)"
moved="$build.moved.$$"
installed_by_us=0
cleanup() {
  if [ -d "$moved" ] && [ ! -e "$build" ]; then mv "$moved" "$build"; fi
  if [ "$installed_by_us" = 1 ]; then $SUDO dpkg --purge korvane >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

# The files every installation holds, relative to the prefix (the package
# puts etc/ at the root).
expected_files() {
  printf '%s\n' bin/quenda3 bin/pelmora \
    share/applications/korvane.desktop share/icons/hicolor/scalable/apps/korvane.svg \
    share/man/man1/quenda3.1.gz share/man/man1/pelmora.1.gz \
    share/doc/korvane/LICENSE share/doc/korvane/THIRD-PARTY-NOTICES \
    share/doc/korvane/copyright share/doc/korvane/changelog.gz \
    share/help/C/korvane-shape-code/index.page
  printf '%s\n' lib/korvane/quenda3-window lib/korvane/korvane-grab-watch
  for lib in 001 002a 002b 003a 003b 004a 004b 0056 en; do
    echo "lib/korvane/liblorvex$lib.so.1"
  done
}
# check_list <file list> <prefix of the programs' tree> <where etc/ is>
check_list() {
  local missing=0
  while read -r f; do
    grep -qxF "$2$f" "$1" || { echo "check-install: missing $2$f" >&2; missing=1; }
  done < <(expected_files)
  grep -qxF "${3}etc/xdg/autostart/korvane.desktop" "$1" ||
    { echo "check-install: missing ${3}etc/xdg/autostart/korvane.desktop" >&2; missing=1; }
  [ "$missing" = 0 ] || fail "files are missing from $4"
}

# The stroke test of quenda3 and the start-window tests of pelmora, from the
# build tree $2, against the programs in $1. The tests' binary directory holds
# only the receiving program and the quiet stand-in for pelmora, so that no
# program of the build tree can stand in for the installed ones.
run_installed_e2e() {
  local bin="$1" tests="$2" helpers
  helpers="$(mktemp -d "$work/helpers.XXXXXX")"
  mkdir -p "$helpers/tests/support"
  ln -s "$tests/tests/support/korvane_receiver" "$helpers/tests/support/korvane_receiver"
  ln -s "$tests/tests/quiet-companion" "$helpers/tests/quiet-companion"
  local quiet="$helpers/tests/quiet-companion"
  local env=(env KORVANE_BINARY_DIR="$helpers" KORVANE_SOURCE_DIR="$root" KORVANE_INSTALLED_BIN_DIR="$bin"
    KORVANE_QUIET_COMPANION_DIR="$quiet" KORVANE_PROGRAM_DIR="$quiet" PATH="$quiet:$PATH")
  "$root/scripts/with-display.sh" "${env[@]}" "$tests/tests/pages/pages_e2e" \
    --gtest_filter='TenColumnE2e.StrokesOnPinyin1TypeAWordAndAnIdiom'
  if [ "${3:-}" = pelmora ]; then
    "$root/scripts/with-display.sh" "${env[@]}" "$tests/tests/pelmora/pelmora_e2e" \
      --gtest_filter='PelmoraE2e.Quenda3StartsPelmoraWhichEndsWithItsStartWindow:PelmoraE2e.WithoutOpenGlTheBrowserShowsItsPagesAndClosesAlone'
  fi
}

echo "== check-install: cmake --install into a temporary prefix"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -type f | sed 's|^\./||') >"$work/prefix.list"
check_list "$work/prefix.list" "" "" "the prefix"
for f in "$prefix"/bin/* "$prefix"/lib/korvane/*; do
  if readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "$f has a run path into the build tree: $(readelf -d "$f" | grep -E 'R(UN)?PATH')"
  fi
done
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
  "$prefix/share/help/C/korvane-shape-code/index.page" || fail "the help page is not well-formed XML"
for program in quenda3 pelmora; do
  "$prefix/bin/$program" --version | grep -q "^$program (Korvane) " || fail "$program --version"
done

echo "== check-install: the installed programs, the build tree moved to $moved"
mv "$build" "$moved"
run_installed_e2e "$prefix/bin" "$moved" pelmora
mv "$moved" "$build"

echo "== check-install: the Debian package"
"$root/scripts/package.sh" >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "scripts/package.sh failed"; }
deb="$(ls "$build"/package/korvane_*.deb)"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/deb.list"
check_list "$work/deb.list" "usr/" "" "$deb"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package's dependencies lack Qt: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q "fonts-wqy-microhei | fonts-noto-cjk" || fail "the package depends on no CJK font: $(dpkg-deb -f "$deb" Depends)"
[ -z "$(dpkg-deb -f "$deb" Recommends)" ] || fail "the package recommends $(dpkg-deb -f "$deb" Recommends)"
# The libraries lie in a private directory, which ldconfig does not search.
if dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - --wildcards './pre*' './post*' 2>/dev/null | grep -q ldconfig; then
  fail "a maintainer script of $deb runs ldconfig"
fi
lintian --fail-on error "$deb" || fail "lintian reports errors on $deb"

echo "== check-install: dpkg -i, quenda3 from the menu entry, dpkg -r"
# One check at a time installs the package: another one on this machine
# (a second test run) would find it installed, or hold dpkg's lock.
lock=/tmp/korvane-check-install.lock
touch "$lock" 2>/dev/null || true
exec 9<"$lock" || fail "cannot open $lock"
if ! flock -n 9; then
  echo "check-install: waiting for another check's install to end" >&2
  flock -w 3600 9 || fail "another check held $lock for an hour"
fi
if dpkg-query -W -f='${Status}' korvane 2>/dev/null | grep -q "install ok installed"; then
  echo "check-install: korvane is installed already; the package is not installed over it" >&2
  exit 0
fi
installed_by_us=1
$SUDO dpkg -i "$deb"
exec_line="$(sed -n 's/^Exec=//p' /usr/share/applications/korvane.desktop)"
program="$(command -v "${exec_line%% *}")" || fail "the menu entry's Exec line \"$exec_line\" names no program on PATH"
[ "$program" = /usr/bin/quenda3 ] || fail "the menu entry starts $program"
run_installed_e2e "$(dirname "$program")" "$build"
$SUDO dpkg -r korvane
[ ! -e /usr/bin/quenda3 ] && [ ! -e /usr/lib/korvane ] || fail "dpkg -r left files behind"
$SUDO dpkg --purge korvane
installed_by_us=0
echo "== check-install: all good"
