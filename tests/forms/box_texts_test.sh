#!/usr/bin/env bash
# Message boxes and questions show their texts as written: "@" anywhere in
# a name (FLTK would take it for a symbol and hide the rest), "%" too; a
# path longer than the screen is wider is wrapped, whole, into a box that
# stays on the screen with its buttons; keys typed before a question came
# up do not answer it, keys typed once it is up do; nor do a key, a click,
# or Tab and space in an input box, sent the moment a box is mapped, nor a
# Return held down from before.
# box_texts_test.sh GUI_BOX_TEXTS BOX_PROBE
set -u
. "$(dirname "$0")/../gui/guilib.sh"
prog=$1
BOX_PROBE=$2
out="$GUI_TEST_DIR/out.txt"
go="$GUI_TEST_DIR/go"
# a file of 330 characters of path, in folders of 60
long=$GUI_TEST_DIR
while [ ${#long} -lt 260 ]; do long=$long/$(printf 'folder%054d' ${#long}); done
mkdir -p "$long"
long=$long/$(printf 'n%0*d' $((324 - ${#long})) 0).cvl
: >"$long"
[ ${#long} -eq 330 ] || fail "long path has ${#long} characters"

"$prog" "$long" "$go" >"$out" 2>&1 &
pid=$!
M=$(find_window '^box texts$') || exit 1
expect_out() { wait_for grep -qxF "$1" "$out" || fail "no line '$1' in: $(cat "$out")"; }
has_boxes() { [ "$(grep -c '^box ' "$out")" -ge "$1" ]; }
# has_lines N GREP-ARGS...: at least N lines of the output match
has_lines() { local n=$1; shift; [ "$(grep -c "$@" "$out")" -ge "$n" ]; }
# nth N PREFIX: the N-th box's first line that starts with PREFIX
nth() { awk -v n="$1" -v p="$2" '/^box / { b++ } b == n && index($0, p) == 1 { print; exit }' "$out"; }
box_window() { xdotool search --onlyvisible --class '^FLTK$' 2>/dev/null | grep -vx "$M" | tail -n1; }
last_box=
new_box() { local b; b=$(box_window); [ -n "$b" ] && [ "$b" != "$last_box" ]; }
# show_of N: waits for the N-th box to be on the screen
show_of() {
  wait_for has_boxes "$1" || fail "box $1 missing: $(cat "$out")"
  wait_for new_box || fail "box $1 not shown"
  last_box=$(box_window)
}
# press KEYS...: presses KEYS in the box on the screen once it could have
# been read (Escape at once)
press() {
  xdotool mousemove --window "$last_box" 5 5
  xdotool windowfocus "$last_box" 2>/dev/null
  [ "$*" = Escape ] || read_box
  xdotool key "$@"
}
answer() { show_of "$1"; shift; press "$@"; }
# text_is N TEXT: the N-th box reads TEXT (lines joined by "|")
text_is() { [ "$(nth "$1" 'text [')" = "text [$2]" ] || fail "box $1: $(nth "$1" 'text [') instead of [$2]"; }
# on_screen N: the N-th box, as X has it, lies within the 1280x1024 screen
on_screen() {
  local g x y w h
  g=$(xdotool getwindowgeometry "$last_box") || fail "no geometry of box $1"
  read -r x y w h < <(echo "$g" | awk '/Position/ { split($2, p, ","); x = p[1]; y = p[2] }
                                       /Geometry/ { split($2, s, "x"); print x, y, s[1], s[2] }')
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ] \
    || fail "box $1 at ${x},${y} size ${w}x${h} leaves the 1280x1024 screen"
  # its buttons inside it
  local bx by bw bh
  while read -r _ _ bx by bw bh; do
    [ $((bx + bw)) -le "$w" ] && [ $((by + bh)) -le "$h" ] || fail "box $1: a button at $bx,$by outside ${w}x${h}"
  done < <(awk -v n="$1" '/^box / { b++ } b == n && /^button / { print }' "$out")
}
# whole N TEXT: the N-th box holds TEXT once its line breaks are taken out
whole() {
  local t; t=$(nth "$1" 'text [')
  t=${t#text [}; t=${t%]}
  [ "${t//|/}" = "$2" ] || fail "box $1 does not hold the whole text: [$t]"
}

# ---- "@" and "%" as written ----------------------------------------------------
# A message box is closed by Return once it could be read; the others by
# Escape, at once: only their texts are checked.
n=0
for t in 'relay@2.cvl' '@start' 'end@' '@' '@@' '/tmp/me@home/relay@2.cvl|replace it?' \
         '50% @ 100%d @ %s' 'café@ü.cvl'; do
  n=$((n + 1))
  if [ $n = 1 ]; then answer $n Return; else answer $n Escape; fi
  wait_for has_lines $n -x 'message done' || fail "message $n not closed"
  text_is $n "$t"
done
answer 9 Escape
expect_out "alert done"
text_is 9 'alert@home'
answer 10 Return                        # Yes
expect_out "question=1"
text_is 10 'me@home?'
answer 11 Return                        # the default, not doubled
expect_out "input=[x@y]"
text_is 11 'name@?'
[ "$(nth 11 'input [')" = "input [x@y]" ] || fail "default offered as $(nth 11 'input [')"

# ---- a path of 330 characters --------------------------------------------------
show_of 12
on_screen 12
whole 12 "${long}replace it?"
read -r _ _ cx cy cw ch < <(nth 12 'button [Cancel]')
[ -n "${ch:-}" ] || fail "no Cancel button: $(cat "$out")"
read_box
click "$last_box" $((cx + cw / 2)) $((cy + ch / 2))
expect_out "replace=0"
show_of 13
on_screen 13
press Return                            # Replace, the Return button
expect_out "replace=1"
show_of 14
on_screen 14
whole 14 "ERROR: cannot write the file ${long}the file is read-only"
press Escape
wait_for has_lines 9 -x 'message done' || fail "error box not closed"
show_of 15
on_screen 15
whole 15 "$long"
press Escape
expect_out "input=[]"

# ---- keys typed before a question is up ----------------------------------------------
# ahead N KEYS...: while the program is busy for the N-th time, the keys
# are typed into its window
ahead() {
  local n=$1; shift
  wait_for has_lines "$n" -x busy || fail "not busy: $(cat "$out")"
  xdotool mousemove --window "$M" 200 150
  xdotool windowfocus "$M" 2>/dev/null
  xdotool key --delay 5 "$@"
  touch "$go"
}
ahead 1 Return Return
answer 16 Escape                        # Return typed ahead did not answer Yes
expect_out "ahead=0"
ahead 2 Escape
show_of 17                              # Escape typed ahead did not answer No
press Return
expect_out "ahead=1"

# ---- keys and clicks the moment a box is up ------------------------------------
# next_busy: waits until the program waits for "$go" once more
busy_seen=2
next_busy() {
  busy_seen=$((busy_seen + 1))
  wait_for has_lines $busy_seen -x busy || fail "not busy: $(tail -n3 "$out")"
}
say_go() { echo "$1" >"$go.new"; mv "$go.new" "$go"; }
# at_once LINE ANSWER ACTION...: box_probe sends ACTION the moment the next
# box is mapped, then Escape cancels it: the program prints "LINE=ANSWER",
# as a cancel does, not what ACTION would have answered. Asked again while
# the probe did not get its events out within the box's first half second.
at_once() {
  local line=$1 answer=$2 n sent got
  shift 2
  for _ in 1 2 3 4 5; do
    next_busy
    n=$(grep -c "^$line=" "$out")
    probe_start "$@"
    say_go again
    sent=$(probe_sent) || exit 1
    wait_for new_box || fail "no box for $line"
    last_box=$(box_window)
    press Escape
    wait_for has_lines $((n + 1)) "^$line=" || fail "no $line after Escape"
    got=$(grep "^$line=" "$out" | tail -n1)
    if within_reading "$sent"; then
      [ "$got" = "$line=$answer" ] || fail "$* sent within $sent ms of the map answered the box: $got"
      next_busy
      say_go next
      return 0
    fi
    echo "($* sent $sent ms after the map, past the half second: tried again)"
  done
  fail "$* never went out within the half second of a box's map, in 5 tries"
}
at_once "at once" 0 key Return
read -r _ _ yx yy yw yh < <(grep '^button \[Yes\]' "$out" | tail -n1)
[ -n "${yh:-}" ] || fail "no Yes button: $(tail -n5 "$out")"
at_once "click at once" 0 click $((yx + yw / 2)) $((yy + yh / 2))
# Tab to the buttons and space, in an input box: what would press OK
at_once "tab at once" "[]" key Tab key space

# ---- a Return held down from before a question -----------------------------------
# (already read by the program, as a chooser's Return is) does not answer
# it as it repeats, past the half second; pressed anew once read, it does,
# also when its release went to no window of the program (the pointer and
# the focus on the bare screen).
for answer in 0 1; do
  next_busy
  xdotool mousemove --window "$M" 200 150
  xdotool windowfocus "$M" 2>/dev/null
  xdotool keydown Return
  say_go go
  wait_for new_box || fail "no held question"
  last_box=$(box_window)
  sleep 1.2                             # repeats from 660 ms after the press
  if [ $answer = 1 ]; then
    xdotool mousemove 1270 1015
    eval "$(xdotool getmouselocation --shell)"
    xdotool windowfocus "$WINDOW"
  fi
  xdotool keyup Return
  if [ $answer = 0 ]; then press Escape; else press Return; fi
  expect_out "held=$answer"
done
wait_exit "$pid" || fail "exit status $?"
echo "box texts: ok"
