# Shell helpers for GUI tests; source this from a script run by run_gui_test.sh.
# A wait ends on its event, or at once when what it waits on has ended: the
# program under test (the script's $pid, when set) or the X server. Its only
# bound is the test's own (GUI_TEST_DEADLINE, less a few seconds to say what
# was waited for): a busy machine may be slow, never wrong.

fail() { echo "FAIL: $*" >&2; exit 1; }

# proc_ended PID: the process has ended (a zombie counts: it is only waited for)
proc_ended() {
  local st
  st=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 0
  [ -z "$st" ] || [ "$st" = Z ]
}

# wait_end -> the second (since the epoch) at which waits give up
wait_end() { echo $(( ${GUI_TEST_DEADLINE:-$((EPOCHSECONDS + 600))} - 5 )); }

# wait_on PID COMMAND...: polls the command until it succeeds; gives up
# (status 1, saying why) once PID (if not empty), the program under test
# ($pid) or the X server has ended and the command still fails, or at the
# test's deadline.
wait_on() {
  local watched end p
  watched="$1 ${pid:-}"
  shift
  end=$(wait_end)
  while :; do
    "$@" && return 0
    for p in $watched; do
      proc_ended "$p" || continue
      "$@" && return 0
      echo "(waited for '$*' in vain: process $p has ended)" >&2
      return 1
    done
    if [ -n "${GUI_XVFB_PID:-}" ] && proc_ended "$GUI_XVFB_PID"; then
      echo "(waited for '$*' in vain: the X server has ended)" >&2
      return 1
    fi
    if [ "$EPOCHSECONDS" -ge "$end" ]; then
      echo "(waited for '$*' until the test's time was nearly over)" >&2
      return 1
    fi
    sleep 0.05
  done
}

# wait_for COMMAND...: wait_on the program under test alone
wait_for() { wait_on "" "$@"; }

# find_window NAME-REGEX -> prints the id of the visible window with that title.
# Its fail only ends the command substitution: call it as
#   wid=$(find_window '^title$') || exit 1
find_window() {
  local wid
  wid=$(search_visible head --name "$1")
  [ -n "$wid" ] || fail "window '$1' not found"
  echo "$wid"
}

# search_visible head|tail XDOTOOL-SEARCH-ARGS... -> the first (head) or
# last (tail) visible window that matches, waited for as wait_for does.
# Not "search --sync": it gives up at once when a window closes while it
# looks (an X error), as a file chooser does when it is answered.
internal_found=
internal_search() {
  internal_found=$(xdotool search --onlyvisible "${@:2}" 2>/dev/null | "$1" -n1)
  [ -n "$internal_found" ]
}
search_visible() {
  wait_for internal_search "$@" || return 1
  echo "$internal_found"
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

# pixel_is WID X Y "R,G,B": true when the pixel has that colour
pixel_is() { [ "$(pixel "$1" "$2" "$3")" = "$4" ]; }

# expect_pixel WID X Y "R,G,B": waits until the pixel has that colour
expect_pixel() {
  wait_for pixel_is "$1" "$2" "$3" "$4" \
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
  mw=$(search_visible tail --class '^FLTK$')
  [ -n "$mw" ] || fail "no message box"
  [ "${1:-Return}" = Escape ] || read_box
  xdotool mousemove --window "$mw" 5 5
  xdotool windowfocus "$mw" 2>/dev/null
  xdotool key "${1:-Return}"
}

# wait_exit PID -> waits for the process to end; its status is wait_exit's
wait_exit() {
  local pid=  # the program ending is what is waited for here
  wait_on "" proc_ended "$1" || { kill "$1"; fail "process $1 still running"; }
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
  wait_on "$probe_pid" grep -qx ready "$probe_out" || fail "box_probe not ready: $(cat "$probe_out")"
}
# probe_sent -> N, the most milliseconds from the map to the last event
probe_sent() {
  wait_on "$probe_pid" grep -q '^sent ' "$probe_out" || { kill "$probe_pid" 2>/dev/null; fail "box_probe saw no box: $(cat "$probe_out")"; }
  wait "$probe_pid"
  sed -n 's/^sent //p' "$probe_out"
}
# Whether events sent N ms after the map fell within a box's first half
# second: when not, a check of them proves nothing and is tried again.
within_reading() { [ "$1" -lt 500 ]; }
