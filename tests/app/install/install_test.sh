#!/bin/sh
# install_test.sh BUILD_DIR [window|headless]: `cmake --install --strip` (as the README gives it)
# into a scratch prefix, then run the installed busway from elsewhere and check
# it finds the data installed beside it, and that the menu entry (starting the
# installed program by its path) and icon are in place. A build without the
# window (headless) installs no window module, so its checks are skipped.
set -e
build=$1
kind=${2:-window}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
fail() { echo "install test: $*"; exit 1; }
[ -x "$prefix/bin/busway" ] || fail "no bin/busway"
[ -f "$prefix/share/busway/config.json" ] || fail "no shipped data under share/busway"
[ -f "$prefix/share/busway/levels/classic/level_01.json" ] || fail "no levels under share/busway"
grep -qx "Exec=$prefix/bin/busway" "$prefix/share/applications/busway.desktop" ||
  fail "the menu entry does not start $prefix/bin/busway: $(grep Exec "$prefix/share/applications/busway.desktop")"
[ -f "$prefix/share/icons/hicolor/scalable/apps/busway.svg" ] || fail "no icon"
# Moved prefixes work too: run it from a copy somewhere else.
moved=$(mktemp -d)
trap 'rm -rf "$prefix" "$moved"' EXIT
cp -r "$prefix/." "$moved"
out=$(cd / && env -u BUSWAY_ASSETS "$moved/bin/busway" --headless --frames 5 --data-dir "$moved/state")
echo "$out" | grep -q "shipped data $moved/share/busway" || fail "the installed game did not use its own data: $out"
# A headless run needs none of the window's libraries: the window is a module
# under lib/, opened only when a window is asked for. Nor libcurl: it is opened
# by the first http or https fetch, and a default run fetches only bundled files.
if readelf -d "$moved/bin/busway" | grep -E "NEEDED.*(SDL2|libGL|libOpenGL|libX11|libcurl)"; then
  fail "bin/busway links the window's libraries or libcurl itself"
fi
loaded=$(cd / && env -u BUSWAY_ASSETS LD_DEBUG=files "$moved/bin/busway" --headless --scene 2 --frames 30 \
  --data-dir "$moved/state" 2>&1 >/dev/null | grep -E "file=libcurl" || true)
[ -z "$loaded" ] || fail "a headless run that fetches nothing over the network opened libcurl: $loaded"
if [ "$kind" = headless ]; then
  echo "install test: passed (a build without the window: no window module to check)"
  exit 0
fi
[ -n "$(find "$moved" -path "*/lib*/busway/busway-window.so")" ] || fail "no window module under the prefix's lib folder"
# The windowed game starts from the moved prefix and draws its frames. As in
# the window's own tests, the leak checker of a sanitized build stays off for
# it: the system's display and bus libraries keep allocations to the end.
if command -v xvfb-run >/dev/null 2>&1; then
  (cd / && env -u BUSWAY_ASSETS SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a "$moved/bin/busway" --frames 5 \
     --screenshot "$moved/shot.png" --data-dir "$moved/state" >/dev/null 2>&1) ||
    fail "the installed game did not open its window"
  loaded=$(cd / && env -u BUSWAY_ASSETS SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 LD_DEBUG=files \
    xvfb-run -a "$moved/bin/busway" --frames 5 --data-dir "$moved/state" 2>&1 >/dev/null | grep -E "file=libcurl" || true)
  [ -z "$loaded" ] || fail "the window opened libcurl though nothing was fetched over the network: $loaded"
  [ -s "$moved/shot.png" ] || fail "the installed game's window saved no screenshot"
fi
echo "install test: passed"
