#!/usr/bin/env bash
# run_gui_test.sh with stand-ins for Xvfb on PATH: a server that ends at
# once fails the test at once with the server's own words; a server slow
# to start is waited for; one that never takes a display is stopped at
# the test's bound, and killed.
set -u
runner=$(cd "$(dirname "$0")" && pwd)/run_gui_test.sh
real=$(command -v Xvfb) || { echo "FAIL: no Xvfb"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# stand_in BODY: Xvfb on PATH is a script of that body
stand_in() {
  mkdir -p "$work/bin"
  printf '#!/usr/bin/env bash\n%s\n' "$1" >"$work/bin/Xvfb"
  chmod +x "$work/bin/Xvfb"
}
# run SECONDS COMMAND...: the runner with the stand-in; sets rc, err, took
run() {
  local t=$SECONDS
  PATH="$work/bin:$PATH" "$runner" "$@" 2>"$work/err" >/dev/null
  rc=$? took=$((SECONDS - t)) err=$(cat "$work/err")
}

# Ends at once: the test fails in a few seconds, not at its 300 s bound.
stand_in 'echo "Fatal server error: no screens found (stand-in)" >&2; exit 1'
run 300 true
[ "$rc" != 0 ] || fail "a server that ended passed the test"
[ "$took" -lt 8 ] || fail "a server that ended was waited for $took s"
[[ $err == *"no screens found (stand-in)"* ]] || fail "the server's words not shown: $err"
[[ $err == *"Xvfb ended with status 1"* ]] || fail "its end not said: $err"

# Slow to start: waited for, and the command runs on its display.
stand_in "sleep 3; exec '$real' \"\$@\""
run 300 xdotool getdisplaygeometry
[ "$rc" = 0 ] || fail "a slow server failed the test ($rc): $err"
[[ $err =~ "Xvfb ready after "([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -ge 3 ] || fail "the wait not said: $err"

# Never takes a display: stopped at the bound, the stand-in killed.
stand_in "echo \$\$ >'$work/pid'; exec sleep 1000"
run 2 true
[ "$rc" != 0 ] || fail "a server without a display passed the test"
[[ $err == *"took no display within the test's 2 s"* ]] || fail "the bound not said: $err"
sleep 0.5
if kill -0 "$(cat "$work/pid")" 2>/dev/null; then
  fail "the stand-in still runs"
  kill "$(cat "$work/pid")"
fi

[ $failures = 0 ] && echo "run_gui_test: ok"
exit $((failures > 0))
