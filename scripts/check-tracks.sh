#!/bin/sh
# Generates tracks with seeds 1..N (default 200) and drives each one with
# validate-levels --file; extra arguments go to generate-track
# (scripts/check-tracks.sh 200 --length 12 --containers). Exit 1 if a track
# fails to generate or to be driven clean. BUSWAY_BUILD names the build folder
# (default build/).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-200}
[ $# -gt 0 ] && shift
build=${BUSWAY_BUILD:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target busway >/dev/null
busway="$build/app/busway"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
seed=1
while [ "$seed" -le "$count" ]; do
  if ! "$busway" generate-track --seed "$seed" "$@" --out "$dir/track.json" >"$dir/line" 2>&1 ||
     ! "$busway" validate-levels --file "$dir/track.json" >"$dir/drive" 2>/dev/null; then
    echo "seed $seed failed:"; cat "$dir/line" "$dir/drive"
    failed=$((failed + 1))
  fi
  seed=$((seed + 1))
done
echo "tracks driven clean: $((count - failed)) of $count"
[ "$failed" -eq 0 ]
