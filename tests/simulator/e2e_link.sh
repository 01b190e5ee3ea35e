#!/usr/bin/env bash
# kelvane driven through the shared-memory link (-automemlink): one step
# per advance of the input clock, inputs set and outputs written by name,
# status 0 when the link ends; the lights follow the steps meanwhile. A
# dropped step answers with what it computed, 2 where it could not.
#   e2e_link.sh KELVANE EXAMPLES_DIR SHAREMEM_DRIVER SHAREMEM_RAW_DRIVER LINK_STEPPER
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/e2e_lib.sh"
KELVANE=$1 driver=$3 raw_driver=$4 stepper=$5
cp "$2/counter.blif" "$2/undefined.blif" "$GUI_TEST_DIR/"
c="$GUI_TEST_DIR/counter.blif"
expected=$'step 1: carry=0\nstep 2: carry=0\nstep 3: carry=0\nstep 4: carry=1\nstep 5: carry=0\nclient exit 0'

# the counter through the driver built on IOsharemem_server, then through
# the one that writes the record byte by byte
for d in "$driver" "$raw_driver"; do
  got=$(timeout 200 "$d" -i en -o carry -s 1,1,1,1,0 -t 90 -- "$KELVANE" "$c" -automemlink {} \
        2>"$GUI_TEST_DIR/err.txt")
  rc=$?
  [ "$rc" = 0 ] || fail "$(basename "$d") status $rc: $got $(cat "$GUI_TEST_DIR/err.txt")"
  [ "$got" = "$expected" ] || fail "$(basename "$d") says: $got"
done

# one step at a time, the lights checked between the steps
mkfifo "$GUI_TEST_DIR/cmd"
out="$GUI_TEST_DIR/out.txt" err="$GUI_TEST_DIR/err.txt"
# start_stepper: the stepper and kelvane, commands through fd 4
start_stepper() {
  "$stepper" -i en -o carry -- "$KELVANE" "$c" -automemlink {} <"$GUI_TEST_DIR/cmd" >"$out" 2>"$err" &
  pid=$!
  exec 4>"$GUI_TEST_DIR/cmd"
  open_simulator
}
# end_stepper WHAT: ends the link and checks the stepper's status
end_stepper() {
  echo end >&4
  wait_for grep -qx "client exit 0" "$out" || fail "no end$1: $(cat "$out" "$err")"
  exec 4>&-
  wait "$pid" || fail "stepper status $?: $(cat "$out" "$err")"
}
start_stepper
step() {  # step INPUTS EXPECTED-LINE
  echo "step $1" >&4
  wait_for grep -qx "$2" "$out" || fail "no '$2': $(cat "$out" "$err")"
}
STEP=initial; lights "REG:0=YELLOW REG:1=YELLOW LOC:0=RED OUT:0=RED"
step 1 "step 1: carry=0"
STEP=1; lights "REG:0=BLUE REG:1=YELLOW LOC:0=YELLOW OUT:0=YELLOW"
step 1 "step 2: carry=0"
STEP=2; lights "REG:0=YELLOW REG:1=BLUE LOC:0=BLUE OUT:0=YELLOW"
step 0 "step 3: carry=0"
STEP=3; lights "REG:0=YELLOW REG:1=BLUE LOC:0=YELLOW OUT:0=YELLOW"
# en unknown: the step is dropped, the lights stay
step 2 "step 4: carry=0"
sleep 0.3
STEP=4; lights "REG:0=YELLOW REG:1=BLUE LOC:0=YELLOW OUT:0=YELLOW"
step 1 "step 5: carry=0"
STEP=5; lights "REG:0=BLUE REG:1=BLUE LOC:0=YELLOW OUT:0=YELLOW"
end_stepper ""
no_window '^blif simulator$' || fail "window still shown"

# QUIT in the window leaves the link loop as well, with status 0
start_stepper
step 1 "step 1: carry=0"
STEP="before QUIT"; lights "REG:0=BLUE REG:1=YELLOW LOC:0=YELLOW OUT:0=YELLOW"
press QUIT
wait_for no_window '^blif simulator$' || fail "window still shown after QUIT"
end_stepper ""

# a driving side that keeps the lock: the window still answers, the step
# comes once the lock is given back; kept for good, QUIT still ends kelvane
start_stepper
step 1 "step 1: carry=0"
STEP="lock kept"; lights "REG:0=BLUE REG:1=YELLOW LOC:0=YELLOW OUT:0=YELLOW"
printf 'hold\ngo\n' >&4
sleep 0.3  # kelvane meets the kept lock
grep -q "step 2" "$out" && fail "a step while the lock was kept"
printf 'release\nawait\n' >&4
wait_for grep -qx "step 2: carry=0" "$out" || fail "no step after the release: $(cat "$out" "$err")"
STEP="after release"; lights "REG:0=YELLOW REG:1=BLUE LOC:0=BLUE OUT:0=YELLOW"
printf 'hold\ngo\n' >&4
sleep 0.3
press QUIT
wait_for no_window '^blif simulator$' || fail "window still shown after QUIT with the lock kept"
end_stepper " with the lock kept"

# outputs of a dropped step: 2 where the step could not evaluate them
got=$(cd "$GUI_TEST_DIR" && timeout 200 "$driver" -i a -o one,y,z -s 0,1,0 -t 90 -- \
      "$KELVANE" undefined.blif -automemlink {} 2>"$err" &
      pid=$!
      mw=$(find_window '^Messages$') || exit 1
      xdotool mousemove --sync --window "$mw" 200 300
      xdotool windowfocus "$mw" 2>/dev/null
      xdotool key Escape
      wait "$pid")
rc=$?
[ "$rc" = 0 ] || fail "driver status $rc for undefined through the link: $got $(cat "$err")"
[ "$got" = $'step 1: one=1 y=0 z=2\nstep 2: one=1 y=2 z=2\nstep 3: one=1 y=0 z=2\nclient exit 0' ] \
  || fail "undefined through the link: $got $(cat "$err")"
echo "link: ok"
