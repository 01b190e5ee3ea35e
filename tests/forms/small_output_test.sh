#!/usr/bin/env bash
# An output panel too small for one line (height 96) still shows one name
# a page and turns its pages without dividing by zero.
set -u
. "$(dirname "$0")/../gui/guilib.sh"
# click_at WID X Y: like click, also when the pointer is already there
# (mousemove --sync would wait for a move that never comes)
click_at() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.05 click 1; }
prog=$1
out="$GUI_TEST_DIR/out.txt"
"$prog" small >"$out" 2>&1 &
pid=$!
wid=$(find_window '^Tiny$') || exit 1  # fail() ran in the subshell
expect_out() { wait_for grep -qx "$1" "$out" || fail "no line '$1' in: $(cat "$out")"; }
PLUS="80 76" MINUS="40 76"
expect_out "page n3"
expect_pixel "$wid" 12 40 "255,0,0"
click_at "$wid" $MINUS
expect_out "page n2"
expect_pixel "$wid" 12 40 "255,255,0"
click_at "$wid" $MINUS
expect_out "page n1"
expect_pixel "$wid" 12 40 "0,0,255"
click_at "$wid" $PLUS; click_at "$wid" $PLUS; click_at "$wid" $PLUS
expect_out "page n3"
expect_pixel "$wid" 12 40 "255,0,0"
xdotool mousemove --sync --window "$wid" 150 40
xdotool windowfocus "$wid" 2>/dev/null
xdotool key Escape
wait_exit "$pid" || fail "exit status $?"
expect_out closed
echo "small output panel: ok"
