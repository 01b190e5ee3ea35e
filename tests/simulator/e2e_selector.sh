#!/usr/bin/env bash
# Without argument kelvane asks for the file: a cancelled selector ends
# with the message and status 1; a file whose name is typed is simulated.
#   e2e_selector.sh KELVANE_PROBED EXAMPLES_DIR
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/e2e_lib.sh"
KELVANE=$1
cp "$2/counter.blif" "$GUI_TEST_DIR/"
cd "$GUI_TEST_DIR"

focus_selector() {
  fw=$(find_window '^load blif file$') || exit 1  # fail() ran in the subshell
  sleep 0.3   # the selector fills its list before it takes keys
  xdotool mousemove --sync --window "$fw" 100 100
  xdotool windowfocus "$fw" 2>/dev/null
}

start_kelvane
focus_selector
xdotool key Escape
wait_for grep -q '^label \[file not selected : abortion ...\]$' "$out" \
  || fail "no box: $(cat "$out" "$err")"
dismiss
expect_status "$pid" 1

start_kelvane
focus_selector
# typed key by key at a person's pace over whatever the field holds
xdotool key ctrl+a
xdotool type --delay 150 counter.blif
xdotool key Return
open_simulator
STEP=initial; lights "REG:0=YELLOW REG:1=YELLOW LOC:0=RED OUT:0=RED"
STEP="GO en=1"; tick signal 1; press GO
lights "REG:0=BLUE REG:1=YELLOW LOC:0=YELLOW OUT:0=YELLOW"
press QUIT
expect_status "$pid" 0
[ -s counter.log ] || fail "no counter.log"
echo "selector: ok"
