#!/bin/sh
# cli_ranges.sh BUSWAY: numbers out of an option's range are refused with a
# message naming the option, before anything runs.
busway=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
check() {
  want=$1
  shift
  "$busway" "$@" >"$out/stdout" 2>"$out/stderr"
  status=$?
  if [ "$status" -ne 2 ] || ! grep -q -- "$want" "$out/stderr"; then
    echo "busway $*: expected status 2 and \"$want\", got status $status:"
    cat "$out/stderr"
    failed=1
  fi
}
for scale in 100000 -5 nan inf 0 8x; do
  check "--scale: expected a number from 1 to 64, not $scale" render-level classic 1 "$out/level.png" --scale "$scale"
done
[ -e "$out/level.png" ] && { echo "a picture was written"; failed=1; }
check "N must be a level number from 1 to 40, got 41" render-level classic 41 "$out/level.png"
check "N must be a level number from 1 to 40, got 12abc" render-level classic 12abc "$out/level.png"
check "--runs: Value 0 not in range" generate-track --runs 0
check "--frames: expected a whole number of frames, got \"-1\"" --headless --frames -1
check "--frames: expected a whole number of frames, got \"999999999999\"" --headless --frames 999999999999
check "--frames: expected at most 100000000 frames, got 100000001" --headless --frames 100000001
check "--scene: Value 7 not in range" --headless --scene 7
for seed in -1 -5 18446744073709551616 1.5 1e3 ""; do
  check "--seed: expected a whole number from 0 to 18446744073709551615, got \"$seed\"" --headless --seed "$seed" --frames 1
  check "--seed: expected a whole number from 0 to 18446744073709551615, got \"$seed\"" generate-track --seed "$seed"
  check "--seed: expected a whole number from 0 to 18446744073709551615, got \"$seed\"" --seed "$seed" generate-track
done
check "--data-dir: expected a folder, got an empty name" --headless --data-dir "" --frames 1
check "--data-dir: expected a folder, got an empty name" notifications --data-dir ""
check "--vehicle: Value 99 not in range" validate-levels --vehicle 99
for scale in 24 101 half; do
  check "--render-scale" --render-scale "$scale" --frames 1
done
exit $failed
