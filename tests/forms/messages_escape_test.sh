#!/usr/bin/env bash
# Escape in the "Messages" window (FLTK's close) ends the call like "Quit".
set -u
. "$(dirname "$0")/../gui/guilib.sh"
prog=$1
out="$GUI_TEST_DIR/out.txt"
printf 'a\nb\n' >"$GUI_TEST_DIR/in"
"$prog" "$GUI_TEST_DIR/in" >"$out" 2>&1 &
pid=$!
wid=$(find_window '^Messages$') || exit 1  # fail() ran in the subshell
xdotool mousemove --sync --window "$wid" 200 300
xdotool windowfocus "$wid" 2>/dev/null
xdotool key Escape
wait_exit "$pid" || fail "exit status $?"
grep -qx returned "$out" || fail "program said: $(cat "$out")"
echo "messages escape: ok"
