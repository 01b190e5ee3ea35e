#!/usr/bin/env bash
# corvel driven with xdotool: corvel_gui.sh CORVEL FIXTURES PART
# CLOSE_WINDOW (run under run_gui_test.sh). PART "kinds": New in every
# model kind, Name and Save, a refused name, an xfig export over a figure
# that is there (asked: Cancel, Replace), a Save over another chart
# completed from a prefix (asked: Cancel writes nothing, Replace) and back
# to the chart's own file (not asked). PART "chart": a chart drawn
# with the mouse, its inputs declared in their dialog, Save (.cvl and .ql
# compared), zoom and scroll moving the discs, a failed Load keeping the
# chart, Load, Check with its report saved from the "Messages" window,
# xfig export, failed writes (a read-only file, a file-size limit) shown
# in a message box, Save and Export
# under names typed key by key. PART
# "unsaved": the question before New, Load, closing the window and Quit
# drop a changed chart, never asked for an unchanged one; its Save writes
# a loaded chart back to its file (also after "corvel FILE.cvl"), and
# opens the chooser for a new one; runs read from
# charts outside the chart's folder. PART "dotted": "corvel traffic.cvl"
# saved under names with a dot (the .ql beside the .cvl written, under its
# name, the chart's own traffic.ql untouched), and a new chart saved as
# "a.b" from the unsaved-work question at Quit. All end with
# Quit (which asks nothing of a saved chart).
set -u
corvel=$1
src=$2
part=$3
close_window=$4
. "$(dirname "$0")/../gui/guilib.sh"
cd "$GUI_TEST_DIR" || exit 1
mkdir work && cd work || exit 1
here=$PWD

start=()
if [ "$part" = dotted ]; then
  cp "$src/../../../examples/traffic.cvl" traffic.cvl
  start=(traffic.cvl)
fi
"$corvel" "${start[@]}" >out.txt 2>err.txt &
pid=$!
W=$(find_window '^corvel$') || exit 1

. "$(dirname "$0")/corvel_windows.sh"
# answer TEXT: types TEXT into the newest box (an input box) and, once the
# box could have been read, validates
answer() {
  wait_for box_shown || fail "no input box"
  local b; b=$(newest_box)
  xdotool mousemove --window "$b" 200 70; xdotool windowfocus "$b" 2>/dev/null
  xdotool key ctrl+a; xdotool type "$1"; read_box; xdotool key Return
  sleep 0.3
}
# chooser TITLE [NAME]: in the file chooser titled TITLE, which opens on
# the current directory, types NAME after that directory, or takes the
# proposed name when none is given (the chooser rewrites a selected name
# as it is typed over)
chooser() {
  local c; c=$(find_window "^$1\$") || exit 1
  xdotool mousemove --window "$c" 300 340; xdotool windowfocus "$c" 2>/dev/null
  [ -z "${2:-}" ] || xdotool type "$2"
  sleep 0.3; xdotool key Return
  wait_for sh -c "! xdotool search --onlyvisible --name '^$1\$' >/dev/null" || fail "chooser $1 still open"
}
# typed_name TITLE NAME: in the file chooser titled TITLE, which proposes a
# name, selected, types NAME over it key by key at a person's speed
typed_name() {
  local c; c=$(find_window "^$1\$") || exit 1
  xdotool mousemove --window "$c" 300 340; xdotool windowfocus "$c" 2>/dev/null
  sleep 0.3
  xdotool type --delay 150 "$2"
  sleep 0.3; xdotool key Return
  wait_for sh -c "! xdotool search --onlyvisible --name '^$1\$' >/dev/null" || fail "chooser $1 still open"
}
# dismiss_boxes: closes the message boxes that are open, if any
dismiss_boxes() { while box_shown; do dismiss_box; sleep 0.3; done; }
# in_dialog X Y: clicks in the open dialog
in_dialog() { click "$(newest_box)" "$1" "$2"; sleep 0.15; }
# hover then press/release on the sheet, as a user would
at() { xdotool mousemove --window "$W" "$1" "$2"; sleep 0.4; }
tap() { at "$1" "$2"; xdotool click 1; sleep 0.3; }
drag() { at "$1" "$2"; xdotool mousedown 1; sleep 0.2; at $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )); at "$3" "$4"; xdotool mouseup 1; sleep 0.3; }
# white_x Y: centre of the leftmost run of white pixels of window row Y
# inside the sheet (the leftmost disc), -1 when there is none
white_x() {
  import -window "$W" shot.png 2>/dev/null
  convert shot.png -crop 950x1+10+"$1" +repage txt:- 2>/dev/null \
    | awk -F'[,:]' '/#FFFFFF/ { x = $1 + 10; if (!n) a = x; else if (x != b + 1) exit; b = x; n++ }
                    END { if (n) print int((a + b) / 2); else print -1 }'
}
# white_y X: centre of the topmost run of white pixels of window column X
# inside the sheet, -1 when there is none
white_y() {
  import -window "$W" shot.png 2>/dev/null
  convert shot.png -crop 1x500+"$1"+60 +repage txt:- 2>/dev/null \
    | awk -F'[,:]' '/#FFFFFF/ { y = $2 + 60; if (!n) a = y; else if (y != b + 1) exit; b = y; n++ }
                    END { if (n) print int((a + b) / 2); else print -1 }'
}
disc_near() { near "$(white_x "$1")" "$2"; }
near() { [ $(( $1 - $2 )) -le 2 ] && [ $(( $2 - $1 )) -le 2 ]; }

if [ "$part" = kinds ]; then
# ---- New in each model kind, named and saved ---------------------------------
keywords=(basic_model par_automata_model quillet_model synccharts_model)
for k in 0 1 2 3; do
  downs=()
  for _ in $(seq 1 $k); do downs+=(Down); done
  file_menu Down Right "${downs[@]}" Return
  file_menu Down Down Return
  answer "K$k"
  wait_for no_box || fail "input box still open"
  file_menu Down Down Down Down Return
  chooser 'save cvl file'
  sleep 0.5; dismiss_boxes
  [ "$(head -n1 "K$k.cvl")" = "Name: K$k : ${keywords[$k]}:;" ] || fail "kind $k saved as: $(head -n1 "K$k.cvl")"
done
[ ! -e K0.ql ] && [ ! -e K0.strl ] && [ ! -e K1.ql ] && [ ! -e K1.strl ] || fail "basic kinds wrote more than their chart"
[ -s K2.ql ] || fail "no K2.ql beside the Quillet chart"
[ -s K3.strl ] || fail "no K3.strl beside the SyncCharts chart"

# A name the chart file would not read back is refused.
file_menu Down Down Return
answer "Input"
wait_for box_shown || fail "no refusal of the name Input"
dismiss_boxes
wait_for no_box || fail "refusal box still open"

# ---- Export xfig over a figure that is there asks first ------------------------
# (its name completed from the prefix typed; the chart's last figure is
# written again unasked, in PART chart)
printf '#FIG 3.2 drawn by hand\n' >drawing.fig
cp drawing.fig drawing.first
file_menu Down Down Down Down Down Right Return
typed_name 'save xfig file' dr          # completed to drawing.fig, Return
wait_for box_shown || fail "no question before drawing.fig is replaced"
dismiss_box Escape                      # Cancel
wait_for no_box || fail "question still open after Cancel"
cmp -s drawing.first drawing.fig || fail "Cancel changed drawing.fig"
[ ! -e K3.fig ] || fail "Cancel wrote K3.fig"
file_menu Down Down Down Down Down Right Return
typed_name 'save xfig file' dr
wait_for box_shown || fail "no question before drawing.fig is replaced (again)"
dismiss_box Return                      # Replace
figure_written() { [ "$(wc -l <drawing.fig)" -gt 5 ] && head -n1 drawing.fig | grep -qx '#FIG 3.2.*'; }
wait_for figure_written || fail "Replace did not write drawing.fig: $(cat drawing.fig)"

# ---- Save over another chart asks first ------------------------------------------------
# "rel" is completed to relay.cvl, the rest selected; Return takes it. The
# question names relay.cvl and relay.strl; Cancel writes nothing at all.
cp "$src/lamp.cvl" relay.cvl
printf 'hand-written\n' >relay.strl
cp relay.cvl ../relay.cvl.first; cp relay.strl ../relay.strl.first
ls >../listing.before
file_menu Down Down Down Down Return
typed_name 'save cvl file' rel
wait_for box_shown || fail "no question before relay.cvl is replaced"
dismiss_box Escape                      # Cancel
wait_for no_box || fail "question still open after Cancel"
cmp -s ../relay.cvl.first relay.cvl || fail "Cancel changed relay.cvl"
cmp -s ../relay.strl.first relay.strl || fail "Cancel changed relay.strl"
ls | diff ../listing.before - >&2 || fail "Cancel wrote a file"
file_menu Down Down Down Down Return
typed_name 'save cvl file' rel
wait_for box_shown || fail "no question before relay.cvl is replaced (again)"
dismiss_box Return                      # Replace
wait_for cmp -s K3.cvl relay.cvl || fail "Replace did not write relay.cvl"
wait_for cmp -s K3.strl relay.strl || fail "Replace did not write relay.strl"
# relay.cvl is now the chart's own file: saved back to unasked
: >relay.cvl
file_menu Down Down Down Down Return
typed_name 'save cvl file' rel
wait_for cmp -s K3.cvl relay.cvl || fail "relay.cvl not saved back to"
no_box || fail "a question before the chart's own file"

fi

if [ "$part" = chart ]; then
# ---- A Quillet chart drawn with the mouse ------------------------------------------
file_menu Down Right Down Down Return
file_menu Down Down Return
answer Walk
wait_for no_box || fail "input box still open"
menu 140 Down Return                  # I/O > Inputs
wait_for box_shown || fail "no inputs dialog"
for name in go stop; do
  in_dialog 100 75; xdotool type "$name"; in_dialog 80 170
done
in_dialog 80 300
wait_for no_box || fail "inputs dialog still open"
menu 140 Down Down Return             # I/O > Outputs
wait_for box_shown || fail "no outputs dialog"
in_dialog 100 75; xdotool type lit; in_dialog 80 170; in_dialog 80 300
wait_for no_box || fail "outputs dialog still open"
tap 100 150                           # state at (3, 3)
tap 280 150                           # state at (9, 3)
drag 100 150 280 150                  # transition 0 -> 1
drag 40 150 100 150                   # initial transition
file_menu Down Down Down Down Return
chooser 'save cvl file'
sleep 0.5; dismiss_boxes
cp Walk.cvl Walk.first
cmp -s "$src/expected/Walk.cvl" Walk.cvl || { diff "$src/expected/Walk.cvl" Walk.cvl >&2; fail "Walk.cvl differs"; }
cmp -s "$src/expected/Walk.ql" Walk.ql || { diff "$src/expected/Walk.ql" Walk.ql >&2; fail "Walk.ql differs"; }

# ---- Zoom and scroll move the discs --------------------------------------------------
x=$(white_x 150); near "$x" 100 || fail "disc of state 0 at x=$x, expected 100"
click "$W" 395 35                     # "-": 30 -> 25 pixels a unit
wait_for disc_near 135 85 || fail "no disc at (85,135) after zoom out"
x=$(white_x 135); near "$x" 85 || fail "disc of state 0 at x=$x after zoom out, expected 85"
xdotool mousemove --window "$W" 16 570 mousedown 1; sleep 0.2
xdotool mousemove --window "$W" 40 570; sleep 0.2; xdotool mousemove --window "$W" 70 570; sleep 0.2; xdotool mouseup 1
sleep 0.5
x2=$(white_x 135); [ "$x2" -ge 0 ] && [ "$x2" -lt $((x - 10)) ] || fail "horizontal scroll: disc at $x2, was $x"
y=$(white_y "$x2"); near "$y" 135 || fail "disc of state 0 at y=$y, expected 135"
xdotool mousemove --window "$W" 970 66 mousedown 1; sleep 0.2
xdotool mousemove --window "$W" 970 80; sleep 0.2; xdotool mousemove --window "$W" 970 95; sleep 0.2; xdotool mouseup 1
sleep 0.5
y2=$(white_y "$x2"); [ "$y2" -ge 0 ] && [ "$y2" -lt $((y - 10)) ] || fail "vertical scroll: disc at y=$y2, was $y"

# ---- Load: a missing file keeps the chart; then a chart with a report -----------------------
file_menu Down Down Down Return
chooser 'cvl file selection' "nowhere.cvl"
wait_for box_shown || fail "no box for a missing file"
box_width() { xdotool getwindowgeometry "$(newest_box)" | awk '/Geometry/ { split($2, g, "x"); print g[1] }'; }
missing_width=$(box_width)
dismiss_boxes
x3=$(white_x "$y2"); near "$x3" "$x2" || fail "failed Load changed the view: disc at $x3, was $x2"
[ ! -e nowhere.cvl.log ] || fail "a missing chart left a trace file"
# A chart that is there but does not read: a box of its own (its text,
# with the reader's reason and line, is checked in editor.editeur), not
# the short "FILE NOT FOUND!" one.
cp "$src/broken.cvl" broken.cvl
file_menu Down Down Down Return
chooser 'cvl file selection' "broken.cvl"
wait_for box_shown || fail "no box for a chart that does not read"
[ "$(box_width)" -gt $((missing_width + 50)) ] || fail "the box for broken.cvl ($(box_width)) is as short as FILE NOT FOUND ($missing_width)"
dismiss_boxes
x3=$(white_x "$y2"); near "$x3" "$x2" || fail "failed Load changed the view: disc at $x3, was $x2"
cp "$src/choice.cvl" choice.cvl
file_menu Down Down Down Return
chooser 'cvl file selection' "choice.cvl"
sleep 0.5
x=$(white_x 150); near "$x" 100 || fail "loaded chart: disc at x=$x, expected 100 (zoom 30, no scroll)"
menu 320 Down Return                  # Check > Determinism
M=$(find_window '^Messages$') || exit 1
click "$M" 105 545                    # save
chooser 'save message' "report.txt"
click "$M" 275 545                    # Quit
wait_for no_box || fail "Messages window still open"
cmp -s "$src/expected/choice_report.txt" report.txt || { cat report.txt >&2; fail "report differs"; }

# ---- Load back what was saved, save it again: the same file --------------------------------
file_menu Down Down Down Return
chooser 'cvl file selection' "Walk.cvl"
sleep 0.5
file_menu Down Down Down Down Return
rm Walk.cvl
chooser 'save cvl file'
sleep 0.5; dismiss_boxes
cmp -s Walk.first Walk.cvl || { diff Walk.first Walk.cvl >&2; fail "reloaded chart saved differently"; }

# ---- xfig export ------------------------------------------------------------------------------
file_menu Down Down Down Down Down Right Return
chooser 'save xfig file'
wait_for test -s Walk.fig || fail "no Walk.fig"
fig2dev -L png Walk.fig Walk.png 2>fig.err || fail "fig2dev refused Walk.fig"
[ ! -s fig.err ] || fail "fig2dev: $(cat fig.err)"

# ---- A failed write shows a message box and keeps the old file ----------------------------
# refused_write HOW FILE WRITER CHOOSER MENU-KEYS...: with FILE unwritable
# by HOW (readonly: mode 444; limit: a file-size limit on corvel, which
# fails the write as a full disk does), the menu entry shows a box, WRITER
# says why (read-only), FILE stays as it was and no temporary file is left
refused_write() {
  local how=$1 f=$2 writer=$3 title=$4
  shift 4
  cp "$f" "$f.first"
  local files; files=$(ls)
  if [ "$how" = limit ]; then prlimit --pid "$pid" --fsize=16: || fail "prlimit"
  else chmod 444 "$f"; fi
  file_menu "$@"
  chooser "$title"
  wait_for box_shown || fail "no message box for a $how $f"
  # (under the limit corvel cannot add its line to err.txt either)
  [ "$how" = limit ] || wait_for grep -q "$writer: cannot write .*$f: the file is read-only" err.txt \
    || fail "no $writer error line: $(cat err.txt)"
  dismiss_boxes
  cmp -s "$f.first" "$f" || fail "a failed write changed $f"
  if [ "$how" = limit ]; then prlimit --pid "$pid" --fsize=unlimited: ; else chmod 644 "$f"; fi
  [ "$(ls)" = "$files" ] || fail "temporary file left: $(ls)"
  rm "$f.first"
}
refused_write readonly Walk.fig put_xfig 'save xfig file' Down Down Down Down Down Right Return
cp Walk.ql Walk.ql.before
refused_write readonly Walk.cvl put_cvl 'save cvl file' Down Down Down Down Return
cmp -s Walk.ql.before Walk.ql || fail "a refused save changed Walk.ql"
refused_write readonly Walk.ql put_ql 'save cvl file' Down Down Down Down Return
refused_write limit Walk.cvl put_cvl 'save cvl file' Down Down Down Down Return

# ---- Save and Export under a new name typed key by key -------------------------------------
file_menu Down Down Down Down Return
typed_name 'save cvl file' Stroll
wait_for test -s Stroll.ql || fail "no Stroll.cvl and Stroll.ql: $(ls)"
cmp -s Walk.cvl Stroll.cvl || { diff Walk.cvl Stroll.cvl >&2; fail "Stroll.cvl differs from Walk.cvl"; }
file_menu Down Down Down Down Down Right Return
typed_name 'save xfig file' Picture
wait_for test -s Picture.fig || fail "no Picture.fig: $(ls)"
cmp -s Walk.fig Picture.fig || fail "Picture.fig differs from Walk.fig"
# editing the proposed name: End, four BackSpaces take ".fig" off, "2" is added
file_menu Down Down Down Down Down Right Return
c=$(find_window '^save xfig file$') || exit 1
xdotool mousemove --window "$c" 300 340; xdotool windowfocus "$c" 2>/dev/null; sleep 0.3
xdotool key End; xdotool key --delay 150 BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 150 2; xdotool key Return
wait_for test -s Walk2.fig || fail "no Walk2.fig: $(ls)"
# a whole path typed over the field after Ctrl+A
mkdir -p sub
file_menu Down Down Down Down Down Right Return
c=$(find_window '^save xfig file$') || exit 1
xdotool mousemove --window "$c" 300 340; xdotool windowfocus "$c" 2>/dev/null; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 100 "$here/sub/Whole"; xdotool key Return
wait_for test -s sub/Whole.fig || fail "no sub/Whole.fig: $(ls . sub)"

fi

if [ "$part" = unsaved ]; then
# ---- An unchanged chart is never asked about -------------------------------------------------
cp "$src/lamp.cvl" lamp.cvl
file_menu Down Down Down Return       # Load, from a fresh editor
chooser 'cvl file selection' lamp.cvl
wait_for disc_near 150 100 || fail "lamp.cvl not shown"
# idle, the editor waits for events: well under a quarter of a core over
# 2 s (a loop that polls without sleeping takes a whole one)
t0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat"); sleep 2; t1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
[ $(( t1 - t0 )) -lt $(( $(getconf CLK_TCK) / 2 )) ] || fail "idle editor used $(( t1 - t0 )) ticks in 2 s"
file_menu Down Right Return           # New > basic automaton
wait_for disc_near 150 -1 || fail "New asked about, or kept, an unchanged chart"
no_box || fail "a box opened for an unchanged chart"
file_menu Down Down Down Return
chooser 'cvl file selection' lamp.cvl
wait_for disc_near 150 100 || fail "lamp.cvl not shown again"

# ---- A moved state: New asks, Cancel keeps the chart -------------------------------------------
drag 100 150 100 240                  # Mov mode after Load: Off to (3, 6)
at 600 450                            # away, so that it is drawn white again
off_moved() { near "$(white_y 100)" 240; }
wait_for off_moved || fail "state Off not moved: disc at y=$(white_y 100)"
file_menu Down Right Return
wait_for box_shown || fail "no question before New of a changed chart"
dismiss_box Escape
wait_for no_box || fail "question still open after Cancel"
off_moved || fail "Cancel did not keep the moved state: disc at y=$(white_y 100)"

# ---- Load asks; its Save writes the chart back to lamp.cvl, the file it
# was loaded from, with no chooser (not to Lamp.cvl, after the module's
# name), then Load goes on ------------------------------------------------------------
file_menu Down Down Down Return
wait_for box_shown || fail "no question before Load of a changed chart"
dismiss_box Return                    # Save
c=$(find_window '^cvl file selection$') || exit 1
xdotool search --onlyvisible --name '^save cvl file$' >/dev/null 2>&1 && fail "the question's Save opened a chooser"
grep -q '"Off" 3 6 ' lamp.cvl || fail "lamp.cvl does not hold the moved state: $(cat lamp.cvl)"
[ ! -e Lamp.cvl ] || fail "the question's Save wrote Lamp.cvl"
cp lamp.cvl Moved.cvl
xdotool mousemove --window "$c" 300 340; xdotool windowfocus "$c" 2>/dev/null; xdotool key Escape
wait_for no_box || fail "Load chooser still open"
file_menu Down Right Return           # saved: New asks nothing
wait_for disc_near 150 -1 || fail "New asked about a saved chart"
no_box || fail "a box opened for a saved chart"

# ---- A new chart has no file: the question's Save opens the chooser ------------------------
file_menu Down Down Return
answer Fresh
wait_for no_box || fail "input box still open"
tap 100 150                           # a state (Ins mode after New)
at 600 450                            # away, so that it is drawn white
wait_for disc_near 150 100 || fail "no state drawn in the new chart"
file_menu Down Down Down Return       # Load
wait_for box_shown || fail "no question before Load of a new chart"
dismiss_box Return                    # Save
chooser 'save cvl file'               # proposes Fresh.cvl
grep -q '^Name: Fresh : basic_model' Fresh.cvl || fail "Fresh.cvl not saved: $(ls)"

# ---- A deleted state: closing the window asks, Cancel keeps the editor; Quit, Discard ----------
chooser 'cvl file selection' Moved.cvl  # the Load goes on
wait_for disc_near 150 280 || fail "Moved.cvl not shown"

# ---- Runs read from outside the chart's folder: browsed to by an absolute
# path, typed as a relative one; their charts are read, nothing is written
mkdir -p ../other ../lib
cp "$src/lamp.cvl" ../other/clock.cvl
cp "$src/lamp.cvl" ../lib/timer.cvl
menu 140 Down Down Down Down Return   # I/O > Runs
wait_for box_shown || fail "no runs dialog"
R=$(newest_box)
click "$R" 365 105                    # browse
typed_name 'cvl file selection' "$GUI_TEST_DIR/other/clock.cvl"
click "$R" 140 180                    # add run
click "$R" 200 75; xdotool type Timer
click "$R" 200 105; xdotool type timer
click "$R" 200 135; xdotool type ../lib
click "$R" 140 180                    # add run
click "$R" 140 250                    # OK
wait_for no_box || fail "runs dialog still open, or a message about a run"
file_menu Down Down Down Down Return
typed_name 'save cvl file' Runs
wait_for test -s Runs.strl || fail "Runs not saved"
grep -qF "\"$GUI_TEST_DIR/other\": clock: Lamp:" Runs.cvl \
  && grep -qF '"../lib": timer: Timer:' Runs.cvl \
  || fail "runs not stored: $(sed -n '/^Run:/,/^;/p' Runs.cvl)"
grep -A2 '"../lib"' Runs.cvl | grep -q 'press' || fail "no interface read for ../lib/timer.cvl: $(sed -n '/^Run:/,/^;/p' Runs.cvl)"
[ ! -e ../other/clock.cvl.log ] && [ ! -e ../lib/timer.cvl.log ] || fail "a trace file written beside a run chart"
click "$W" 815 35                     # Del
at 280 150; xdotool click 1           # deletes On
at 600 450
wait_for disc_near 150 -1 || fail "state On not deleted"
"$close_window" "$W" || fail "close_window failed"
wait_for box_shown || fail "no question when the window is closed"
dismiss_box Escape
wait_for no_box || fail "question still open after Cancel"
search_visible head --name '^corvel$' >/dev/null || fail "Cancel did not keep the window"
kill -0 "$pid" 2>/dev/null || fail "corvel ended after Cancel"
file_menu Up Return                   # Quit
wait_for box_shown || fail "no question at Quit"
b=$(newest_box)
bw=$(xdotool getwindowgeometry "$b" | awk '/Geometry/ { split($2, g, "x"); print g[1] " " g[2] }')
set -- $bw
click "$b" $(( $1 - 210 )) $(( $2 - 24 ))   # Discard, left of Save and Cancel
wait_exit "$pid" || fail "corvel ended with status $? after Discard"
grep -q '"On"' Moved.cvl || fail "Discard changed the file"

# ---- "corvel blink.cvl", a moved state, Quit: Save writes blink.cvl back -------------------
cp "$src/lamp.cvl" blink.cvl
"$corvel" blink.cvl >out2.txt 2>err2.txt &
pid=$!
W=$(find_window '^corvel$') || exit 1
wait_for disc_near 150 100 || fail "blink.cvl not shown"
drag 100 150 100 240
at 600 450
wait_for off_moved || fail "state Off of blink.cvl not moved: disc at y=$(white_y 100)"
file_menu Up Return                   # Quit
wait_for box_shown || fail "no question at Quit of blink.cvl"
dismiss_box Return                    # Save: no chooser, the editor ends
wait_exit "$pid" || fail "corvel ended with status $? after Save (a chooser open?)"
grep -q '"Off" 3 6 ' blink.cvl || fail "blink.cvl not saved back: $(cat blink.cvl)"
[ -s blink.strl ] || fail "no blink.strl beside blink.cvl"
[ ! -e Lamp.cvl ] && [ ! -e Lamp.strl ] || fail "Save wrote Lamp.cvl beside blink.cvl"
echo "corvel GUI: all checks passed"
exit 0
fi

if [ "$part" = dotted ]; then
# ---- Save as "traffic.v2": traffic.v2.cvl and traffic.v2.ql, asked nothing,
# the loaded chart's own traffic.ql as it was ------------------------------------
mkdir ../ref && cp traffic.cvl ../ref/ && (cd ../ref && "$corvel" traffic.cvl -ql >/dev/null 2>&1)
[ -s ../ref/traffic.ql ] || fail "no reference traffic.ql"
printf "the loaded chart's own\n" >traffic.ql
cp traffic.ql ../traffic.ql.first
file_menu Down Down Down Down Return
typed_name 'save cvl file' traffic.v2
wait_for test -s traffic.v2.ql || fail "no traffic.v2.ql: $(ls)"
no_box || fail "a question before traffic.v2 was written"
[ "$(head -n1 traffic.v2.cvl)" = "Name: Traffic : quillet_model:;" ] || fail "traffic.v2.cvl: $(head -n1 traffic.v2.cvl)"
cmp -s ../ref/traffic.ql traffic.v2.ql || { diff ../ref/traffic.ql traffic.v2.ql >&2; fail "traffic.v2.ql differs"; }
cmp -s ../traffic.ql.first traffic.ql || fail "traffic.ql changed: $(head -n2 traffic.ql)"

# ---- Save as "traffic.v3" with a traffic.v3.ql there: asked, Cancel writes
# nothing, Replace writes it (never traffic.ql) --------------------------------------
printf 'hand-written\n' >traffic.v3.ql
cp traffic.v3.ql ../traffic.v3.first
for answer in Escape Return; do
  file_menu Down Down Down Down Return
  typed_name 'save cvl file' traffic.v3
  wait_for box_shown || fail "no question before traffic.v3.ql is replaced ($answer)"
  dismiss_box "$answer"
  wait_for no_box || fail "question still open after $answer"
  if [ "$answer" = Escape ]; then
    cmp -s ../traffic.v3.first traffic.v3.ql || fail "Cancel changed traffic.v3.ql"
    [ ! -e traffic.v3.cvl ] || fail "Cancel wrote traffic.v3.cvl"
  fi
done
wait_for cmp -s ../ref/traffic.ql traffic.v3.ql || fail "Replace did not write traffic.v3.ql: $(head -n2 traffic.v3.ql)"
cmp -s traffic.v2.cvl traffic.v3.cvl || fail "traffic.v3.cvl differs from traffic.v2.cvl"
cmp -s ../traffic.ql.first traffic.ql || fail "traffic.ql changed: $(head -n2 traffic.ql)"

# ---- A new Quillet chart, changed, Quit: the question's Save, from its
# chooser, as "a.b": a.b.cvl and a.b.ql, not another chart's a.ql ----------------------
printf "another chart's\n" >a.ql
file_menu Down Right Down Down Return   # New > Quillet: the saved chart asks nothing
file_menu Down Down Return
answer Fresh
wait_for no_box || fail "input box still open"
tap 100 150                             # a state (Ins mode after New)
at 600 450
file_menu Up Return                     # Quit
wait_for box_shown || fail "no question at Quit of a new chart"
dismiss_box Return                      # Save
typed_name 'save cvl file' a.b
# (the export's warnings, if any, are closed; the editor then ends)
ended_closing_boxes() {
  proc_ended "$pid" && return 0
  box_shown && dismiss_box Return
  return 1
}
wait_for ended_closing_boxes || fail "corvel still running after the question's Save"
wait_exit "$pid" || fail "corvel ended with status $? after the question's Save"
[ "$(head -n1 a.b.cvl)" = "Name: Fresh : quillet_model:;" ] || fail "a.b.cvl not saved: $(ls)"
grep -q '^module Fresh' a.b.ql || fail "no a.b.ql for Fresh: $(ls)"
[ "$(cat a.ql)" = "another chart's" ] || fail "a.ql changed: $(head -n2 a.ql)"
echo "corvel GUI: all checks passed"
exit 0
fi

# ---- Quit ---------------------------------------------------------------------------------------
file_menu Up Return
wait_exit "$pid" || fail "corvel ended with status $?"
echo "corvel GUI: all checks passed"
