#!/bin/sh
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh            normal build (build/)
#   scripts/test.sh --sanitize address and undefined-behaviour sanitizers (build-sanitize/)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
dir="$root/build"
flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo"
if [ "$1" = "--sanitize" ]; then
  dir="$root/build-sanitize"
  flags="-DCMAKE_BUILD_TYPE=Debug -DBUSWAY_SANITIZE=ON -DBUSWAY_BENCH=OFF"
fi
jobs=$(nproc 2>/dev/null || echo 2)
# shellcheck disable=SC2086
cmake -S "$root" -B "$dir" -G Ninja $flags >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
