# Shell helpers for GUI tests; source this from a script run by run_gui_test.sh.
# Every wait is bounded, so a hung program fails the test instead of blocking it.

fail() { echo "FAIL: $*" >&2; exit 1; }

# find_window NAME-REGEX -> prints the id of the visible window with that title.
# Its fail only ends the command substitution: call it as
#   wid=$(find_window '^title$') || exit 1
find_window() {
  local wid
  wid=$(search_visible 15 head --name "$1")
  [ -n "$wid" ] || fail "window '$1' not found"
  echo "$wid"
}

# search_visible SECONDS head|tail XDOTOOL-SEARCH-ARGS... -> the first (head)
# or last (tail) visible window that matches, polled until SECONDS pass.
# Not "search --sync": it gives up at once when a window closes while it
# looks (an X error), as a file chooser does when it is answered.
search_visible() {
  local end=$((SECONDS + $1)) pick=$2 wid
  shift 2
  while :; do
    wid=$(xdotool search --onlyvisible "$@" 2>/dev/null | "$pick" -n1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# click WID X Y [BUTTON]: click at window coordinates. No --sync: it waits
# for a pointer motion, which never comes when the pointer is already there;
# the server delivers the motion before the press anyway.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

# pixel WID X Y -> "R,G,B" of the window pixel at (X,Y)
pixel() {
  local shot
  shot=$(mktemp --suffix=.png -p "${GUI_TEST_DIR:-/tmp}")
  import -window "$1" "$shot" 2>/dev/null || { rm -f "$shot"; echo "none"; return; }
  convert "$shot" -format '%[fx:round(255*p{'"$2"','"$3"'}.r)],%[fx:round(255*p{'"$2"','"$3"'}.g)],%[fx:round(255*p{'"$2"','"$3"'}.b)]' info: 2>/dev/null; echo
  rm -f "$shot"
}

# wait_for SECONDS COMMAND...: polls the command until it succeeds
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# pixel_is WID X Y "R,G,B": true when the pixel has that colour
pixel_is() { [ "$(pixel "$1" "$2" "$3")" = "$4" ]; }

# expect_pixel WID X Y "R,G,B" [SECONDS]: waits until the pixel has that colour
expect_pixel() {
  wait_for "${5:-5}" pixel_is "$1" "$2" "$3" "$4" \
    || fail "pixel ($2,$3) is $(pixel "$1" "$2" "$3"), expected $4"
}

# now_ms: the clock in milliseconds
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A box takes no click and no key but Escape in its first half second on
# the screen (a person could not have read it): read_box waits that long,
# as a user would.
read_box() { sleep 0.6; }

# dismiss_box [KEY]: presses KEY (Return) in the newest modal message box,
# once it could have been read
dismiss_box() {
  local mw
  mw=$(search_visible 10 tail --class '^FLTK$')
  [ -n "$mw" ] || fail "no message box"
  [ "${1:-Return}" = Escape ] || read_box
  xdotool mousemove --window "$mw" 5 5
  xdotool windowfocus "$mw" 2>/dev/null
  xdotool key "${1:-Return}"
}

# wait_exit PID SECONDS -> waits for the process, prints its status
wait_exit() {
  local end=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -lt $end ] || { kill "$1"; fail "process $1 still running after $2s"; }
    sleep 0.1
  done
  wait "$1"
}

# Keys and clicks "at once": box_probe (path in BOX_PROBE) sends them the
# moment the next message box is mapped and says how long after the map,
# by the X server's clock, they were sent at most.
# probe_start ACTION...: starts it; returns once it waits for the box.
probe_start() {
  probe_out=$(mktemp -p "${GUI_TEST_DIR:-/tmp}")
  "$BOX_PROBE" "$@" >"$probe_out" 2>&1 &
  probe_pid=$!
  wait_for 10 grep -qx ready "$probe_out" || fail "box_probe not ready: $(cat "$probe_out")"
}
# probe_sent -> N, the most milliseconds from the map to the last event
probe_sent() {
  wait_for 20 grep -q '^sent ' "$probe_out" || { kill "$probe_pid" 2>/dev/null; fail "box_probe saw no box: $(cat "$probe_out")"; }
  wait "$probe_pid"
  sed -n 's/^sent //p' "$probe_out"
}
# Whether events sent N ms after the map fell within a box's first half
# second: when not, a check of them proves nothing and is tried again.
within_reading() { [ "$1" -lt 500 ]; }
