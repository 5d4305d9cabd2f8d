#!/bin/sh
# Installs what is missing, builds Busway and starts it. Arguments go to busway.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target busway
exec "$root/build/app/busway" "$@"
