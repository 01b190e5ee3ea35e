#!/usr/bin/env bash
# The document viewer driven with xdotool: page buttons at both ends, the
# page-number field (in and out of range), the text export, the PDF export
# handed to a stub viewer command (then removed), symbolic links planted
# as tmp.txt and tmp.pdf (refused, with a message), CANCEL; then in French
# with no command: the PDF export kept with its message, and a close by
# Escape. The open viewer sleeps between events; its PDF holds every cell
# whole.
set -u
. "$(dirname "$0")/../gui/guilib.sh"
prog=$1
dir=$GUI_TEST_DIR
cd "$dir"
out="$dir/out.txt"

# click_at WID X Y: like click, also when the pointer is already there
click_at() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.05 click 1; }
# The viewer's window has no title: it is the shown FLTK window of 800x500.
viewer_found=
viewer_shown() {
  local w
  for w in $(xdotool search --onlyvisible --class '^FLTK$' 2>/dev/null); do
    xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 800x500' \
      && { viewer_found=$w; return 0; }
  done
  return 1
}
viewer_window() {
  wait_for viewer_shown || fail "no viewer window"
  echo "$viewer_found"
}
# states: the "state" lines printed so far
states() { grep '^state ' "$out"; }
# expect_states LINE...: the states so far are exactly these
expect_states() {
  local want
  want=$(printf '%s\n' "$@")
  wait_for bash -c '[ "$(grep "^state " "$0")" = "$1" ]' "$out" "$want" \
    || fail "states differ: wanted
$want
got
$(states)"
}
# type_page TEXT: types TEXT into the page field and presses go
type_page() {
  click_at "$wid" 170 455
  xdotool key End
  xdotool key --repeat 6 --delay 5 BackSpace
  [ -n "$1" ] && xdotool type --delay 20 "$1"
  click_at "$wid" 200 455
}

# The document: 78 counted lines (two pages), column lines that add no page
# line, a rule, and a 400-character screen line (7 characters of list
# format, 393 of text).
doc="$dir/document"
{
  echo "#C8 12 "
  echo "#T"
  # its second list line begins with '@': marked "@." so that FLTK shows
  # it as it is rather than reading a format code
  long="$(printf 'x%.0s' $(seq 1 154))@b$(printf 'x%.0s' $(seq 1 236))"
  echo "#C393 "
  echo "${long}E"
  echo "#C8 12 "
  for i in $(seq 1 75); do echo "row $i#value $i"; done
  echo "last row#on page 2"
  # an accented row and a plain one, apart so that their glyphs never touch
  echo "#C8 12 "
  echo "é€#W"
  echo "#C8 12 "
  echo "ab#W"
} >"$doc"

# ---- English, with a stub viewer command --------------------------------------
stub="$dir/stub viewer"   # a blank in the name: it is one program, no shell
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/stub.args"\ncp tmp.pdf "%s/seen.pdf"\n' \
  "$dir" "$dir" >"$stub"
chmod +x "$stub"

"$prog" "$doc" "$stub" en >"$out" 2>&1 &
pid=$!
wid=$(viewer_window) || exit 1  # fail() ran in the subshell
P1="state [page 1 / 2    ] input [1] parent [0] lines 82"
P2="state [page 2 / 2    ] input [2] parent [0] lines 5"
expect_states "$P1"
for l in 'next page' 'previous page' CANCEL 'pdf file' 'text file'; do
  grep -qx "label \[$l\]" "$out" || fail "no button '$l'"
done
# an open viewer waits for events: over 2 s of idle display it takes well
# under half a core (it used to spin one whole core)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
t0=$(cpu_ticks); sleep 2; t1=$(cpu_ticks)
hz=$(getconf CLK_TCK)
[ $(( t1 - t0 )) -lt "$hz" ] || fail "idle viewer used $(( t1 - t0 )) ticks of $((2 * hz)) in 2 s"
title=$(grep -m1 '^label \[viewer test: ' "$out" | sed 's/^label \[\(.*\)\]$/\1/')
[ "$title" = "$(printf '%s' "viewer test: $doc" | cut -c1-81)" ] || fail "title [$title]"

# page 1: column lines show as empty list lines, the rule as 122 dashes,
# the 400-character line as 161 + 161 + 78, the cells padded to 8 and 12
awk '/^state /{n++} n==1 && /^list /' "$out" | sed 's/^list \[\(.*\)\]$/\1/' >"$dir/page1"
[ "$(sed -n 1p "$dir/page1")" = "" ] || fail "column line shows as: $(sed -n 1p "$dir/page1")"
[ "$(sed -n 2p "$dir/page1")" = "$(printf -- '-%.0s' $(seq 1 122))" ] || fail "rule line"
[ "$(sed -n 4,6p "$dir/page1" | awk '{print length($0)}' | tr '\n' ' ')" = "161 163 78 " ] \
  || fail "long line pieces: $(sed -n 4,6p "$dir/page1" | awk '{print length($0)}')"
[ "$(sed -n 5p "$dir/page1" | cut -c1-4)" = "@.@b" ] || fail "second piece: $(sed -n 5p "$dir/page1")"
[ "$(sed -n 4,6p "$dir/page1" | tr -d '\n')" = "@f@S12 $(printf 'x%.0s' $(seq 1 154))@.@b$(printf 'x%.0s' $(seq 1 236))E" ] \
  || fail "long line text"
[ "$(sed -n 8p "$dir/page1")" = "@f@S12 row 1   value 1" ] || fail "row 1: $(sed -n 8p "$dir/page1")"
[ "$(sed -n 82p "$dir/page1")" = "@f@S12 row 75  value 75" ] || fail "row 75: $(sed -n 82p "$dir/page1")"

# previous on page 1 and next on page 2 change nothing
click_at "$wid" 320 470
click_at "$wid" 320 440
expect_states "$P1" "$P2"
grep -F -A5 -x "$P2" "$out" | tr '\n' '|' | grep -Fq \
  'list [@f@S12 last rowon page 2]|list []|list [@f@S12 é€      W]|list []|list [@f@S12 ab      W]|' \
  || fail "page 2 lines: $(grep -F -A5 -x "$P2" "$out")"
# as seen: the W of the accented row stands where the plain row's does
# (the rightmost dark pixel of each text row in the list's top left)
row_ends() {
  import -window "$wid" "$dir/page2.png" 2>/dev/null || fail "no screenshot"
  convert "$dir/page2.png" -crop 300x120+12+52 +repage -colorspace gray -depth 8 txt:- 2>/dev/null |
    awk -F'[,:() ]+' 'NR > 1 && $3 < 100 && $1 + 0 >= end[$2 + 0] { end[$2 + 0] = $1 + 0; dark[$2 + 0] = 1 }
      END { for (y = 0; y <= 120; y++) {
              if (dark[y]) { e = end[y] > e ? end[y] : e; in_row = 1 }
              else if (in_row) { printf "%d ", e; e = 0; in_row = 0 } } }'
}
# polled: the list may be drawn a moment after its lines change
rows_line_up() { read -r -a ends <<<"$(row_ends)"; [ ${#ends[@]} = 3 ] && [ "${ends[1]}" = "${ends[2]}" ]; }
wait_for rows_line_up || fail "rows end at x: ${ends[*]} (the last two should be equal)"
click_at "$wid" 320 440
click_at "$wid" 320 470
expect_states "$P1" "$P2" "$P1"

# the page field: 2 goes to page 2; 0, 3, empty and text are ignored
type_page 2
expect_states "$P1" "$P2" "$P1" "$P2"
for t in 0 3 "" abc; do type_page "$t"; done
type_page 1
expect_states "$P1" "$P2" "$P1" "$P2" "$P1"

# text export
click_at "$wid" 710 455
wait_for grep -qx 'label \[generation of tmp.txt file\]' "$out" || fail "no text message: $(tail -5 "$out")"
dismiss_box
{ echo "-------------------------------------------------------"; echo "-------------------------------------------------------"
  echo "-------------------------------------------------------"; echo "${long}E"
  echo "-------------------------------------------------------"; sed -n '6,$p' "$doc" | sed 's/^#C.*/-------------------------------------------------------/'; } >"$dir/expected.txt"
cmp -s "$dir/expected.txt" tmp.txt || fail "tmp.txt differs: $(diff "$dir/expected.txt" tmp.txt | head)"

# PDF export: the stub gets tmp.pdf as its one argument; tmp.pdf goes after
click_at "$wid" 510 455
wait_for test -s "$dir/seen.pdf" || fail "the viewer command did not run"
wait_for test ! -e tmp.pdf || fail "tmp.pdf not removed"
[ "$(cat "$dir/stub.args")" = "tmp.pdf" ] || fail "command arguments: $(cat "$dir/stub.args")"
qpdf --check "$dir/seen.pdf" >"$dir/qpdf.txt" 2>&1 || fail "qpdf: $(cat "$dir/qpdf.txt")"
pdftotext -layout "$dir/seen.pdf" "$dir/seen.txt"
# every cell whole, the second one included
for t in 'row 1 ' 'value 1' 'value 75' 'last row' 'on page 2'; do
  grep -q "$t" "$dir/seen.txt" || fail "pdf text lacks '$t': $(head -5 "$dir/seen.txt")"
done
grep -q 'generation of tmp.pdf' "$out" && fail "a message after the command ran"

# a symbolic link planted as tmp.txt is not followed, and the export says so
echo precious >"$dir/victim"
rm -f tmp.txt
ln -s "$dir/victim" tmp.txt
click_at "$wid" 710 455
wait_for grep -qx 'label \[cannot write tmp.txt file\]' "$out" || fail "no failure message: $(tail -5 "$out")"
dismiss_box
[ "$(cat "$dir/victim")" = precious ] || fail "the link was followed"
rm -f tmp.txt

# the same for tmp.pdf, and the viewer command is not run on it
rm -f "$dir/seen.pdf"
ln -s "$dir/victim" tmp.pdf
click_at "$wid" 510 455
wait_for grep -qx 'label \[cannot write tmp.pdf file\]' "$out" || fail "no pdf failure message: $(tail -5 "$out")"
dismiss_box
[ "$(cat "$dir/victim")" = precious ] || fail "the pdf link was followed"
[ -e "$dir/seen.pdf" ] && fail "the command ran after a failed export"
[ -L tmp.pdf ] || fail "the planted link was removed"
rm -f tmp.pdf

click_at "$wid" 75 455
wait_exit "$pid" || fail "exit status $?"
grep -qx 'returned parent \[1\]' "$out" || fail "end: $(tail -3 "$out")"

# ---- French, no command: tmp.pdf stays; Escape closes like ANNULER ----------
"$prog" "$doc" "" fr >"$out" 2>&1 &
pid=$!
wid=$(viewer_window) || exit 1  # fail() ran in the subshell
expect_states "state [page 1 / 2    ] input [1] parent [0] lines 82"
for l in 'page suivante' 'page precedente' ANNULER 'fichier pdf' 'fichier texte'; do
  grep -qx "label \[$l\]" "$out" || fail "no button '$l'"
done
click_at "$wid" 510 455
wait_for grep -qx 'label \[generation du fichier tmp.pdf\]' "$out" || fail "no pdf message: $(tail -5 "$out")"
dismiss_box
qpdf --check tmp.pdf >"$dir/qpdf.txt" 2>&1 || fail "qpdf: $(cat "$dir/qpdf.txt")"
[ "$(pdfinfo tmp.pdf | sed -n 's/^Pages: *//p')" = 2 ] || fail "pdf pages"
xdotool mousemove --sync --window "$wid" 400 300
xdotool windowfocus "$wid" 2>/dev/null
xdotool key Escape
wait_exit "$pid" || fail "exit status $?"
grep -qx 'returned parent \[1\]' "$out" || fail "end: $(tail -3 "$out")"
echo "document viewer: ok"
