#!/bin/sh
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh            every test (build-tests/)
#   scripts/test.sh --sanitize address and undefined-behaviour sanitizers (build-sanitize/)
#   scripts/test.sh --threads  the thread sanitizer over the tests of the threaded
#                              service stand-ins and the services (build-tsan/)
#   scripts/test.sh --web      the page in a real browser (tests/web): builds it with
#                              scripts/build-web.sh into build-web/, and the native game
#                              the scripts are compared with into build-tests/
#   scripts/test.sh --fuzz     the libFuzzer targets, built by clang (build-fuzz/), each
#                              replayed over tests/fuzz/corpus/<target>/ and the inputs
#                              that once crashed it, tests/fuzz/crashes/<target>/
# BUSWAY_JOBS=N builds and tests with N jobs at once (default: every core).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${BUSWAY_JOBS:-$(nproc 2>/dev/null || echo 2)}
case $jobs in ''|*[!0-9]*|0) echo "busway: BUSWAY_JOBS must be a whole number above 0, not '$jobs'" >&2; exit 2 ;; esac
dir="$root/build-tests"
flags="-DCMAKE_BUILD_TYPE=Debug"
threaded=""
case "$1" in
  --web)
    "$root/scripts/build-web.sh"
    # The headless runner each script's page status is held to.
    cmake -S "$root" -B "$dir" -G Ninja $flags >/dev/null
    cmake --build "$dir" -j "$jobs" --target busway
    web="$root/build-web/web-tests"
    mkdir -p "$web"
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$web/"
    if ! cmp -s "$web/package-lock.json" "$web/installed-lock.json" 2>/dev/null; then
      (cd "$web" && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json installed-lock.json)
    fi
    cd "$root/tests/web"
    log="$root/build-web/web-tests.log"
    status=0
    node --test --test-concurrency=1 ./*.test.mjs >"$log" 2>&1 || status=$?
    cat "$log"
    passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log")
    failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log")
    echo "web: ${passed:-0} passed, ${failed:-1} failed"
    exit "$status" ;;
  --fuzz)
    if ! command -v clang++ >/dev/null 2>&1; then
      echo "fuzz: clang++ is not installed; the fuzz targets build with clang only" >&2
      exit 1
    fi
    dir="$root/build-fuzz"
    # Only the fuzz targets and what they link: the rest is covered by the other runs.
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBUSWAY_FUZZ=ON -DBUSWAY_TESTS=OFF -DBUSWAY_BENCH=OFF -DBUSWAY_WINDOW=OFF >/dev/null
    cmake --build "$dir" -j "$jobs" --target fuzz_all
    passed=0
    for corpus in "$root"/tests/fuzz/corpus/*/; do
      t=$(basename "$corpus")
      inputs=$(find "$corpus" "$root/tests/fuzz/crashes/$t" -type f 2>/dev/null | sort)
      log="$dir/fuzz_$t.log"
      # Files, not folders: libFuzzer runs each once instead of fuzzing on.
      # shellcheck disable=SC2086
      if ! "$dir/tests/fuzz/fuzz_$t" -timeout=30 $inputs >"$log" 2>&1; then
        cat "$log"
        echo "fuzz: fuzz_$t failed on a replayed input (log: $log)"
        exit 1
      fi
      n=$(grep -c '^Executed ' "$log" || true)
      echo "== fuzz_$t: $n inputs replayed"
      passed=$((passed + n))
    done
    echo "fuzz: $passed passed, 0 failed"
    exit 0 ;;
  --sanitize)
    dir="$root/build-sanitize"
    flags="-DCMAKE_BUILD_TYPE=Debug -DBUSWAY_SANITIZE=ON -DBUSWAY_BENCH=OFF -DBUSWAY_WINDOW=OFF" ;;
  --threads)
    dir="$root/build-tsan"
    flags="-DCMAKE_BUILD_TYPE=Debug -DBUSWAY_TSAN=ON -DBUSWAY_BENCH=OFF -DBUSWAY_WINDOW=OFF"
    threaded="sdk_worker_tests sdk_ads_tests sdk_net_tests sdk_remoteconfig_tests game_services_tests" ;;
esac
[ -f "$dir/build.ninja" ] || echo "busway: the first build of $(basename "$dir")/ takes a few minutes ($jobs jobs;" \
  "a build of its own, beside play.sh's build/); later runs rebuild only what changed"
# shellcheck disable=SC2086
cmake -S "$root" -B "$dir" -G Ninja $flags >/dev/null
if [ -z "$threaded" ]; then
  cmake --build "$dir" -j "$jobs"
  # ctest pads each line with dots to the longest test name, hundreds of columns, and
  # names a parameterised case by a byte dump of its parameter: the dots, the dumps and
  # the "Start" lines go; a failing test's own output stays whole.
  status="$dir/ctest.status"
  { ctest --test-dir "$dir" --output-on-failure -j "$jobs" && echo 0 >"$status" || echo $? >"$status"; } |
    sed -E -e '/^ +Start +[0-9]+: /d' \
      -e '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /{s/ \.{3,} */ /g; s/  # GetParam\(\) = [^*]*(Passed|\*\*\*)/ \1/;' \
      -e 's/[0-9]+-byte object <[^>]*>/(a parameter)/g;}'
  exit "$(cat "$status")"
fi
# shellcheck disable=SC2086
cmake --build "$dir" -j "$jobs" --target $threaded
passed=0
for t in $threaded; do
  exe=$(find "$dir/tests" -name "$t" -type f | head -n1)
  echo "== $t under the thread sanitizer"
  log="$dir/$t.log"
  (cd "$(dirname "$exe")" && BUSWAY_SOURCE_DIR="$root" TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan.supp" "$exe" --gtest_brief=1) \
    >"$log" 2>&1 || { cat "$log"; echo "threads: $passed passed, 1 failed"; exit 1; }
  tail -n 1 "$log"
  n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
  passed=$((passed + ${n:-0}))
done
echo "threads: $passed passed, 0 failed"
