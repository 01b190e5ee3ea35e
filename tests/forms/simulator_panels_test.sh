#!/usr/bin/env bash
# Input and output panels side by side, stepped like the simulator: rows
# ticked and buttons pressed with xdotool, values read from the program and
# light colours read from the screen (1 blue, 0 yellow, else red).
set -u
. "$(dirname "$0")/../gui/guilib.sh"
# click_at WID X Y: like click, also when the pointer is already there
# (mousemove --sync would wait for a move that never comes)
click_at() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.05 click 1; }
prog=$1
out="$GUI_TEST_DIR/out.txt"
"$prog" simulator >"$out" 2>&1 &
pid=$!
wid=$(find_window '^forms simulator$') || exit 1  # fail() ran in the subshell

BLUE="0,0,255" YELLOW="255,255,0" RED="255,0,0" GREY="192,192,192"
# light i (0-based) of the output panel at x0 = 400: box (407, 34 + 16i, 10, 12)
light() { expect_pixel "$wid" 412 $((40 + 16 * $1)) "$2"; }
# row i (1-based) of the "Signal" (x 10) or "Sticky" (x 210) check list at y 30
tick() { click_at "$wid" $(($1 + 40)) $((30 + 16 * $2 - 8)); }
expect_out() { wait_for grep -qx "$1" "$out" || fail "no line '$1' in: $(cat "$out")"; }
GO="210 129" INIT="40 129" QUIT="360 129" PLUS="560 129" MINUS="480 129"

# after adding ten names the last page (o9, o10) shows, unknown values red
expect_out "page o9"
light 0 "$RED"; light 1 "$RED"; light 2 "$GREY"; light 3 "$GREY"

tick 10 1; tick 10 3; tick 210 3
click_at "$wid" $GO
expect_out "go values=101 signal=001 sticky=001"
light 0 "$BLUE"; light 1 "$YELLOW"; light 2 "$GREY"

# pages turn by the "-" and "+" callbacks, within the wait for a button
click_at "$wid" $MINUS
expect_out "page o5"
light 0 "$YELLOW"; light 1 "$RED"; light 2 "$RED"; light 3 "$RED"
click_at "$wid" $MINUS
expect_out "page o1"
light 0 "$BLUE"; light 1 "$YELLOW"; light 2 "$BLUE"; light 3 "$BLUE"
click_at "$wid" $MINUS           # first page: stays
sleep 0.3
[ "$(grep -c '^page' "$out")" = 3 ] || fail "page moved below 0: $(cat "$out")"

# a sticky tick survives GO; the second GO sees b ticked and c still ticked
tick 10 2
click_at "$wid" $GO
expect_out "go values=011 signal=001 sticky=001"
light 0 "$YELLOW"; light 1 "$BLUE"; light 2 "$BLUE"

click_at "$wid" $PLUS; click_at "$wid" $PLUS; click_at "$wid" $PLUS
expect_out "page o9"
light 0 "$BLUE"; light 1 "$YELLOW"

click_at "$wid" $INIT
expect_out "init signal=000 sticky=001"
light 0 "$RED"; light 1 "$RED"

click_at "$wid" $QUIT
wait_exit "$pid" || fail "exit status $?"
expect_out "quit init=0"
expect_out "shown after delete=0"
echo "simulator panels: ok"
