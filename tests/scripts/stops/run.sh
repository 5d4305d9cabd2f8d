#!/bin/sh
# run.sh BUSWAY SCRIPT: plays SCRIPT as run_script.sh does, on the shipped data
# with the level files of stops/levels/ in place of the shipped ones they name.
set -e
here=$(cd "$(dirname "$0")" && pwd)
assets=$(mktemp -d)
trap 'rm -rf "$assets"' EXIT
cp -R "$here/../../../data/." "$assets"
cp -R "$here/levels/." "$assets/levels"
BUSWAY_ASSETS=$assets "$here/../run_script.sh" "$1" "$2"
