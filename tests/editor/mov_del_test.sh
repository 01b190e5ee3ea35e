#!/usr/bin/env bash
# Mov and Del modes driven with the mouse on a SyncCharts chart: states
# land on whole units and take their self loops and initial transitions
# along, a label and a bend point follow the pointer; a press on a label
# deletes nothing, a state goes with its transitions. The saved chart is
# compared byte for byte. Moves past the sheet's top and left edges stop
# at them.
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/editor_gui.sh"
prog=$1 src=$2
cp "$src/charts/movdel.cvl" "$GUI_TEST_DIR/movdel.cvl"
saved="$GUI_TEST_DIR/movdel_saved.cvl"

start_view -load "$GUI_TEST_DIR/movdel.cvl" -out "$saved"
mode Mov
drag_to 160 270 349 276    # C from (5, 7) to (11, 7)
drag_to 70 120 112 168     # A from (2, 2) to (3, 4), with loop and initial
hover 100 180
shot
expect_shot_pixel 100 180 "$RED" "A at its new place, under the pointer"
hover 600 450
shot
expect_shot_pixel 100 180 "$WHITE" "A at its new place"
expect_shot_pixel 70 125 "$GREY" "A's old place"
drag_to 180 105 300 400    # label a, picked beyond its text
drag_to 250 200 280 250    # bend point of b to (9, 6.33333)
drag_to 55 135 40 100      # bend point of i to (1, 1.33333)
mode Del
tap 290 210                # label b: nothing
tap 370 120                # D, with d
tap 160 75                 # p, at its bend point
save_chart
grep -qx "chart: 3 states, 5 transitions" "$out" || fail "wrong counts: $(grep chart: "$out")"
[ -n "${KEEP_SHOTS:-}" ] && cp "$saved" "$KEEP_SHOTS/"
cmp "$saved" "$src/expected/movdel.cvl" || { diff "$saved" "$src/expected/movdel.cvl" >&2; fail "saved chart differs"; }
stop_view

# Dragged above and left of the sheet, a state stops at its edge (0, 0)
# with its self loop and initial transition, and a label does too: the
# scroll offsets never go below 0, so they stay within reach.
saved2="$GUI_TEST_DIR/movdel_edge.cvl"
start_view -load "$GUI_TEST_DIR/movdel.cvl" -out "$saved2"
mode Mov
drag_to 70 120 3 3         # A, dragged out past the top left corner
drag_to 340 110 340 3      # label d, dragged out above the sheet
hover 18 68
shot
expect_shot_pixel 12 62 "$RED" "A at the corner of the sheet, under the pointer"
hover 600 450
save_chart
grep -qx 'NS: "A" 0 0 : -1 :  ,' "$saved2" || fail "A not at (0, 0): $(grep '"A"' "$saved2")"
# i's bend point and label, the lower bend point and the label of the loop
# s, all moved with A, and the label d stop at the edges
for t in 'From: -1 To: 0 Type: 1 By: 0,0 : 0 0 "i"' 'By: 0.70712,0.70709 0.70712,0 : 1.2 0 "s"' \
         'By: : 10.5 0 "d"'; do
  grep -qF "$t" "$saved2" || fail "no '$t' in: $(sed -n '/^Transition:/,$p' "$saved2")"
done
stop_view
echo "mov_del: ok"
