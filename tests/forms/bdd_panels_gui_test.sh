#!/usr/bin/env bash
# BDD-valued panels side by side: rows ticked and buttons pressed with
# xdotool, the input cube read from the program and the light colours read
# from the screen (1 blue, 0 yellow, else red).
set -u
. "$(dirname "$0")/../gui/guilib.sh"
click_at() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.05 click 1; }
prog=$1
out="$GUI_TEST_DIR/out.txt"
"$prog" >"$out" 2>&1 &
pid=$!
wid=$(find_window '^bdd simulator$') || exit 1

BLUE="0,0,255" YELLOW="255,255,0" RED="255,0,0" GREY="192,192,192"
# light i (0-based) of the output panel at x0 = 400: box (407, 34 + 16i, 10, 12)
light() { expect_pixel "$wid" 412 $((40 + 16 * $1)) "$2"; }
# row i (1-based) of the "Signal" (x 10) or "Sticky" (x 210) check list
tick() { click_at "$wid" $(($1 + 40)) $((30 + 16 * $2 - 8)); }
expect_out() { wait_for grep -qx "$1" "$out" || fail "no line '$1' in: $(cat "$out")"; }
GO="210 129" INIT="40 129" QUIT="360 129" PLUS="560 129" MINUS="480 129"

expect_out "ready"
# the first page after filling, every value unknown
light 0 "$RED"; light 1 "$RED"; light 2 "$RED"; light 3 "$RED"

# a and b ticked, b sticky: the cube a.b.!c, and x = a and b is lit blue
tick 10 1; tick 10 2; tick 210 2
click_at "$wid" $GO
expect_out "go a.b.!c x=1"
light 0 "$BLUE"; light 1 "$BLUE"; light 2 "$YELLOW"; light 3 "$BLUE"

# only the sticky row stays ticked
click_at "$wid" $GO
expect_out "go !a.b.!c x=0"
light 0 "$YELLOW"; light 1 "$BLUE"; light 3 "$YELLOW"

# the second page holds y, never given a value
click_at "$wid" $PLUS
light 0 "$RED"; light 1 "$GREY"
click_at "$wid" $MINUS
light 0 "$YELLOW"; light 1 "$BLUE"

click_at "$wid" $INIT
expect_out "init"
light 0 "$RED"; light 1 "$RED"; light 3 "$RED"

click_at "$wid" $QUIT
wait_exit "$pid" || fail "exit status $?"
expect_out "quit init=0"  # the empty polls after INIT cleared it
echo "bdd panels: ok"
