#!/usr/bin/env bash
# Runs one GUI test under a private Xvfb: run_gui_test.sh SECONDS COMMAND [ARGS...]
# The server picks a free display itself, so tests may run in parallel; the
# command is bounded by timeout and the server is always killed afterwards.
set -u
# GUI_TIME_FACTOR (default 1) stretches the bound for slower builds.
limit=$(( $1 * ${GUI_TIME_FACTOR:-1} )); shift
work=$(mktemp -d)
cleanup() {
  [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")
export GUI_TEST_DIR="$work"
timeout --kill-after=5 "$limit" "$@"
rc=$?
[ $rc = 124 ] && echo "GUI test timed out after ${limit}s" >&2
exit $rc
