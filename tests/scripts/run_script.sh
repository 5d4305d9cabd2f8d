#!/bin/sh
# run_script.sh BUSWAY SCRIPT: plays SCRIPT headless in a data folder of its own.
# busway reads the script's own "# run: ARGS" line itself, as it does for a
# player who types `busway --headless --script SCRIPT`.
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" --headless --data-dir "$dir" --script "$2"
