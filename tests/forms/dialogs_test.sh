#!/usr/bin/env bash
# The dialog wrappers answered with the keyboard: texts with "%" shown
# verbatim, question answers, entered and cancelled texts and numbers, and
# the busy window.
set -u
. "$(dirname "$0")/../gui/guilib.sh"
prog=$1
out="$GUI_TEST_DIR/out.txt"
go="$GUI_TEST_DIR/go"
"$prog" "$go" >"$out" 2>&1 &
pid=$!
expect_out() { wait_for grep -qxF "$1" "$out" || fail "no line '$1' in: $(cat "$out")"; }
has_boxes() { [ "$(grep -c '^window \[\]' "$out")" -ge "$1" ]; }
# answer N KEYS...: waits for the N-th box, then presses KEYS in it (Return
# once it could have been read)
answer() {
  local n=$1; shift
  wait_for has_boxes "$n" || fail "box $n missing: $(cat "$out")"
  local mw
  mw=$(search_visible tail --class '^FLTK$')
  [ -n "$mw" ] || fail "no box window"
  xdotool mousemove --window "$mw" 5 5 sleep 0.05
  xdotool windowfocus "$mw" 2>/dev/null
  case " $* " in *" Return "*) read_box ;; esac
  xdotool key "$@"
}
# type_in N TEXT: replaces the text of the N-th box's field at once (typed
# keys are its text) and confirms once it could have been read
type_in() {
  answer "$1" Home shift+End
  xdotool type --delay 10 "$2"
  read_box
  xdotool key Return
}

answer 1 Return
expect_out "message done"
grep -qxF 'label [rate 100%d %s done]' "$out" || fail "message text: $(cat "$out")"
answer 2 Return
expect_out "alert done"
grep -qxF 'label [alert %s]' "$out" || fail "alert text"
answer 3 Return                          # the default button: Yes
expect_out "question=1"
answer 4 Escape                          # No
expect_out "question=0"
answer 5 Return                          # the default text as offered
expect_out "input=[dflt]"
grep -qxF 'input [dflt]' "$out" || fail "default not offered"
type_in 6 "hello 50%"
expect_out "input=[hello 50%]"
answer 7 Escape
expect_out "input=[]"
answer 8 Escape
expect_out "int=42"
type_in 9 "17"
expect_out "int=17"
type_in 10 "x"                           # not a number: the default
expect_out "int=42"
answer 11 Escape
expect_out "double=2"
grep -qxF 'input [2.000000]' "$out" || fail "2 not offered as 2.000000"
type_in 12 "0.25"
expect_out "double=0.25"
grep -qxF 'input [1.500000]' "$out" || fail "1.5 not offered as 1.500000"

expect_out "waiting"
find_window '^travail en cours \.\.\.$' >/dev/null
grep -qxF 'window [travail en cours ...] 600x60' "$out" || fail "busy window: $(cat "$out")"
grep -qxF 'label [please wait]' "$out" || fail "busy text"
touch "$go"
wait_exit "$pid" || fail "exit status $?"
expect_out "wait hidden"
grep -qxF 'gone [travail en cours ...]' "$out" || fail "busy window not hidden"
echo "dialogs: ok"
