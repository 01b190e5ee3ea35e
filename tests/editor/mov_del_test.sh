#!/usr/bin/env bash
# Mov and Del modes driven with the mouse on a SyncCharts chart: states
# land on whole units and take their self loops and initial transitions
# along, a label and a bend point follow the pointer; a press on a label
# deletes nothing, a state goes with its transitions. The saved chart is
# compared byte for byte.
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
echo "mov_del: ok"
