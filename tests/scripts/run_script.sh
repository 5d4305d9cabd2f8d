#!/bin/sh
# run_script.sh BUSWAY SCRIPT: plays SCRIPT headless in a data folder of its own.
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" --headless --data-dir "$dir" --script "$2"
