# Helpers for the end-to-end tests of kelvane; source after guilib.sh.
# Geometry of the "blif simulator" window (no window manager: window
# coordinates are widget coordinates): input panel at x 0 with GO, INIT and
# QUIT at (180 | 10 | 330, H - 30, 60, 20), "Signal" and "Sticky" check lists
# at x 10 and 210 from y 30; light panels "Registers", "Locals" and
# "Outputs" at x 400, 640 and 880, light i at (x0 + 7, 34 + 16 i, 10, 12),
# "-" and "+" at (x0 + 70 | x0 + 150, H - 30, 20, 20).

BLUE="0,0,255" YELLOW="255,255,0" RED="255,0,0" GREY="192,192,192"
REG=400 LOC=640 OUT=880

# click_at WID X Y: like click, also when the pointer is already there
# (mousemove --sync would wait for a move that never comes)
click_at() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.05 click 1; }

# win_height WID -> the window's height
win_height() {
  xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p'
}

# start_kelvane ARGS...: starts kelvane in the background with stdout in
# $out and stderr in $err; sets pid.
start_kelvane() {
  out="$GUI_TEST_DIR/out.txt" err="$GUI_TEST_DIR/err.txt"
  "$KELVANE" "$@" >"$out" 2>"$err" &
  pid=$!
}

# open_simulator: waits for the simulator window; sets wid and H
open_simulator() {
  wid=$(find_window '^blif simulator$') || exit 1  # fail() ran in the subshell
  H=$(win_height "$wid")
  [ -n "$H" ] || fail "no height for window $wid"
}

press() {  # press GO|INIT|QUIT
  case $1 in
    GO) click_at "$wid" 210 $((H - 20)) ;;
    INIT) click_at "$wid" 40 $((H - 20)) ;;
    QUIT) click_at "$wid" 360 $((H - 20)) ;;
  esac
}
# tick signal|sticky ROW (1-based)
tick() {
  local x=50
  [ "$1" = sticky ] && x=250
  click_at "$wid" $x $((30 + 16 * $2 - 8))
}
page() {  # page PANEL_X plus|minus
  if [ "$2" = plus ]; then click_at "$wid" $(($1 + 160)) $((H - 20))
  else click_at "$wid" $(($1 + 80)) $((H - 20)); fi
}

# colours WID X Y [X Y ...] -> one "R,G,B" per point, from one screenshot
colours() {
  local w=$1; shift
  local shot fmt=""
  shot=$(mktemp --suffix=.png -p "$GUI_TEST_DIR")
  import -window "$w" "$shot" 2>/dev/null || { rm -f "$shot"; echo none; return; }
  while [ $# -ge 2 ]; do
    fmt="$fmt%[fx:round(255*p{$1,$2}.r)],%[fx:round(255*p{$1,$2}.g)],%[fx:round(255*p{$1,$2}.b)]\n"
    shift 2
  done
  convert "$shot" -format "$fmt" info: 2>/dev/null
  rm -f "$shot"
}

# lights "PANEL:ROW=COLOUR ...": waits until every light has its colour
# (PANEL one of REG LOC OUT, ROW 0-based, COLOUR a name above).
lights_points="" lights_want="" lights_got=""
lights_shown() {
  # shellcheck disable=SC2086
  lights_got=$(colours "$wid" $lights_points)$'\n'
  [ "$lights_got" = "$lights_want" ]
}
lights() {
  local list=$1 item p r c
  lights_points="" lights_want=""
  for item in $list; do
    p=${item%%:*}; r=${item#*:}; r=${r%%=*}; c=${item#*=}
    lights_points="$lights_points $((${!p} + 12)) $((40 + 16 * r))"
    lights_want="$lights_want${!c}"$'\n'
  done
  wait_for lights_shown || fail "lights [$list]: got $(echo $lights_got), step $STEP"
}

# expect_status PID STATUS
expect_status() {
  wait_exit "$1"
  local rc=$?
  [ "$rc" = "$2" ] || fail "exit status $rc, expected $2; stderr: $(cat "$err" 2>/dev/null)"
}

# expect_err TEXT: a line of stderr equal to TEXT
expect_err() { grep -qxF -- "$1" "$err" || fail "no line '$1' on stderr: $(cat "$err")"; }

# no_window TITLE-REGEX: no visible window of that title right now
no_window() {
  ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# has_text TEXT: the program's standard output holds TEXT (lines included)
has_text() {
  local all
  all=$(cat "$out")
  [[ "$all" == *"$1"* ]]
}

# dismiss: dismiss_box, with the pointer first moved away (mousemove --sync
# in dismiss_box waits for ever when the pointer is already where it goes,
# as when one box follows another at the same place)
dismiss() {
  xdotool mousemove 1279 1023
  dismiss_box "$@"
}
