#!/usr/bin/env bash
# Window height and pages: the largest group fits one page when it can
# (20 locals: all 20 lights), each panel opens on its first page (70
# locals: 32 a page), the pages turn with "+" and "-" and show the values
# stored while they were hidden, and a circuit of one name per group still
# shows its one light in every panel.
#   e2e_pages.sh KELVANE
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/e2e_lib.sh"
KELVANE=$1
d=$GUI_TEST_DIR

# locals N FILE: N locals w00.. that copy the input a, one output y = a
locals() {
  {
    echo ".model wide$1"; echo ".inputs a"; echo ".outputs y"
    echo ".names a y"; echo "1 1"
    for i in $(seq -w 0 $(($1 - 1))); do echo ".names a w$i"; echo "1 1"; done
    echo ".end"
  } >"$2"
}

locals 20 "$d/w20.blif"
start_kelvane "$d/w20.blif"
open_simulator
[ "$H" = 405 ] || fail "height $H for 20 locals"
STEP="20 on one page"; lights "LOC:0=RED LOC:19=RED OUT:0=RED"
tick signal 1; press GO
lights "LOC:0=BLUE LOC:10=BLUE LOC:19=BLUE OUT:0=BLUE"
press QUIT
expect_status "$pid" 0

locals 70 "$d/w70.blif"
start_kelvane "$d/w70.blif"
open_simulator
[ "$H" = 600 ] || fail "height $H for 70 locals"
# 32 a page: pages of 32, 32 and 6; the first shows lights 0..31
STEP="first page"; lights "LOC:0=RED LOC:6=RED LOC:31=RED"
tick signal 1; press GO
STEP="after GO"; lights "LOC:0=BLUE LOC:6=BLUE LOC:31=BLUE"
page $LOC plus
STEP="second page"; lights "LOC:0=BLUE LOC:31=BLUE"
page $LOC plus
STEP="last page"; lights "LOC:0=BLUE LOC:5=BLUE LOC:6=GREY LOC:31=GREY"
page $LOC plus
STEP="no fourth page"; lights "LOC:5=BLUE LOC:6=GREY"
page $LOC minus
page $LOC minus
page $LOC minus
STEP="back to the first"; lights "LOC:6=BLUE LOC:31=BLUE"
press QUIT
expect_status "$pid" 0

printf '.model one\n.inputs a\n.outputs y\n.latch n q 1\n.names a n\n1 1\n.names q w\n1 1\n.names w y\n1 1\n.end\n' >"$d/one.blif"
start_kelvane "$d/one.blif"
open_simulator
[ "$H" = 101 ] || fail "height $H for one name a group"
STEP="one a group"; lights "REG:0=BLUE LOC:0=RED OUT:0=RED"
press GO
lights "REG:0=YELLOW LOC:0=BLUE OUT:0=BLUE"
press QUIT
expect_status "$pid" 0
echo "pages: ok"
