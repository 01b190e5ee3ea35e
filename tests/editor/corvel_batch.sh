#!/usr/bin/env bash
# corvel in batch, with no display: corvel_batch.sh CORVEL FIXTURES
# Exact standard output, error stream, status and files of every form of
# the command line.
set -u
corvel=$1
src=$2
unset DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run NAME ARGS...: runs corvel, keeps NAME.out, NAME.err and NAME.rc
run() {
  local name=$1; shift
  "$corvel" "$@" >"$name.out" 2>"$name.err"
  echo $? >"$name.rc"
}
expect_rc() { [ "$(cat "$1.rc")" = "$2" ] || fail "$1: status $(cat "$1.rc"), expected $2 ($(cat "$1.err"))"; }
expect_out() { printf '%b' "$2" | cmp -s - "$1.out" || fail "$1: stdout was [$(cat "$1.out")]"; }
expect_err() { printf '%b' "$2" | cmp -s - "$1.err" || fail "$1: stderr was [$(cat "$1.err")]"; }
same() { cmp -s "$1" "$2" || { fail "$2 differs from $1"; diff "$1" "$2" | head -20 >&2; }; }
absent() { for f in "$@"; do [ ! -e "$f" ] || fail "$f should not exist"; done; }

# Every flag, repeated, out of order, in a folder whose name has a dot:
# only the last component loses its extension.
mkdir dir.old
cp "$src/lamp.cvl" dir.old/lamp.cvl
run all dir.old/lamp.cvl -esterel -ql -xfig -esterel
expect_rc all 0
expect_out all "reading dir.old/lamp.cvl\ngeneration of dir.old/lamp.fig\ngeneration of dir.old/lamp.ql\ngeneration of dir.old/lamp.strl\n"
same "$src/expected/lamp.fig" dir.old/lamp.fig
same "$src/expected/lamp.ql" dir.old/lamp.ql
same "$src/expected/lamp.strl" dir.old/lamp.strl
[ -s dir.old/lamp.cvl.log ] || fail "no trace file beside the chart"
fig2dev -L png dir.old/lamp.fig lamp.png 2>fig.err || fail "fig2dev refused lamp.fig"
[ -s fig.err ] && fail "fig2dev complained: $(cat fig.err)"

# A base name without extension, and one flag.
rm -f dir.old/lamp.fig dir.old/lamp.ql dir.old/lamp.strl
run one dir.old/lamp -xfig
expect_rc one 0
expect_out one "reading dir.old/lamp.cvl\ngeneration of dir.old/lamp.fig\n"
absent dir.old/lamp.ql dir.old/lamp.strl

# An .sct name reads the .cvl beside it.
cp "$src/lamp.cvl" lamp.cvl
echo "not a chart" > lamp.sct
run sct lamp.sct -ql
expect_rc sct 0
expect_out sct "reading lamp.cvl\ngeneration of lamp.ql\n"
same "$src/expected/lamp.ql" lamp.ql

# Unknown flags: nothing read or written.
rm -f lamp.fig lamp.ql lamp.cvl.log
run png lamp.cvl -xfig -png
expect_rc png 1
expect_out png ""
expect_err png "\`-png' option inconnue: tapez corvel -h pour en connaitre la liste\n\n"
absent lamp.fig lamp.cvl.log
run hflag lamp.cvl -h
expect_rc hflag 1
expect_err hflag "\`-h' option inconnue: tapez corvel -h pour en connaitre la liste\n\n"
run hextra -h extra
expect_rc hextra 1
expect_err hextra "\`extra' option inconnue: tapez corvel -h pour en connaitre la liste\n\n"

# A missing chart and a chart with a syntax error: status 1, no export.
run missing nowhere.cvl -xfig -ql
expect_rc missing 1
expect_out missing "reading nowhere.cvl\n"
grep -qx 'FILE NOT FOUND !' missing.err || fail "missing: no FILE NOT FOUND line"
absent nowhere.fig nowhere.ql
cp "$src/broken.cvl" broken.cvl
run broken broken.cvl -xfig -esterel
expect_rc broken 1
grep -qx 'ERROR about loading file : broken.cvl' broken.err || fail "broken: no loading error line"
absent broken.fig broken.strl
[ -s broken.cvl.log ] || fail "broken: no trace file"

# A file that cannot be written: reported, no "generation of" line for
# it, status 1; the other exports are still written.
mkdir lamp.fig
run unwritable lamp.cvl -xfig -ql
expect_rc unwritable 1
expect_out unwritable "reading lamp.cvl\ngeneration of lamp.ql\n"
grep -qx 'ERROR: cannot write the file lamp.fig' unwritable.err || fail "unwritable: no error line"

# Help and version.
run help -h
expect_rc help 0
same "$src/expected/help.txt" help.out
[ "$(wc -l <help.out)" = 23 ] || fail "help has $(wc -l <help.out) lines"
run version -v
expect_rc version 0
expect_out version "  CORVEL: SyncCharts editor version 3.4.2\n\n"

[ $failures = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "batch: all checks passed"
