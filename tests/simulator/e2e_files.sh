#!/usr/bin/env bash
# What kelvane does with its file: a missing .blif (the .log of an earlier
# run stays as it was), another extension (the .blif of the same base name
# is loaded and the trace written beside it), a read-only trace and one
# cut short by a file-size limit (said, the circuit still steps), a trace
# file it must not write, a syntax error, a failed pre-pass and a row
# longer than its names, with messages and statuses.
#   e2e_files.sh KELVANE_PROBED EXAMPLES_DIR
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/e2e_lib.sh"
KELVANE=$1
d=$GUI_TEST_DIR

# missing circuit: message box, status 1, old trace untouched
printf 'trace of an earlier run\n' >"$d/gone.log"
start_kelvane "$d/gone.txt"
wait_for has_text "label [file $d/gone.blif not found!
]" || fail "box says: $(cat "$out" "$err")"
dismiss
expect_status "$pid" 1
[ "$(cat "$d/gone.log")" = "trace of an earlier run" ] || fail "gone.log changed"

# a directory or a named pipe where the circuit should be: the same box,
# status 1, no crash, no wait, the old trace untouched
for kind in dir fifo; do
  if [ $kind = dir ]; then mkdir "$d/$kind.blif"; else mkfifo "$d/$kind.blif"; fi
  printf 'trace of an earlier run\n' >"$d/$kind.log"
  start_kelvane "$d/$kind.blif"
  wait_for has_text "label [file $d/$kind.blif not found!
]" || fail "$kind: box says: $(cat "$out" "$err")"
  dismiss
  expect_status "$pid" 1
  [ "$(cat "$d/$kind.log")" = "trace of an earlier run" ] || fail "$kind.log changed"
done

# another extension: the .blif of the same base name, trace beside it
cp "$2/counter.blif" "$d/other.blif"
start_kelvane "$d/other.txt"
open_simulator
STEP=initial; lights "REG:0=YELLOW REG:1=YELLOW LOC:0=RED OUT:0=RED"
press QUIT
expect_status "$pid" 0
grep -q -- "-->" "$d/other.log" || fail "no trace in other.log"

# a read-only trace (judged on its mode bits: root could write it) is
# kept; the circuit loads and steps without trace, which is said
cp "$2/counter.blif" "$d/ro.blif"
printf 'notes\n' >"$d/ro.log"; chmod 444 "$d/ro.log"
start_kelvane "$d/ro.blif"
open_simulator
STEP="GO, read-only trace"; tick signal 1; press GO
lights "REG:0=BLUE REG:1=YELLOW LOC:0=YELLOW OUT:0=YELLOW"
press QUIT
expect_status "$pid" 0
expect_err "WARNING: trace file $d/ro.log cannot be written: the circuit is loaded without trace"
[ "$(cat "$d/ro.log")" = notes ] || fail "ro.log changed"

# a file-size limit smaller than the trace, with its default action (which
# would kill the program): the cut trace is said once, the window steps
cp "$2/counter.blif" "$d/small.blif"
( ulimit -f 1; exec env --default-signal=XFSZ "$KELVANE" "$d/small.blif" ) >"$out" 2>"$err" &
pid=$!
open_simulator
STEP="GO, trace cut short"; tick signal 1; press GO
lights "REG:0=BLUE REG:1=YELLOW LOC:0=YELLOW OUT:0=YELLOW"
press QUIT
expect_status "$pid" 0
expect_err "WARNING: trace file $d/small.log could not be written: the trace is incomplete"
[ "$(grep -c 'could not be written' "$err")" = 1 ] || fail "cut trace said more than once: $(cat "$err")"
[ "$(wc -c <"$d/small.log")" -le 1024 ] || fail "small.log beyond the limit"

# the trace file is never the circuit (through a symbolic link, which is
# not followed, or a hard link), never a named pipe, never the file named
# on the command line: a box, status 1, every file as it was
cp "$2/counter.blif" "$d/t.blif"
circuit=$(cat "$d/t.blif")
for kind in symlink hardlink fifo named; do
  rm -f "$d/t.log"
  arg="$d/t.blif" why="is not a regular file!"
  case $kind in
    symlink) ln -s t.blif "$d/t.log" ;;
    hardlink) ln "$d/t.blif" "$d/t.log"; why="is the circuit itself: not overwritten!" ;;
    fifo) mkfifo "$d/t.log" ;;
    named) printf 'notes\n' >"$d/t.log"; arg="$d/t.log"
           why="is the file given on the command line: not overwritten!" ;;
  esac
  start_kelvane "$arg"
  wait_for has_text "label [trace file $d/t.log $why
]" || fail "$kind: box says: $(cat "$out" "$err")"
  dismiss
  expect_status "$pid" 1
  [ "$(cat "$d/t.blif")" = "$circuit" ] || fail "$kind: the circuit changed"
  [ $kind = named ] && { [ "$(cat "$d/t.log")" = notes ] || fail "named: t.log changed"; }
done
no_window '^blif simulator$' || fail "window shown"

# syntax error: the parser's message, then the box
printf '.model bad\n.inputs\n.outputs y\n.names y\n1\n.end\n' >"$d/bad.blif"
start_kelvane "$d/bad.blif"
wait_for has_text "label [parse error in file $d/bad.blif
]" || fail "box says: $(cat "$out" "$err")"
grep -q "syntax error" "$err" || fail "no parser message: $(cat "$err")"
dismiss
expect_status "$pid" 1

# failed pre-pass (a name both input and output): status 1, no box
printf '.model both\n.inputs a\n.outputs a\n.names a\n1\n.end\n' >"$d/both.blif"
start_kelvane "$d/both.blif"
expect_status "$pid" 1
grep -q "PARSING ERROR: sets of inputs and outputs are not exclusive !" "$err" \
  || fail "no pre-pass message: $(cat "$err")"
grep -q '^label' "$out" && fail "box for a failed pre-pass: $(cat "$out")"

# a row longer than its names: status 1, the variable named
printf '.model long\n.inputs a\n.outputs y\n.names a y\n1 1 1\n.end\n' >"$d/long.blif"
start_kelvane "$d/long.blif"
expect_status "$pid" 1
expect_err "error in blif definition about y variable"
no_window '^blif simulator$' || fail "window shown"
echo "files: ok"
