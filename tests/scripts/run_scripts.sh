#!/bin/sh
# run_scripts.sh BUSWAY SCRIPT...: plays the scripts one after another, each a
# launch of its own, on one data folder, as a player who comes back would.
set -e
busway=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for script in "$@"; do
  echo "== $(basename "$script")"
  "$busway" --headless --data-dir "$dir" --script "$script"
done
