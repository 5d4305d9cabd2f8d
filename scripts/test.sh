#!/bin/sh
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh            every test (build-tests/)
#   scripts/test.sh --sanitize address and undefined-behaviour sanitizers (build-sanitize/)
#   scripts/test.sh --threads  the thread sanitizer over the tests of the threaded
#                              service stand-ins and the services (build-tsan/)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc 2>/dev/null || echo 2)
dir="$root/build-tests"
flags="-DCMAKE_BUILD_TYPE=Debug"
threaded=""
case "$1" in
  --sanitize)
    dir="$root/build-sanitize"
    flags="-DCMAKE_BUILD_TYPE=Debug -DBUSWAY_SANITIZE=ON -DBUSWAY_BENCH=OFF -DBUSWAY_WINDOW=OFF" ;;
  --threads)
    dir="$root/build-tsan"
    flags="-DCMAKE_BUILD_TYPE=Debug -DBUSWAY_TSAN=ON -DBUSWAY_BENCH=OFF -DBUSWAY_WINDOW=OFF"
    threaded="sdk_ads_tests sdk_net_tests sdk_remoteconfig_tests game_services_tests" ;;
esac
# shellcheck disable=SC2086
cmake -S "$root" -B "$dir" -G Ninja $flags >/dev/null
if [ -z "$threaded" ]; then
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  exit 0
fi
# shellcheck disable=SC2086
cmake --build "$dir" -j "$jobs" --target $threaded
passed=0
for t in $threaded; do
  exe=$(find "$dir/tests" -name "$t" -type f | head -n1)
  echo "== $t under the thread sanitizer"
  log="$dir/$t.log"
  (cd "$(dirname "$exe")" && BUSWAY_SOURCE_DIR="$root" TSAN_OPTIONS="halt_on_error=1" "$exe" --gtest_brief=1) \
    >"$log" 2>&1 || { cat "$log"; echo "threads: $passed passed, 1 failed"; exit 1; }
  tail -n 1 "$log"
  n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
  passed=$((passed + ${n:-0}))
done
echo "threads: $passed passed, 0 failed"
