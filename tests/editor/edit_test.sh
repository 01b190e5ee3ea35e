#!/usr/bin/env bash
# Edit mode driven with the mouse and the keyboard on a SyncCharts chart:
# the state editor and the transition editor each change fields and are
# confirmed with Ok; a Cancel and a closed editor change nothing; a text
# holding a double quote is refused at Ok with a message, the editor
# staying open. The saved
# chart is compared byte for byte.
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/editor_gui.sh"
prog=$1 src=$2
cp "$src/charts/edit.cvl" "$GUI_TEST_DIR/edit.cvl"
saved="$GUI_TEST_DIR/edit_saved.cvl"

dialog_shown() {
  did=$(xdotool search --onlyvisible --class '^FLTK$' 2>/dev/null | grep -vx "$wid" | tail -n1)
  [ -n "$did" ]
}
# open_editor X Y: presses on the element there; sets $did to the dialog.
open_editor() {
  tap_box "$1" "$2"
  did=""
  wait_for dialog_shown || fail "no editor opened at $1,$2"
  sleep 0.3
}
# in_dialog X Y: clicks at dialog coordinates.
in_dialog() { xdotool mousemove --window "$did" "$1" "$2"; sleep 0.15; xdotool click 1; sleep 0.15; }
# retype X Y TEXT: replaces the text of the input at X, Y.
retype() { in_dialog "$1" "$2"; xdotool key ctrl+a BackSpace; xdotool type --delay 20 "$3"; sleep 0.1; }
closed() { ! xdotool search --onlyvisible --class '^FLTK$' 2>/dev/null | grep -qx "$did"; }
wait_closed() { wait_for closed || fail "editor still open"; }

start_view -load "$GUI_TEST_DIR/edit.cvl" -out "$saved"
mode Edit

# State A: final, renamed, runs counter, its action replaced.
open_editor 70 120
retype 205 85 " first state "
retype 205 125 "counter"
retype 150 220 "  emit  x "
in_dialog 185 35              # F
in_dialog 95 530              # Ok
wait_closed

# The transition: trigger, kind Normal Term. from the menu, an action on
# the first line of the second column.
open_editor 170 120
retype 260 85 "go and not stop"
in_dialog 240 35              # the kind menu
sleep 0.3
xdotool key Down Down Down Down Return
sleep 0.3
retype 330 160 "emit y"
in_dialog 195 330             # Ok
wait_closed

# newest_other: the newest FLTK window that is neither the view nor the editor
newest_other() { xdotool search --onlyvisible --class '^FLTK$' 2>/dev/null | grep -vx "$wid" | grep -vx "$did" | tail -n1; }
has_box() { [ -n "$(newest_other)" ]; }
no_other() { [ -z "$(newest_other)" ]; }
# refused_ok: Ok shows why the text cannot be stored and leaves the editor
# open with the text for correction
refused_ok() {
  in_dialog "$1" "$2"
  wait_for has_box || fail "no message for a double quote"
  dismiss_box
  wait_for no_other || fail "message still open"
  closed && fail "the editor closed on a text it cannot store"
  return 0
}

# State B: a name, then an action, holding a double quote; then Cancel.
open_editor 250 120
retype 205 85 'say "hi"'
refused_ok 95 530
retype 205 85 "never"
retype 150 220 'emit "z"'
refused_ok 95 530
in_dialog 190 530             # Cancel
wait_closed

# The transition: a trigger holding a double quote; then Cancel.
open_editor 170 120
retype 260 85 'a "b"'
refused_ok 195 330
in_dialog 270 330             # Cancel
wait_closed

# The transition again: typed into, then the window is closed.
open_editor 170 120
retype 260 85 "never"
xdotool key Escape
wait_closed

hover 600 450
save_chart
[ -n "${KEEP_SHOTS:-}" ] && cp "$saved" "$KEEP_SHOTS/"
cmp "$saved" "$src/expected/edit.cvl" || { diff "$saved" "$src/expected/edit.cvl" >&2; fail "saved chart differs"; }
stop_view
echo "edit: ok"
