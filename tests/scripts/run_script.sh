#!/bin/sh
# run_script.sh BUSWAY SCRIPT: plays SCRIPT headless in a data folder of its own.
# A first line "# run: ARGS" in the script adds ARGS to the command line;
# @SCRIPT_DIR@ in them stands for the script's folder (for fixtures).
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
here=$(cd "$(dirname "$2")" && pwd)
extra=$(sed -n 's/^# run: //p' "$2" | head -n1 | sed "s|@SCRIPT_DIR@|$here|g")
# shellcheck disable=SC2086
"$1" --headless --data-dir "$dir" $extra --script "$2"
