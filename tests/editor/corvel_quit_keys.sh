#!/usr/bin/env bash
# The unsaved-work question of File > Quit answered from the keyboard:
# corvel_quit_keys.sh CORVEL FIXTURES BOX_PROBE (run under run_gui_test.sh).
# A loaded chart is changed (Change model) and File > Quit picked with the
# mouse, as a user does: the question comes up under the pointer, and the
# keys go to it (no window manager). Once it could be read, Tab,
# Shift+Tab and the arrows move the focus through Discard, Save and Cancel
# (Save first) and space presses the focused one: Cancel keeps corvel
# running and the chart's file as it was, Discard ends corvel without
# writing it, Save writes it and ends corvel; space alone presses Save.
# Tab, the arrows and space sent the moment the question is mapped
# (box_probe, BOX_PROBE) press nothing.
set -u
corvel=$1
src=$2
BOX_PROBE=$3
tests=$(cd "$(dirname "$0")" && pwd)
. "$tests/../gui/guilib.sh"
. "$tests/corvel_windows.sh"
cd "$GUI_TEST_DIR" || exit 1
mkdir work && cd work || exit 1
last="the start"
root=$(xdotool search --maxdepth 0 --name '' | head -n1)
[ -n "$root" ] || fail "no root window"

at_most() { [ "$(visible_count)" -le "$1" ]; }

# start: corvel on quit.cvl, a copy of the SyncCharts chart lamp.cvl,
# which becomes a basic automaton (File > Change model, with the mouse):
# the chart has changed since it was loaded
start() {
  cp "$src/lamp.cvl" quit.cvl
  "$corvel" quit.cvl >out.txt 2>err.txt &
  pid=$!
  W=$(find_window '^corvel$') || exit 1
  file_open
  xdotool mousemove --window "$W" 60 166            # Change model
  wait_for more_than $((shut + 1)) || fail "the Change model submenu did not open"
  click "$W" 219 166                                # basic automaton
  wait_for at_most "$shut" || fail "the File menu did not close"
  last="the start"
}
# file_open: opens File with the mouse; shut is the count of windows before
file_open() {
  shut=$(visible_count)
  click "$W" 50 35
  wait_for more_than "$shut" || fail "the File menu did not open (after $last)"
}
# quit [ACTION...]: File > Quit, with the mouse; box_probe sends ACTION,
# when given, the moment the question is mapped, and sent is its bound.
# Its question is not waited for. The keyboard focus is first on the root
# window, where X leaves it when the window that had it closes: keys go
# to the window under the pointer, and no focus-in tells FLTK of it.
quit() {
  xdotool windowfocus "$root"
  file_open
  xdotool mousemove --window "$W" 48 207            # Quit
  [ $# -eq 0 ] || probe_start "$@"
  xdotool click 1
  [ $# -eq 0 ] || sent=$(probe_sent) || exit 1
}
# asked [FAILURE]: the question is up; whatever came before it wrote nothing
asked() {
  wait_for box_shown || fail "${1:-no question at Quit of the changed chart (after $last)}"
  cmp -s "$src/lamp.cvl" quit.cvl || fail "the chart was written: $last"
}
# press KEY...: once the question could be read, the keys, and nothing
# else: no focus given, no pointer moved
press() { read_box; xdotool key "$@"; }
# cancelled KEYS: the question closed; corvel running and the file kept
# are checked at the next question
cancelled() {
  wait_for no_box || fail "$* pressed nothing"
  last="$* (Cancel)"
}
# ended KEYS written|kept: the question closed and corvel ended, status 0,
# the chart's file written (as a basic automaton) or kept
ended() {
  local how=$1 rc
  shift
  wait_for proc_ended "$pid" || { box_shown && fail "$* pressed nothing"; fail "corvel still running after $*"; }
  wait "$pid"; rc=$?
  [ $rc -eq 0 ] || fail "corvel ended with status $rc after $*: $(cat err.txt)"
  if [ "$how" = written ]; then
    grep -q '^Name: Lamp : basic_model:' quit.cvl || fail "$* did not save the chart: $(head -n1 quit.cvl)"
  else
    cmp -s "$src/lamp.cvl" quit.cvl || fail "$* wrote the chart: $(head -n1 quit.cvl)"
  fi
}
# at_once ANSWER KEY...: box_probe sends the KEYs (pressed and released)
# the moment the question is mapped; they press nothing, and once it could
# be read ANSWER does: "Escape" cancels (corvel runs on, the file kept:
# checked at the next question), "discard" is Left and space (corvel ends,
# the file kept). Tried again on a new corvel while the probe did not get
# the keys out within the half second.
at_once() {
  local answer=$1 try k actions=()
  shift
  for k in "$@"; do actions+=(key "$k"); done
  for try in 1 2 3 4 5; do
    quit "${actions[@]}"
    if within_reading "$sent"; then
      asked "$* at once, $sent ms after the question was mapped, answered it"
      if [ "$answer" = Escape ]; then
        xdotool key Escape
        cancelled "Escape after $* at once"
      else
        press Left space
        ended kept "Left space after $* at once"
      fi
      return 0
    fi
    echo "($* went out $sent ms after the map: tried again)"
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    start
  done
  fail "$* never went out within the half second, in 5 tries"
}

t0=$(now_ms)
# Cancel twice, keys at once, then Discard
start
for keys in "Tab space" "Right space"; do
  quit; asked; press $keys; cancelled "$keys"
done
at_once Escape space                                # would be Save
at_once Escape Tab Tab space                        # would be Discard
at_once Escape Left space                           # would be Discard
quit; asked; press shift+Tab space; ended kept "shift+Tab space"
# Save: by space alone (the default), and round the three buttons
for keys in "space" "Tab Tab Tab space"; do
  start; quit; asked; press $keys; ended written "$keys"
done
# Cancel at once (Tab and Right): the question stays, Discard answers it
start
at_once discard Tab space Right space
echo "corvel quit keys: all checks passed in $(( $(now_ms) - t0 )) ms"
