#!/usr/bin/env bash
# Message boxes and questions show their texts as written: "@" anywhere in
# a name (FLTK would take it for a symbol and hide the rest), "%" too; a
# path longer than the screen is wider is wrapped, whole, into a box that
# stays on the screen with its buttons; keys typed before a question came
# up do not answer it, keys typed once it is up do.
set -u
. "$(dirname "$0")/../gui/guilib.sh"
prog=$1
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
expect_out() { wait_for 5 grep -qxF "$1" "$out" || fail "no line '$1' in: $(cat "$out")"; }
has_boxes() { [ "$(grep -c '^box ' "$out")" -ge "$1" ]; }
# nth N PREFIX: the N-th box's first line that starts with PREFIX
nth() { awk -v n="$1" -v p="$2" '/^box / { b++ } b == n && index($0, p) == 1 { print; exit }' "$out"; }
box_window() { xdotool search --onlyvisible --class '^FLTK$' 2>/dev/null | grep -vx "$M" | tail -n1; }
last_box=
new_box() { local b; b=$(box_window); [ -n "$b" ] && [ "$b" != "$last_box" ]; }
# show_of N: waits for the N-th box to be on the screen
show_of() {
  wait_for 5 has_boxes "$1" || fail "box $1 missing: $(cat "$out")"
  wait_for 5 new_box || fail "box $1 not shown"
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
n=0
for t in 'relay@2.cvl' '@start' 'end@' '@' '@@' '/tmp/me@home/relay@2.cvl|replace it?' \
         '50% @ 100%d @ %s' 'café@ü.cvl'; do
  n=$((n + 1))
  answer $n Return
  wait_for 5 [ "$(grep -cx 'message done' "$out")" -ge $n ] || fail "message $n not closed"
  text_is $n "$t"
done
answer 9 Return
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
click "$last_box" $((cx + cw / 2)) $((cy + ch / 2))
expect_out "replace=0"
show_of 13
on_screen 13
press Return                            # Replace, the Return button
expect_out "replace=1"
show_of 14
on_screen 14
whole 14 "ERROR: cannot write the file ${long}the file is read-only"
press Return
wait_for 5 [ "$(grep -cx 'message done' "$out")" -ge 9 ] || fail "error box not closed"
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
  wait_for 5 [ "$(grep -cx busy "$out")" -ge "$n" ] || fail "not busy: $(cat "$out")"
  xdotool mousemove --window "$M" 200 150
  xdotool windowfocus "$M" 2>/dev/null
  xdotool key --delay 5 "$@"
  touch "$go"
}
ahead 1 Return Return
answer 16 Escape                        # Return typed ahead did not answer Yes
expect_out "ahead=0"
ahead 2 Escape
# Escape typed ahead did not answer No; a Return at once does not answer
# Yes either (only conclusive when it came well within the half second)
show_of 17
t0=$(now_ms)
xdotool mousemove --window "$last_box" 5 5 key Return
t1=$(now_ms)
sleep 0.2
if [ $((t1 - t0)) -lt 250 ]; then
  ! grep -q '^ahead=1' "$out" || fail "a Return $((t1 - t0)) ms after the question came up answered it"
fi
press Return
expect_out "ahead=1"
wait_exit "$pid" 10 || fail "exit status $?"
echo "box texts: ok"
