#!/usr/bin/env bash
# A shift register whose latch outputs are also primary outputs, the first
# latch fed straight from the input: "Outputs" shows the values of each
# step's cycle (a register's value before the step), "Registers" the state
# after it, step after step.
#   e2e_registered.sh KELVANE EXAMPLES_DIR
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/e2e_lib.sh"
KELVANE=$1
cp "$2/registered.blif" "$GUI_TEST_DIR/"
start_kelvane "$GUI_TEST_DIR/registered.blif"
open_simulator
# Registers s1 s2 s3 (latch order); Outputs any s1 s2 s3 (sorted); no local.
[ "$H" = 149 ] || fail "window height $H"
STEP=initial
lights "REG:0=YELLOW REG:1=YELLOW REG:2=BLUE OUT:0=RED OUT:1=YELLOW OUT:2=YELLOW OUT:3=BLUE"
# "Outputs" shows each step's cycle: a registered output its register
# before the step, "Registers" the state after it.
STEP="GO d=1"; tick signal 1; press GO
lights "REG:0=BLUE REG:1=YELLOW REG:2=YELLOW OUT:0=BLUE OUT:1=YELLOW OUT:2=YELLOW OUT:3=BLUE"
STEP="GO d=0"; press GO
lights "REG:0=YELLOW REG:1=BLUE REG:2=YELLOW OUT:0=BLUE OUT:1=BLUE OUT:2=YELLOW OUT:3=YELLOW"
STEP="GO d=0 (2)"; press GO
lights "REG:0=YELLOW REG:1=YELLOW REG:2=BLUE OUT:0=BLUE OUT:1=YELLOW OUT:2=BLUE OUT:3=YELLOW"
STEP="GO d=0 (3)"; press GO
lights "REG:0=YELLOW REG:1=YELLOW REG:2=YELLOW OUT:0=BLUE OUT:1=YELLOW OUT:2=YELLOW OUT:3=BLUE"
STEP="GO d=0 (4)"; press GO
lights "REG:0=YELLOW REG:1=YELLOW REG:2=YELLOW OUT:0=YELLOW OUT:1=YELLOW OUT:2=YELLOW OUT:3=YELLOW"
# no warning for outputs that their latch defines
grep -q "WARNING" "$err" && fail "unexpected warning: $(cat "$err")"
# INIT then QUIT ends the program
STEP=INIT; press INIT
lights "REG:0=YELLOW REG:1=YELLOW REG:2=BLUE OUT:0=RED OUT:3=BLUE"
press QUIT
expect_status "$pid" 0
echo "registered: ok"
