#!/usr/bin/env bash
# The two-bit counter stepped with GO, INIT and QUIT; the lights are read
# from the screen after every step (1 blue, 0 yellow, unknown red).
#   e2e_counter.sh KELVANE EXAMPLES_DIR
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/e2e_lib.sh"
KELVANE=$1
cp "$2/counter.blif" "$GUI_TEST_DIR/"
start_kelvane "$GUI_TEST_DIR/counter.blif"
open_simulator
# Registers q0 q1, Locals t, Outputs carry; largest group 2: 85 + 2 * 16.
[ "$H" = 117 ] || fail "window height $H"

STEP=initial; lights "REG:0=YELLOW REG:1=YELLOW LOC:0=RED OUT:0=RED"
STEP="GO en=0"; press GO
lights "REG:0=YELLOW REG:1=YELLOW LOC:0=YELLOW OUT:0=YELLOW"
STEP="GO en=1"; tick signal 1; press GO
lights "REG:0=BLUE REG:1=YELLOW LOC:0=YELLOW OUT:0=YELLOW"
# en sticky from here on: counts 1 -> 2 -> 3 -> 0 with carry on the wrap
STEP="GO en=1 sticky"; tick signal 1; tick sticky 1; press GO
lights "REG:0=YELLOW REG:1=BLUE LOC:0=BLUE OUT:0=YELLOW"
STEP="GO 2->3"; press GO
lights "REG:0=BLUE REG:1=BLUE LOC:0=YELLOW OUT:0=YELLOW"
STEP="GO 3->0"; press GO
lights "REG:0=YELLOW REG:1=YELLOW LOC:0=BLUE OUT:0=BLUE"
STEP="GO 0->1"; press GO
lights "REG:0=BLUE REG:1=YELLOW LOC:0=YELLOW OUT:0=YELLOW"
# INIT: initial latch values, everything else unknown, "Signal" unticked
STEP=INIT; press INIT
lights "REG:0=YELLOW REG:1=YELLOW LOC:0=RED OUT:0=RED"
STEP="GO after INIT (en unticked)"; press GO
lights "REG:0=YELLOW REG:1=YELLOW LOC:0=YELLOW OUT:0=YELLOW"
STEP=QUIT; press QUIT
expect_status "$pid" 0
no_window '^blif simulator$' || fail "window still shown"
expect_err "parsing terminated ..."
grep -q -- "-->" "$GUI_TEST_DIR/counter.log" || fail "no rule trace in counter.log"
echo "counter: ok"
