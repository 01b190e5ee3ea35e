# Helpers for the chart view's GUI tests; sourced after tests/gui/guilib.sh.
# start_view ARGS...: runs gui_chart_view ($prog) with ARGS, sets $pid, $wid
# and $out (its standard output), and waits until the chart is drawn.
start_view() {
  out="$GUI_TEST_DIR/out.$RANDOM.txt"
  "$prog" "$@" >"$out" 2>"$out.err" &
  pid=$!
  wid=$(find_window '^chart view$') || exit 1
  wait_for grep -qx ready "$out" || fail "chart not drawn"
}

# stop_view: closes the window and checks that the program ended well.
stop_view() {
  xdotool mousemove --window "$wid" 500 30
  sleep 0.2
  xdotool windowfocus "$wid" 2>/dev/null
  xdotool key Escape
  wait_exit "$pid" || fail "exit status $?"
}

# hover X Y: moves the pointer and, inside the sheet, waits until the
# view has seen it there (FLTK hands a motion on only once no other event
# is queued).
last_at() { [ "$(grep '^at ' "$out" | tail -n1)" = "at $1 $2" ]; }
hover() {
  xdotool mousemove --window "$wid" "$1" "$2"
  if [ "$1" -ge 10 ] && [ "$1" -lt 960 ] && [ "$2" -ge 60 ] && [ "$2" -lt 560 ]; then
    wait_for last_at "$1" "$2" || fail "the view never saw the pointer at $1,$2"
  else
    sleep 0.1
  fi
}
releases_above() { [ "$(grep -c '^released' "$out")" -gt "$1" ]; }
# release: lets the button go and waits until the release is handled.
release_button() {
  local n
  n=$(grep -c '^released' "$out")
  xdotool mouseup 1
  wait_for releases_above "$n" || fail "release not handled"
}
# tap X Y: a click where the pointer rests, waited for.
tap() { hover "$1" "$2"; xdotool mousedown 1; release_button; }
# tap_box X Y: a click that opens a modal box or dialog, which keeps the
# release from being handled until it closes.
tap_box() { hover "$1" "$2"; xdotool click 1; }
# drag_to X0 Y0 X1 Y1: press at the first point, release at the second.
drag_to() {
  hover "$1" "$2"
  xdotool mousedown 1
  hover $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 ))
  hover "$3" "$4"
  release_button
}

# mode NAME: presses the mode button Ins, Edit, Mov or Del.
mode() {
  local x
  case $1 in Ins) x=725;; Edit) x=755;; Mov) x=785;; Del) x=815;; esac
  tap "$x" 35
  wait_for grep -q "^mode" "$out" || fail "mode $1 not taken"
}

# save_chart: presses Save and waits until the chart file (-out) is written.
saves_above() { [ "$(grep -c '^saved' "$out")" -gt "$1" ]; }
save_chart() {
  local n
  n=$(grep -c '^saved' "$out")
  tap 630 35
  wait_for saves_above "$n" || fail "not saved"
}

# shot: a screenshot of the window in $GUI_TEST_DIR/shot.png
shot() { import -window "$wid" "$GUI_TEST_DIR/shot.png" 2>/dev/null || fail "no screenshot"; [ -n "${KEEP_SHOTS:-}" ] && cp "$GUI_TEST_DIR/shot.png" "$KEEP_SHOTS/shot$((++shot_no)).png"; true; }

# colours_in W H X Y: the distinct colours ("R,G,B" lines) of a region of
# the last shot.
colours_in() {
  convert "$GUI_TEST_DIR/shot.png" -crop "$1x$2+$3+$4" +repage -depth 8 txt:- 2>/dev/null \
    | sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | sort -u
}

# count_colour W H X Y R,G,B: how many pixels of the region have the colour
# (counted by ImageMagick itself: listing a whole sheet as text took seconds)
count_colour() {
  convert "$GUI_TEST_DIR/shot.png" -crop "$1x$2+$3+$4" +repage -alpha off \
    -fill 'rgb(1,2,3)' +opaque "rgb($5)" -fill 'rgb(4,5,6)' -opaque "rgb($5)" \
    -fill black -opaque 'rgb(1,2,3)' -fill white -opaque 'rgb(4,5,6)' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}

# shot_pixel X Y: "R,G,B" of the last shot
shot_pixel() {
  convert "$GUI_TEST_DIR/shot.png" -depth 8 -format '%[fx:round(255*p{'"$1"','"$2"'}.r)],%[fx:round(255*p{'"$1"','"$2"'}.g)],%[fx:round(255*p{'"$1"','"$2"'}.b)]' info: 2>/dev/null
}

expect_shot_pixel() {
  local got
  got=$(shot_pixel "$1" "$2")
  [ "$got" = "$3" ] || fail "pixel ($1,$2) is $got, expected $3 ($4)"
}

shot_no=0
WHITE="255,255,255" RED="255,0,0" YELLOW="255,255,0" GREEN="0,255,0"
BLACK="0,0,0" GREY="192,192,192"
