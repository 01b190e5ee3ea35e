#!/usr/bin/env bash
# Runs one GUI test under a private Xvfb: run_gui_test.sh SECONDS COMMAND [ARGS...]
# The server picks a free display itself, so tests may run in parallel.
# SECONDS bounds the whole run, the server's start included: it only stops
# a hang, so it is set well above what the test takes on a busy machine.
# The command learns the end of that bound (GUI_TEST_DEADLINE, in seconds
# since the epoch) and the server's pid (GUI_XVFB_PID), so that its own
# waits end in time to say what they waited for, or at once when the
# server is gone. The server is always killed afterwards.
set -u
. "$(dirname "$0")/guilib.sh"  # proc_ended
limit=$1; shift
deadline=$((EPOCHSECONDS + limit))
work=$(mktemp -d)
# The server is asked to stop, and killed if it has not within 5 s: a
# server that hangs on its way out must not hold the test to CTest's limit.
cleanup() {
  if [ -n "${xpid:-}" ]; then
    kill "$xpid" 2>/dev/null
    for _ in $(seq 1 50); do
      proc_ended "$xpid" && break
      sleep 0.1
    done
    if ! proc_ended "$xpid"; then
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
# A loaded machine may take many seconds to start the server: it is waited
# for as long as it lives, and a server that ends says why at once.
started=$EPOCHREALTIME
until [ -s "$work/display" ]; do
  if proc_ended "$xpid"; then
    wait "$xpid"
    echo "run_gui_test: Xvfb ended with status $? before it took a display:" >&2
    cat "$work/xvfb.log" >&2
    xpid=
    exit 1
  fi
  if [ "$EPOCHSECONDS" -ge "$deadline" ]; then
    echo "run_gui_test: Xvfb took no display within the test's ${limit} s:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
# Said on every run: how long the server took tells a loaded machine.
echo "run_gui_test: Xvfb ready after $(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') s" >&2
export DISPLAY=:$(head -n1 "$work/display")
export GUI_TEST_DIR="$work" GUI_TEST_DEADLINE=$deadline GUI_XVFB_PID=$xpid
left=$((deadline - EPOCHSECONDS))
[ "$left" -gt 0 ] || left=1
timeout --kill-after=5 "$left" "$@"
rc=$?
[ $rc = 124 ] && echo "GUI test timed out: the whole run's ${limit} s are over" >&2
# Said on every run, so that the log of a test stopped by CTest shows
# whether the command itself had ended.
echo "run_gui_test: command ended with status $rc" >&2
exit $rc
