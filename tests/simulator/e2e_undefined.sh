#!/usr/bin/env bash
# A circuit with an undefined local u, an output z without equation and a
# constant output: the warnings, the "Messages" window (closed with Escape,
# as its Quit button does), then steps: one that does not depend on u is
# taken, one that does is dropped and leaves every light as it was.
# Escape in the simulator window ends it like QUIT.
#   e2e_undefined.sh KELVANE_PROBED EXAMPLES_DIR
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/e2e_lib.sh"
KELVANE=$1
cp "$2/undefined.blif" "$GUI_TEST_DIR/"
start_kelvane "$GUI_TEST_DIR/undefined.blif"
mw=$(find_window '^Messages$') || exit 1  # fail() ran in the subshell
wait_for grep -q '^window \[Messages\]' "$out" || fail "no Messages window: $(cat "$out")"
sed -n '/^window \[Messages\]/,/^window\|^gone/p' "$out" | grep '^line' >"$GUI_TEST_DIR/lines"
printf '%s\n' 'line [   WARNING: ]' 'line []' 'line [ The following list of variables]' \
  'line [ are not fixed with a boolean value:]' 'line []' 'line [   - z]' 'line [   - u]' \
  | diff - "$GUI_TEST_DIR/lines" || fail "Messages lines differ"
expect_err "WARNING: Output one is always true ..."
expect_err "WARNING: Output z hasn't equation ..."
no_window '^blif simulator$' || fail "simulator shown before Messages closed"
xdotool mousemove --sync --window "$mw" 200 300
xdotool windowfocus "$mw" 2>/dev/null
xdotool key Escape

open_simulator
# Registers r, Outputs one y z, Locals u
STEP=initial; lights "REG:0=YELLOW OUT:0=RED OUT:1=RED OUT:2=RED LOC:0=RED"
STEP="GO a=0"; press GO
lights "REG:0=BLUE OUT:0=BLUE OUT:1=YELLOW OUT:2=RED LOC:0=RED"
STEP="GO a=1 (y reads u: dropped)"; tick signal 1; press GO
sleep 0.5
lights "REG:0=BLUE OUT:0=BLUE OUT:1=YELLOW OUT:2=RED LOC:0=RED"
STEP="GO a=0 (the tick was not sticky)"; press GO
lights "REG:0=YELLOW OUT:0=BLUE OUT:1=YELLOW OUT:2=RED LOC:0=RED"
xdotool mousemove --sync --window "$wid" 700 20
xdotool windowfocus "$wid" 2>/dev/null
xdotool key Escape
expect_status "$pid" 0
echo "undefined: ok"
