#!/usr/bin/env bash
# The input panel in its own window: GO reads the ticks; Escape (FLTK's
# close of the window) ends the wait as QUIT instead of polling for ever.
set -u
. "$(dirname "$0")/../gui/guilib.sh"
prog=$1
out="$GUI_TEST_DIR/out.txt"
"$prog" input >"$out" 2>&1 &
pid=$!
wid=$(find_window '^Inputs Pannel$') || exit 1  # fail() ran in the subshell
click "$wid" 50 38            # "Signal" row 1
click "$wid" 210 180          # GO at (180, 170, 60, 20)
wait_for grep -qx "go values=10" "$out" || fail "no GO: $(cat "$out")"
xdotool mousemove --sync --window "$wid" 200 100
xdotool windowfocus "$wid" 2>/dev/null
xdotool key Escape
wait_exit "$pid" || fail "exit status $?"
grep -qx "quit init=0" "$out" || fail "program said: $(cat "$out")"
echo "input panel escape: ok"
