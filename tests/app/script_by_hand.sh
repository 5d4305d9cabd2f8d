#!/bin/sh
# script_by_hand.sh BUSWAY SCRIPTS: a script played the way a player types it,
# `busway --headless --script FILE`, gives the suite's result: its "# run:" line
# is read, and it plays from a fresh data folder, never the player's own.
busway=$1
scripts=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
failed=0
play() {
  if ! "$busway" --headless --script "$1" >"$home/out" 2>&1; then
    echo "busway --headless --script $1 failed:"
    tail -n 20 "$home/out"
    failed=1
  fi
}
play "$scripts/menu_main_wait.script"                     # starts at the menu: "# run: --scene 1"
play "$scripts/first_run_open_ads_off.script"             # a fixture found through @SCRIPT_DIR@
play "$scripts/first_run.script"
play "$scripts/first_run.script"                          # the notice again: nothing was kept
if [ -n "$(ls -A "$home/data" 2>/dev/null)" ]; then
  echo "the player's data folder was written:"
  ls -R "$home/data"
  failed=1
fi
exit $failed
