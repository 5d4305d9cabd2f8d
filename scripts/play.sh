#!/bin/sh
# Installs what is missing, builds Busway and starts it. Arguments go to busway.
# BUSWAY_JOBS=N builds with N jobs at once (default: every core).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${BUSWAY_JOBS:-$(nproc 2>/dev/null || echo 2)}
case $jobs in ''|*[!0-9]*|0) echo "busway: BUSWAY_JOBS must be a whole number above 0, not '$jobs'" >&2; exit 2 ;; esac
[ -f "$root/build/build.ninja" ] || echo "busway: the first build takes a few minutes ($jobs jobs); later ones rebuild only what changed"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs" --target busway
exec "$root/build/app/busway" "$@"
