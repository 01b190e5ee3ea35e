#!/usr/bin/env bash
# Runs one GUI test under a private Xvfb: run_gui_test.sh SECONDS COMMAND [ARGS...]
# The server picks a free display itself, so tests may run in parallel; the
# command is bounded by timeout and the server is always killed afterwards.
set -u
# GUI_TIME_FACTOR (default 1) stretches the bound for slower builds.
limit=$(( $1 * ${GUI_TIME_FACTOR:-1} )); shift
work=$(mktemp -d)
# xvfb_gone: the server has ended (a zombie counts: it is only waited for)
xvfb_gone() {
  local st
  st=$(cut -d' ' -f3 "/proc/$xpid/stat" 2>/dev/null) || return 0
  [ -z "$st" ] || [ "$st" = Z ]
}
# The server is asked to stop, and killed if it has not within 5 s: a
# server that hangs on its way out must not hold the test to CTest's limit.
cleanup() {
  if [ -n "${xpid:-}" ]; then
    kill "$xpid" 2>/dev/null
    for _ in $(seq 1 50); do
      xvfb_gone && break
      sleep 0.1
    done
    if ! xvfb_gone; then
      echo "run_gui_test: Xvfb still running 5 s after TERM: killed" >&2
      kill -KILL "$xpid" 2>/dev/null
    fi
    wait "$xpid" 2>/dev/null
  fi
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
# Said on every run, so that the log of a test stopped by CTest shows
# whether the command itself had ended.
echo "run_gui_test: command ended with status $rc" >&2
exit $rc
