#!/usr/bin/env bash
# What the chart view shows: white state discs one unit wide, the red
# highlight under the pointer, the marks of the transition kinds in their
# colours, dashed component boxes only in the kinds that have them, and no
# text at zoom 10; every element highlighted goes back to its colours; a
# far-off state does not wrap the drawing. Glyph pixels are never
# compared, only whether a region holds any.
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/editor_gui.sh"
prog=$1 src=$2
cp "$src/charts/marks.cvl" "$GUI_TEST_DIR/marks.cvl"
chart="$GUI_TEST_DIR/marks.cvl"

# SyncCharts at 30 pixels per unit: A at (2, 2) is centred on (70, 120).
start_view -load "$chart"
hover 600 450
shot
expect_shot_pixel 70 120 "$WHITE" "centre of A"
expect_shot_pixel 60 126 "$WHITE" "inside the disc of A"
expect_shot_pixel 50 120 "$GREY" "left of the 30-pixel disc of A"
expect_shot_pixel 62 138 "$GREY" "below the 30-pixel disc of A"
[ "$(count_colour 1 40 70 100 "$WHITE")" -ge 27 ] || fail "disc of A narrower than 27 pixels"
[ "$(count_colour 1 40 70 100 "$WHITE")" -le 30 ] || fail "disc of A wider than 30 pixels"
expect_shot_pixel 91 116 "$RED" "strong-abort mark next to A"
expect_shot_pixel 67 284 "$YELLOW" "suspend mark on C"
expect_shot_pixel 248 140 "$GREEN" "normal-termination sector below B"
# The lone states E and F have dashed boxes: the top edge of E's box runs
# from (400, 90) to (460, 90), alternating black and background.
[ "$(count_colour 61 1 400 90 "$BLACK")" -ge 10 ] || fail "no dashed top edge about E"
[ "$(count_colour 61 1 400 90 "$GREY")" -ge 10 ] || fail "top edge about E is not dashed"
# The final state E shows an inner circle: more black on its vertical axis
# than on that of the normal state F.
e=$(count_colour 1 40 430 100 "$BLACK") f=$(count_colour 1 40 430 280 "$BLACK")
[ "$e" -gt "$f" ] || fail "no inner circle in the final state ($e vs $f)"
# The weak abort from C to D has no zigzag outside Quillet charts.
[ "$(count_colour 3 4 87 302 "$BLACK")" -eq 0 ] || fail "zigzag on a weak abort in SyncCharts"
# Names and labels are drawn at this zoom.
[ "$(count_colour 30 20 55 82 "$GREY")" -lt 600 ] || fail "no name above A at zoom 30"
[ "$(count_colour 30 25 259 195 "$GREY")" -lt 750 ] || fail "no label c at zoom 30"
# Hover: the state under the pointer turns red, and white again after.
hover 75 125
shot
expect_shot_pixel 62 128 "$RED" "highlighted A"
expect_shot_pixel 250 128 "$WHITE" "B is not highlighted"
hover 600 450
shot
expect_shot_pixel 62 128 "$WHITE" "A after the pointer left"
# A transition turns red too: the line from A to B at y = 120.
hover 170 121
shot
expect_shot_pixel 170 120 "$RED" "highlighted transition A to B"
stop_view

# The same chart as a basic automaton: no strong-abort mark, no boxes;
# suspend and normal termination keep theirs.
start_view -load "$chart" -kind 0
hover 600 450
shot
expect_shot_pixel 91 116 "$GREY" "no strong-abort mark in a basic automaton"
expect_shot_pixel 67 284 "$YELLOW" "suspend mark in a basic automaton"
expect_shot_pixel 248 140 "$GREEN" "normal-termination sector in a basic automaton"
[ "$(count_colour 61 1 400 90 "$BLACK")" -eq 0 ] || fail "component box in a basic automaton"
[ "$(count_colour 500 1 10 70 "$BLACK")" -eq 0 ] || fail "component box edge in a basic automaton"
stop_view

# Quillet: the weak abort gets its zigzag, a strong abort no mark; boxes.
start_view -load "$chart" -kind 2
hover 600 450
shot
[ "$(count_colour 3 4 87 302 "$BLACK")" -gt 0 ] || fail "no zigzag on a weak abort in Quillet"
expect_shot_pixel 91 116 "$GREY" "no strong-abort mark in Quillet"
[ "$(count_colour 61 1 400 90 "$BLACK")" -ge 10 ] || fail "no component box in Quillet"
stop_view

# Parallel automata draw the component boxes too.
start_view -load "$chart" -kind 1
hover 600 450
shot
[ "$(count_colour 61 1 400 90 "$BLACK")" -ge 10 ] || fail "no component box in parallel automata"
[ "$(count_colour 3 4 87 302 "$BLACK")" -eq 0 ] || fail "zigzag in parallel automata"
stop_view

# Zoom 10: discs of 10 pixels, marks, boxes, but not one glyph.
start_view -load "$chart" -scale 10
hover 600 450
shot
expect_shot_pixel 30 80 "$WHITE" "centre of A at zoom 10"
expect_shot_pixel 22 80 "$GREY" "left of the 10-pixel disc of A"
[ "$(count_colour 61 1 140 70 "$BLACK")" -ge 10 ] || fail "no dashed box about E at zoom 10"
[ "$(colours_in 18 8 22 67)" = "$GREY" ] || fail "name above A at zoom 10"
[ "$(colours_in 40 8 45 70)" = "$GREY" ] || fail "label a at zoom 10"
[ "$(colours_in 25 10 33 105)" = "$GREY" ] || fail "label b at zoom 10"
stop_view

# Zoom 15, the smallest with text: the name above A is there.
start_view -load "$chart" -scale 15
hover 600 450
shot
[ "$(colours_in 24 10 28 70 | grep -vc "^$GREY$")" -gt 0 ] || fail "no name above A at zoom 15"
stop_view
# Two transitions close together: the pointer over both draws both red,
# and both go back to black once it leaves, not only the last one hit.
cp "$src/charts/crowd.cvl" "$GUI_TEST_DIR/crowd.cvl"
start_view -load "$GUI_TEST_DIR/crowd.cvl"
hover 160 122
shot
[ "$(count_colour 1 6 130 118 "$RED")" -ge 2 ] || fail "not both transitions red under the pointer"
hover 600 450
shot
[ "$(count_colour 950 500 10 60 "$RED")" -eq 0 ] || fail "$(count_colour 950 500 10 60 "$RED") pixels still red after the pointer left"
stop_view

# A state 3*10^7 units away: its transitions run straight toward it along
# the diagonal (not wrapped round by the window system's 16-bit
# coordinates), and nothing of it is drawn elsewhere; the drawing does not
# overflow (this test also runs under the sanitizers).
cp "$src/charts/huge.cvl" "$GUI_TEST_DIR/huge.cvl"
start_view -load "$GUI_TEST_DIR/huge.cvl"
hover 600 450
shot
for k in 150 250 380; do
  expect_shot_pixel $((80 + k)) $((130 + k)) "$BLACK" "the line toward the far state"
done
[ "$(count_colour 950 500 10 60 "$WHITE")" -le 900 ] || fail "white drawn beyond the disc of A"
stop_view
echo "draw: ok"
