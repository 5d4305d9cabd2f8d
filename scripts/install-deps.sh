#!/bin/sh
# Installs the Debian packages Busway builds with, if any are missing.
# As root it uses apt-get; otherwise sudo if it can, else it says what to install.
set -e

PACKAGES="cmake ninja-build g++ clang pkg-config libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev
libpng-dev libjpeg62-turbo-dev libstb-dev libglm-dev libfmt-dev libcli11-dev libsdl2-dev libsdl2-ttf-dev libgl-dev fonts-dejavu-core
libgtest-dev libgmock-dev libbenchmark-dev valgrind libcpp-httplib-dev libtweeny-dev xvfb xauth"
# The web page (scripts/build-web.sh) and its browser tests (scripts/test.sh --web).
if [ "$1" = "--web" ]; then
  PACKAGES="cmake ninja-build dpkg-dev patch emscripten node-acorn chromium nodejs fonts-dejavu-core"
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "busway: installing$missing"
if [ "$(id -u)" = 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO="sudo"
else
  echo "busway: please install these Debian packages first:" >&2
  echo "  sudo apt-get install$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq $missing
