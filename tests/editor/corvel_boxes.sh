#!/usr/bin/env bash
# corvel's questions and message boxes, driven with xdotool:
# corvel_boxes.sh CORVEL FIXTURES SLOW_MAP_LIBRARY BOX_PROBE (run under run_gui_test.sh).
# - A figure of 330 characters of path: its replace question stays on the
#   screen, and its Cancel, clicked where it is drawn, writes nothing.
# - "@" in a folder and a file name: the replace question and the error box
#   of a read-only file show every line, as they do for the same names
#   without "@" (same height, last line drawn at the same place).
# - Return typed twice in the Save chooser, the second 0 to 250 ms after
#   the question is mapped, and 5 ms after the first on a machine slow to
#   show the question (slow_map.so holds its window back), or held down: the second Return does not answer the
#   question, Escape cancels it at once, and a Return once it could be read
#   replaces the file. A name typed into an input box at once is kept, its
#   Return held; Tab and space at once do not press its OK. The second click
#   of a double click on the chooser's OK or on File > Quit does nothing
#   where it lands.
# Keys and clicks "at once" are sent by box_probe (BOX_PROBE) the moment
# the box is mapped.
set -u
corvel=$1
src=$2
slow_map=$3
BOX_PROBE=$4
. "$(dirname "$0")/../gui/guilib.sh"
cd "$GUI_TEST_DIR" || exit 1
mkdir work && cd work || exit 1
here=$PWD

# a folder whose Lamp.fig has 330 characters of path
long=$here
while [ ${#long} -lt 260 ]; do long=$long/$(printf 'folder%054d' ${#long}); done
long=$long/$(printf 'f%0*d' $((320 - ${#long} - 1)) 0)
mkdir -p "$long"
[ ${#long} -eq 321 ] || fail "long folder has ${#long} characters"
cp "$src/lamp.cvl" "$long/lamp.cvl"
printf '#FIG 3.2 drawn by hand\n' >"$long/Lamp.fig"
cp "$long/Lamp.fig" ../Lamp.fig.first

flag=$GUI_TEST_DIR/slow
# (a sanitizer build wants its own library first; this one only waits)
LD_PRELOAD=$slow_map SLOW_MAP_FLAG=$flag SLOW_MAP_MS=800 \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  "$corvel" "$long/lamp.cvl" >out.txt 2>err.txt &
pid=$!
W=$(find_window '^corvel$') || exit 1

. "$(dirname "$0")/corvel_windows.sh"
save_menu() { file_menu Down Down Down Down Return; }
# in_chooser TITLE: the pointer and the focus in the chooser titled TITLE
in_chooser() {
  local c; c=$(find_window "^$1\$") || exit 1
  xdotool mousemove --window "$c" 300 340; xdotool windowfocus "$c" 2>/dev/null
  sleep 0.2
}
chooser_gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# box_after ID: a box is shown and it is not ID (one being closed)
box_after() { local b; b=$(newest_box); [ -n "$b" ] && [ "$b" != "$1" ]; }
# geometry -> "X Y W H" of the newest box
geometry() {
  xdotool getwindowgeometry "$(newest_box)" | awk '/Position/ { split($2, p, ","); x = p[1]; y = p[2] }
                                                   /Geometry/ { split($2, s, "x"); print x, y, s[1], s[2] }'
}
# last_ink -> "H Y": the newest box's height and the lowest row of its text
# (dark pixels right of the icon, above the buttons), once two screenshots
# in a row agree (the box drawn)
ink_of() {
  local w h box
  read -r _ _ w h < <(geometry)
  import -window "$1" box.png 2>/dev/null || return 1
  box=$(convert box.png -crop $((w - 80))x$((h - 45))+70+0 +repage -colorspace gray \
          -threshold 50% -negate -format '%@' info:)
  [[ $box =~ ^[0-9]+x([0-9]+)\+[0-9]+\+([0-9]+)$ ]] || return 1
  echo "$h $((BASH_REMATCH[2] + BASH_REMATCH[1] - 1))"
}
# ink_settled: two screenshots in a row show the same ink (in $ink)
ink_box= ink= ink_before=none
ink_settled() {
  ink=$(ink_of "$ink_box") && [ "$ink" = "$ink_before" ] && return 0
  ink_before=${ink:-none}
  return 1
}
last_ink() {
  ink_box=$(newest_box) ink_before=none
  wait_for ink_settled || fail "no text drawn in the box"
  echo "$ink"
}

# ---- a path of 330 characters ----------------------------------------------------------
wait_for test -s "$long/lamp.cvl.log" || fail "lamp.cvl not loaded: $(cat err.txt)"
file_menu Down Down Down Down Down Right Return   # export xfig, proposes Lamp.fig there
in_chooser 'save xfig file'
xdotool key Return
wait_for chooser_gone 'save xfig file' || fail "chooser still open"
wait_for box_shown || fail "no question before $long/Lamp.fig is replaced"
read -r x y w h < <(geometry)
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ] \
  || fail "the question at $x,$y, ${w}x$h, leaves the 1280x1024 screen"
read_box
click "$(newest_box)" $((w - 40)) $((h - 22))     # Cancel, the rightmost button
wait_for no_box || fail "Cancel, clicked where it is drawn, did not close the question"
cmp -s ../Lamp.fig.first "$long/Lamp.fig" || fail "Cancel changed Lamp.fig"

# ---- "@" in names ------------------------------------------------------------------------
file_menu Down Right Return                        # New, basic automaton
file_menu Down Down Return                         # Name
wait_for box_shown || fail "no input box"
b=$(newest_box)
xdotool mousemove --window "$b" 200 70; xdotool windowfocus "$b" 2>/dev/null
xdotool key ctrl+a; xdotool type Zed; read_box; xdotool key Return
wait_for no_box || fail "input box still open"
# ask_and_fail NAME: Save to NAME, read-only there; appends the question's
# and the error box's "H Y" to NAME.ink
ask_and_fail() {
  mkdir -p "$(dirname "$1")"
  cp "$src/lamp.cvl" "$1"; chmod 444 "$1"
  save_menu
  in_chooser 'save cvl file'
  xdotool key ctrl+a; xdotool type --delay 20 "$1"; xdotool key Return
  wait_for chooser_gone 'save cvl file' || fail "chooser still open"
  wait_for box_shown || fail "no question before $1 is replaced"
  local question; question=$(newest_box)
  last_ink >>"$1.ink"
  dismiss_box Return                               # Replace: refused, read-only
  wait_for box_after "$question" || fail "no error box for $1"
  last_ink >>"$1.ink"
  dismiss_box Return
  wait_for no_box || fail "error box still open"
  cmp -s "$src/lamp.cvl" "$1" || fail "a read-only $1 was written"
}
ask_and_fail me_home/relay_2.cvl
ask_and_fail me@home/relay@2.cvl
[ "$(wc -l <me_home/relay_2.cvl.ink)" -eq 2 ] || fail "boxes without @: $(cat me_home/relay_2.cvl.ink)"
cmp -s me_home/relay_2.cvl.ink me@home/relay@2.cvl.ink \
  || fail "boxes with @ (height, last text row): $(echo $(cat me@home/relay@2.cvl.ink)) instead of $(echo $(cat me_home/relay_2.cvl.ink))"

# ---- a second Return or click, before the question could be read -------------------------
cp "$src/lamp.cvl" ahead.cvl
cp ahead.cvl ../ahead.first
# second_at_once FIRST ACTION...: Save to a new file through the chooser,
# answered by FIRST (Return, or a click on OK at x=320 on the screen, so
# that the question comes up pushed right, Replace under the pointer);
# box_probe sends ACTION the moment the replace question is mapped, and
# Escape, after it, cancels: the file is as it was. Tried again on a new
# file (a replaced one is the chart's own, asked about no more) while the
# probe did not get ACTION out within the half second.
files=0
second_at_once() {
  local first=$1 try f c sent
  shift
  for try in 1 2 3 4 5; do
    files=$((files + 1))
    f=second_$files.cvl
    cp ../ahead.first "$f"
    save_menu
    in_chooser 'save cvl file'
    xdotool type --delay 20 "$f"
    if [ "$first" = OK ]; then
      c=$(find_window '^save cvl file$') || exit 1
      xdotool windowmove "$c" 4 100
      xdotool mousemove --window "$c" 316 357     # the left of OK
    fi
    sleep 0.3
    probe_start "$@"
    if [ "$first" = OK ]; then xdotool click 1; else xdotool key Return; fi
    sent=$(probe_sent) || exit 1
    wait_for chooser_gone 'save cvl file' || fail "chooser still open"
    dismiss_box Escape
    wait_for no_box || fail "question still open after Cancel"
    if within_reading "$sent"; then
      cmp -s ../ahead.first "$f" || fail "after $first, $* $sent ms after the question was mapped replaced $f"
      return 0
    fi
    echo "($* went out $sent ms after the map: tried again)"
  done
  fail "after $first, $* never went out within the half second, in 5 tries"
}
# A quick hand's double Return, the question up in a few ms after the first
for pause in 0 100 250; do second_at_once Return wait "$pause" key Return; done
# A double click on OK
second_at_once OK click
# On a machine slow to show the question (held back 800 ms, "slow"), the
# second Return 5 ms after the first comes before it is on the screen.
save_menu
in_chooser 'save cvl file'
xdotool type --delay 100 ahe                       # completed to ahead.cvl
sleep 0.3
touch "$flag"
xdotool key --delay 5 Return Return
wait_for chooser_gone 'save cvl file' || fail "chooser still open"
wait_for box_shown || fail "no question (slow): the second Return answered it"
[ ! -e "$flag" ] || fail "the question did not come up late"
dismiss_box Escape                                 # Cancel, after the second Return
wait_for no_box || fail "question still open after Cancel"
cmp -s ../ahead.first ahead.cvl || fail "a Return typed 5 ms after the first replaced ahead.cvl"
# A Return held down in the chooser does not answer the question as it
# repeats (from 660 ms after the press); pressed anew once read, it does.
save_menu
in_chooser 'save cvl file'
xdotool type --delay 100 ahe
sleep 0.3
xdotool keydown Return
wait_for chooser_gone 'save cvl file' || { xdotool keyup Return; fail "chooser still open"; }
wait_for box_shown || { xdotool keyup Return; fail "no question: the held Return answered it"; }
sleep 1.2
xdotool keyup Return
dismiss_box Escape
wait_for no_box || fail "question still open after Cancel"
cmp -s ../ahead.first ahead.cvl || fail "a Return held down replaced ahead.cvl as it repeated"
# ask_ahead: Save to ahead.cvl, with one Return, until the question is up
ask_ahead() {
  save_menu
  in_chooser 'save cvl file'
  xdotool type --delay 100 ahe
  sleep 0.3; xdotool key Return
  wait_for chooser_gone 'save cvl file' || fail "chooser still open"
  wait_for box_shown || fail "no question before ahead.cvl is replaced"
}
ask_ahead
xdotool key Escape                                 # cancels at once
wait_for no_box || fail "Escape did not cancel the question at once"
cmp -s ../ahead.first ahead.cvl || fail "ahead.cvl changed on Escape"
ask_ahead
dismiss_box Return                                 # Replace, once it could be read
wait_for grep -q '^Name: Zed ' ahead.cvl || fail "Return on the question did not replace ahead.cvl"

# ---- an input box: a name typed at once is its text --------------------------------------
# name_at_once KEY TEXT ACTION...: File > Name; box_probe sends ACTION the
# moment the box is mapped; then, once it could be read, KEY, TEXT and
# Return. The chart is saved to ahead.cvl; its name is printed.
name_at_once() {
  local key=$1 text=$2 try sent
  shift 2
  for try in 1 2 3 4 5; do
    file_menu Down Down
    probe_start "$@"
    xdotool key Return                             # Name
    sent=$(probe_sent) || exit 1
    wait_for box_shown || fail "no input box"
    read_box
    xdotool key "$key"; xdotool type "$text"; xdotool key Return
    wait_for no_box || fail "input box still open"
    within_reading "$sent" && break
    echo "($* went out $sent ms after the map: tried again)" >&2
    [ $try -lt 5 ] || fail "$* never went out within the half second, in 5 tries"
  done
  save_menu                                        # its own file: no question
  in_chooser 'save cvl file'
  xdotool key ctrl+a; xdotool type --delay 20 "$here/ahead.cvl"; xdotool key Return
  sleep 0.5
  wait_for grep -q "^Name: [^ ]*$text " ahead.cvl
  sed -n 's/^Name: \([^ ]*\) .*/\1/p' ahead.cvl
}
# The letters go into the box's text (after the name offered, Zed) and
# the Return is held: the box still takes what follows
name=$(name_at_once End ly key q key u key i key c key k key Return)
[ "$name" = Zedquickly ] || fail "a name typed at once was not kept: $name"
# Tab to the buttons, then space, would press OK: neither answers the box,
# which still takes the name typed once it could be read
name=$(name_at_once ctrl+a Tabbed key Tab key space)
[ "$name" = Tabbed ] || fail "Tab and space at once answered the Name box: $name"

file_menu Up Return                                # Quit (saved: asks nothing)
wait_exit "$pid" || fail "corvel ended with status $?"

# ---- a double click on File > Quit of a changed chart ------------------------------------
# The question comes up with its Cancel under the pointer, but FLTK keeps
# it on the screen: with the main window at x=240 the second click falls on
# Discard, at x=330 on Save. Sent by box_probe the moment the question is
# mapped, it does nothing; Escape then cancels, corvel runs on and the
# chart's file is as it was.
for x in 240 330; do
  for try in 1 2 3 4 5; do
    cp "$src/lamp.cvl" double.cvl
    "$corvel" double.cvl >out.txt 2>err.txt &
    pid=$!
    W=$(find_window '^corvel$') || exit 1
    xdotool windowmove "$W" "$x" 100
    file_menu Down Down Return                     # Name: the chart changed
    wait_for box_shown || fail "no input box"
    b=$(newest_box)
    xdotool mousemove --window "$b" 200 70; xdotool windowfocus "$b" 2>/dev/null
    xdotool key ctrl+a; xdotool type Double; read_box; xdotool key Return
    wait_for no_box || fail "input box still open"
    before=$(visible_count)
    click "$W" 50 35                               # File
    wait_for more_than "$before" || fail "the File menu did not open"
    xdotool mousemove --window "$W" 48 207         # over Quit
    sleep 0.3
    probe_start click
    xdotool click 1
    sent=$(probe_sent) || exit 1
    if within_reading "$sent"; then
      wait_for box_shown || fail "a second click $sent ms after the question was mapped answered it (x=$x)"
      dismiss_box Escape
      wait_for no_box || fail "question still open after Cancel (x=$x)"
      sleep 0.3
      kill -0 "$pid" 2>/dev/null || fail "a second click $sent ms after the question was mapped quit corvel (x=$x)"
      cmp -s "$src/lamp.cvl" double.cvl || fail "a second click $sent ms after the question was mapped saved the chart (x=$x)"
      kill "$pid"; wait "$pid" 2>/dev/null
      break
    fi
    echo "(the second click went out $sent ms after the map: tried again)"
    kill "$pid"; wait "$pid" 2>/dev/null
    [ $try -lt 5 ] || fail "the second click never went out within the half second, in 5 tries"
  done
done
echo "corvel boxes: all checks passed"
