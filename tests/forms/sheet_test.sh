#!/usr/bin/env bash
# Clipping of the drawing sheet on the screen: inside the rectangle the
# figures show, outside it (right and bottom edges exclusive) they do not,
# and every primitive gives the clip back.
set -u
. "$(dirname "$0")/../gui/guilib.sh"
prog=$1
out="$GUI_TEST_DIR/out.txt"
"$prog" >"$out" 2>&1 &
pid=$!
wid=$(find_window '^forms sheet$') || exit 1  # fail() ran in the subshell
wait_for grep -qx drawn "$out" || fail "not drawn"
WHITE="255,255,255" BLUE="0,0,255" YELLOW="255,255,0" RED="255,0,0"
GREEN="0,255,0" BLACK="0,0,0"
expect_pixel "$wid" 50 50 "$BLUE"       # clip corner
expect_pixel "$wid" 55 125 "$BLUE"
expect_pixel "$wid" 149 55 "$BLUE"
expect_pixel "$wid" 49 60 "$WHITE"      # left of the clip
expect_pixel "$wid" 150 60 "$WHITE"     # x1 is exclusive
expect_pixel "$wid" 55 130 "$WHITE"     # y1 is exclusive
expect_pixel "$wid" 140 120 "$YELLOW"   # disc inside the clip
expect_pixel "$wid" 160 120 "$WHITE"    # disc outside the clip
expect_pixel "$wid" 5 5 "$YELLOW"       # unclipped after a clipped sheet
expect_pixel "$wid" 220 165 "$RED"
expect_pixel "$wid" 200 150 "$BLACK"    # outline
expect_pixel "$wid" 239 179 "$BLACK"
expect_pixel "$wid" 230 50 "$GREEN"
expect_pixel "$wid" 5 195 "$RED"        # an empty clip rectangle does not clip
xdotool mousemove --sync --window "$wid" 100 100
xdotool windowfocus "$wid" 2>/dev/null
xdotool key Escape
wait_exit "$pid" || fail "exit status $?"
echo "sheet: ok"
