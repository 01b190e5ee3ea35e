#!/usr/bin/env bash
# Ins mode, driven with the mouse on a Quillet chart: two states by clicks,
# a transition by a drag, a self loop, an initial and an exit transition, a
# bend point; the saved chart is compared byte for byte. Before that, a
# press on a chart without module name shows the guard's box and creates
# nothing.
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/editor_gui.sh"
prog=$1 src=$2
saved="$GUI_TEST_DIR/ins.cvl"

start_view -kind 2 -out "$saved"
tap_box 54 104
dismiss_box
hover 300 300
tap 630 35
wait_for grep -qx "chart: 0 states, 0 transitions" "$out" || fail "a state without module name"
stop_view

start_view -kind 2 -module Q -out "$saved"
tap 54 104                 # state0 at (1, 1)
tap 190 104                # state1 at (6, 1): (190 + 15 - 10) / 30
shot
expect_shot_pixel 190 84 "$RED" "new state1 under the pointer"
expect_shot_pixel 40 84 "$WHITE" "state0"
hover 500 400
shot
expect_shot_pixel 190 84 "$WHITE" "state1 once the pointer left"
drag_to 40 90 185 95       # transition state0 -> state1
tap 195 88                 # self loop on state1
drag_to 40 300 45 95       # initial transition from (1, 8) to state0
drag_to 190 90 400 300     # exit transition from state1 to (13, 8)
drag_to 100 90 115 93      # bend point at (3.5, 1.1) on state0 -> state1
save_chart
[ -n "${KEEP_SHOTS:-}" ] && cp "$saved" "$KEEP_SHOTS/"
cmp "$saved" "$src/expected/ins.cvl" || { diff "$saved" "$src/expected/ins.cvl" >&2; fail "saved chart differs"; }
stop_view
echo "ins: ok"
