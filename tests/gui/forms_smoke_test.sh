#!/usr/bin/env bash
# The blue box shows at its place, and a click on the button ends the program.
set -u
. "$(dirname "$0")/guilib.sh"
prog=$1
out="$GUI_TEST_DIR/out.txt"
"$prog" >"$out" 2>&1 &
pid=$!
wid=$(find_window '^forms smoke$') || exit 1  # fail() ran in the subshell
expect_pixel "$wid" 50 30 "0,0,255"
expect_pixel "$wid" 5 5 "192,192,192"
click "$wid" 150 90
wait_exit "$pid" || fail "exit status $?"
grep -qx pressed "$out" || fail "program said: $(cat "$out")"
echo "forms smoke: ok"
