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
# A missing chart creates no trace, and leaves the trace of an earlier
# read as it was.
echo "trace of an earlier read" >gone.cvl.log
for name in nowhere gone; do
  run missing $name.cvl -xfig -ql
  expect_rc missing 1
  expect_out missing "reading $name.cvl\n"
  grep -qx 'FILE NOT FOUND !' missing.err || fail "missing $name: no FILE NOT FOUND line"
  absent $name.fig $name.ql
done
absent nowhere.cvl.log
[ "$(cat gone.cvl.log)" = "trace of an earlier read" ] || fail "missing: gone.cvl.log changed"
cp "$src/broken.cvl" broken.cvl
run broken broken.cvl -xfig -esterel
expect_rc broken 1
grep -qx 'ERROR about loading file : broken.cvl' broken.err || fail "broken: no loading error line"
absent broken.fig broken.strl
[ -s broken.cvl.log ] || fail "broken: no trace file"
# The reason names tokens as the file writes them.
grep -qxF "syntax error, unexpected 'Star:', expecting 'Sensor:'" broken.err \
  || fail "broken: reason was [$(head -1 broken.err)]"
sed 's/^press: pure,$/press: pure: x,/' "$src/lamp.cvl" >colon.cvl
run colon colon.cvl -esterel
expect_rc colon 1
expect_err colon "syntax error, unexpected ':', expecting ',' or ';'\nERROR about loading file : colon.cvl\n"
absent colon.strl

# Triggers of a tab, a line end or a carriage return never hold: the
# Esterel module is the one of the chart without those transitions.
mkdir blank
{ sed -e '$d' -e 's/"<other> level" \/ $/&,/' "$src/lamp.cvl"
  printf 'From: 0 To: 1 Type: 1 By: : 6 2.5 "\t" / ,\n'
  printf 'From: 1 To: 0 Type: 0 By: : 6 5 "\n" / ,\n'
  printf 'From: 2 To: 1 Type: 1 By: : 9 6 "\r" / ,\n'
  printf 'From: 0 To: 1 Type: 2 By: : 7 3 "\r\n" / \n;\n'; } >blank/lamp.cvl
grep -q '"<other> level" / ,$' blank/lamp.cvl || fail "blank: fixture not built: $(tail -8 blank/lamp.cvl)"
run blank blank/lamp.cvl -esterel
expect_rc blank 0
expect_out blank "reading blank/lamp.cvl\ngeneration of blank/lamp.strl\n"
same "$src/expected/lamp.strl" blank/lamp.strl

# Names that are Esterel keywords (one of each kind in the fixture) are
# written under free names, the same way everywhere, each renaming said.
cp "$src/keywords.cvl" keywords.cvl
run keywords keywords.cvl -esterel
expect_rc keywords 0
expect_out keywords "reading keywords.cvl\ngeneration of keywords.strl\n"
same "$src/expected/keywords.strl" keywords.strl
grep -qx 'Esterel export: input "timeout" is named timeout_2' keywords.err || fail "keywords: $(cat keywords.err)"
[ "$(grep -c '^Esterel export: [a-z ]* "[A-Za-z]*" is named [A-Za-z]*_[12]$' keywords.err)" = 17 ] \
  || fail "keywords: renamings said: $(cat keywords.err)"

# An immediate trigger ("#") is written as Esterel takes it: "immediate"
# once, before the whole delay, in the cases of both aborts and in the
# suspensions of a state and of its run. A "#" between two words ends the
# first: "go and#stop" is "[go and stop]", not the undeclared "andstop".
cp "$src/hold.cvl" hold.cvl
run hold hold.cvl -esterel
expect_rc hold 0
expect_err hold ""
same "$src/expected/hold.strl" hold.strl

# A run renaming new/old: old is a signal of the run module, written as
# that module's own export writes it (its input timeout is timeout_2 there,
# as it has a timeout_1), whether the caller has a timeout of its own (Own)
# or not (Main). The run's chart is read beside the caller's, with no
# "reading" line and no trace; each chart exported, the names agree.
mkdir runs
cp "$src/runs/Main.cvl" "$src/runs/Own.cvl" "$src/runs/Sub.cvl" runs/
for m in Main Own; do
  run $m runs/$m.cvl -esterel
  expect_rc $m 0
  expect_out $m "reading runs/$m.cvl\ngeneration of runs/$m.strl\n"
  grep -qx 'Esterel export: run "Sub" signal "timeout" is named timeout_2' $m.err || fail "$m: $(cat $m.err)"
  grep -qx '            run Sub\[signal go/timeout_2\]' runs/$m.strl || fail "$m: $(grep 'run Sub' runs/$m.strl)"
done
absent runs/Sub.cvl.log
run Sub runs/Sub.cvl -esterel
expect_rc Sub 0
# inputs FILE: the inputs that an Esterel module declares
inputs() { sed -n '/^input$/,/^;$/p' "$1" | sed -e '1d' -e '$d' -e 's/[:,].*//'; }
[ "$(inputs runs/Sub.strl | tr '\n' ' ')" = "timeout_2 timeout_1 " ] || fail "Sub: inputs $(inputs runs/Sub.strl)"
for m in Main Own; do
  for pair in $(sed -n 's/^ *run Sub\[signal \(.*\)\]$/\1/p' runs/$m.strl | tr -d ' ' | tr ',' ' '); do
    inputs runs/$m.strl | grep -qx "${pair%%/*}" || fail "$m: ${pair%%/*} is no input of $m"
    inputs runs/Sub.strl | grep -qx "${pair#*/}" || fail "$m: ${pair#*/} is no input of Sub"
  done
done
# Own's own timeout is another signal, under its own new name.
grep -qx '             case timeout_1 do' runs/Own.strl || fail "Own: its timeout not renamed"

# Without the run module's chart that name cannot be known: the Esterel
# export is refused, naming the run and the signal; the old module stays,
# the other exports are written.
mkdir lone && cp "$src/runs/Main.cvl" lone/ && echo "old strl" >lone/Main.strl
run lone lone/Main.cvl -xfig -esterel -ql
expect_rc lone 1
expect_out lone "reading lone/Main.cvl\ngeneration of lone/Main.fig\ngeneration of lone/Main.ql\n"
expect_err lone 'Esterel export: run "Sub" renames the signal "timeout", a keyword, but its chart lone/Sub.cvl cannot be read: no module written\nERROR: cannot write the file lone/Main.strl\n'
[ "$(cat lone/Main.strl)" = "old strl" ] || fail "lone: lone/Main.strl changed"

# The example's timeout, in its declaration and both triggers.
cp "$src/../../../examples/traffic.cvl" traffic.cvl
run traffic traffic.cvl -esterel
expect_rc traffic 0
expect_err traffic 'Esterel export: input "timeout" is named timeout_1\n'
grep -qw timeout traffic.strl && fail "traffic: timeout left in traffic.strl"
grep -qx 'timeout_1' traffic.strl || fail "traffic: timeout_1 not declared"
[ "$(grep -cx '             case timeout_1 do' traffic.strl)" = 2 ] || fail "traffic: triggers not renamed"

# A name that the triggers read as an operator cannot be renamed: the
# Esterel export is refused with its reason, the old module stays, the
# other exports are written.
sed 's/^count: integer$/count: integer,\nor: pure/' "$src/lamp.cvl" >refuse.cvl
grep -qx 'or: pure' refuse.cvl || fail "refuse: fixture not built"
echo "old strl" >refuse.strl
run refuse refuse.cvl -xfig -esterel -ql
expect_rc refuse 1
expect_out refuse "reading refuse.cvl\ngeneration of refuse.fig\ngeneration of refuse.ql\n"
expect_err refuse 'Esterel export: output "or" is the keyword or, which the triggers read as an operator: no module written\nERROR: cannot write the file refuse.strl\n'
[ "$(cat refuse.strl)" = "old strl" ] || fail "refuse: refuse.strl changed"
[ -s refuse.fig ] && [ -s refuse.ql ] || fail "refuse: the other exports were not written"

# A file that cannot be written: reported, no "generation of" line for
# it, status 1; the other exports are still written.
mkdir lamp.fig
run unwritable lamp.cvl -xfig -ql
expect_rc unwritable 1
expect_out unwritable "reading lamp.cvl\ngeneration of lamp.ql\n"
grep -qx 'ERROR: cannot write the file lamp.fig' unwritable.err || fail "unwritable: no error line"

# A full disk: every export fails, the old files stay whole, no
# "generation of" line, status 1. A file-size limit makes the kernel refuse
# the writes as a full file system does.
mkdir full && cp "$src/lamp.cvl" full/lamp.cvl
for e in fig ql strl; do echo "old $e" >full/lamp.$e; done
# Its output goes through pipes, which the limit does not touch.
{ ( trap '' XFSZ; ulimit -f 0; exec "$corvel" full/lamp.cvl -xfig -ql -esterel ) 2>&1 1>&3 |
    cat >fsize.err; echo "${PIPESTATUS[0]}" >fsize.rc; } 3>&1 | cat >fsize.out
expect_rc fsize 1
expect_out fsize "reading full/lamp.cvl\n"
for e in fig ql strl; do
  [ "$(cat full/lamp.$e)" = "old $e" ] || fail "fsize: full/lamp.$e changed"
  grep -qx "ERROR: cannot write the file full/lamp.$e" fsize.err || fail "fsize: no error line for lamp.$e"
done
[ "$(ls full | wc -l)" = 5 ] || fail "fsize: temporary files left: $(ls full)"
# The same on a small file system that is really full, where a private
# mount namespace can be had.
if unshare -m true 2>/dev/null; then
  mkdir tiny
  unshare -m sh -c '
    mount -t tmpfs -o size=64k tmpfs tiny || exit 99
    cp "$2/lamp.cvl" tiny/lamp.cvl && echo "old fig" >tiny/lamp.fig || exit 98
    dd if=/dev/zero of=tiny/filler bs=1k 2>/dev/null
    "$1" tiny/lamp.cvl -xfig -esterel >tmpfs.out 2>tmpfs.err
    echo $? >tmpfs.rc
    cat tiny/lamp.fig >tmpfs.fig; ls tiny >tmpfs.ls' sh "$corvel" "$src"
  if [ -f tmpfs.rc ]; then
    expect_rc tmpfs 1
    expect_out tmpfs "reading tiny/lamp.cvl\n"
    [ "$(cat tmpfs.fig)" = "old fig" ] || fail "tmpfs: lamp.fig changed"
    grep -qx "ERROR: cannot write the file tiny/lamp.fig" tmpfs.err || fail "tmpfs: no fig error line"
    grep -qx "ERROR: cannot write the file tiny/lamp.strl" tmpfs.err || fail "tmpfs: no strl error line"
    [ "$(cat tmpfs.ls | tr '\n' ' ')" = "filler lamp.cvl lamp.cvl.log lamp.fig " ] || fail "tmpfs: left $(cat tmpfs.ls)"
  fi
fi

# A file-size limit with its default action (which kills the process):
# the writes it stops fail as on a full disk, the old files stay
# byte-identical, no temporary file is left, and a trace cut short is said
# once while the rest goes on (the .ql, below the limit, is written).
mkdir limit
{
  printf 'Name: Big : basic_model:;\nType:\n;\nInput:\na: pure\n;\nSensor:\n;\nOutput:\n;\n'
  printf 'Local:\n;\nVariable:\n;\nRun:\n;\nFunction:\n;\nConstant:\n;\nAction:\n;\nStar:\n'
  # One awk for the 300 states and their chain: a shell loop forking per
  # line took most of the test's time on a loaded machine.
  awk 'BEGIN {
    for (i = 0; i < 300; i++)
      printf "NS: \"S%d\" %d %d : -1 : %s\n", i, i % 20 * 3, int(i / 20) * 3, i < 299 ? "," : ""
    printf ";\nTransition:\nFrom: -1 To: 0 Type: 1 By: : 1 1 \"\" / ,\n"
    for (i = 0; i < 299; i++)
      printf "From: %d To: %d Type: 1 By: : 1 1 \"a\" / %s\n", i, i + 1, i < 298 ? "," : ""
    printf ";\n"
  }'
} >limit/big.cvl
for e in fig ql strl; do echo "old $e" >limit/big.$e; done
( ulimit -f 64; exec env --default-signal=XFSZ "$corvel" limit/big.cvl -xfig -ql -esterel ) \
  >fbig.out 2>fbig.err
echo $? >fbig.rc
expect_rc fbig 1
expect_out fbig "reading limit/big.cvl\ngeneration of limit/big.ql\n"
for e in fig strl; do
  [ "$(cat limit/big.$e)" = "old $e" ] || fail "fbig: limit/big.$e changed"
  grep -qx "ERROR: cannot write the file limit/big.$e" fbig.err || fail "fbig: no error line for big.$e"
done
[ "$(grep -c 'big.cvl.log could not be written: the trace is incomplete' fbig.err)" = 1 ] \
  || fail "fbig: the cut trace is not said once: $(cat fbig.err)"
[ "$(wc -c <limit/big.ql)" -gt 20000 ] || fail "fbig: big.ql not written"
[ "$(ls limit | tr '\n' ' ')" = "big.cvl big.cvl.log big.fig big.ql big.strl " ] \
  || fail "fbig: temporary files left: $(ls limit)"

# A read-only trace is kept, also for root (judged on its mode bits); the
# chart is read and exported without it.
mkdir rotrace && cp "$src/lamp.cvl" rotrace/lamp.cvl
echo "kept trace" >rotrace/lamp.cvl.log; chmod 444 rotrace/lamp.cvl.log
run rotrace rotrace/lamp.cvl -ql
expect_rc rotrace 0
expect_out rotrace "reading rotrace/lamp.cvl\ngeneration of rotrace/lamp.ql\n"
expect_err rotrace "ERROR: rotrace/lamp.cvl.log is read-only: no trace written\n"
[ "$(cat rotrace/lamp.cvl.log)" = "kept trace" ] || fail "rotrace: the trace was emptied"
same "$src/expected/lamp.ql" rotrace/lamp.ql

# A folder that refuses new files refuses an export even when the file
# itself is writable: it is written through a new file beside it. Root
# ignores the folder's mode, so it runs without its override capability
# where it can drop it (else this check is skipped).
drop=()
[ "$(id -u)" = 0 ] && drop=(setpriv --bounding-set -dac_override,-dac_read_search)
if "${drop[@]}" true 2>/dev/null; then
  mkdir shut && cp "$src/lamp.cvl" shut/lamp.cvl && echo "old fig" >shut/lamp.fig
  chmod 555 shut
  "${drop[@]}" "$corvel" shut/lamp.cvl -xfig >shut.out 2>shut.err
  echo $? >shut.rc
  chmod 755 shut
  expect_rc shut 1
  expect_out shut "reading shut/lamp.cvl\n"
  grep -qx "ERROR: cannot write the file shut/lamp.fig" shut.err || fail "shut: no error line"
  [ "$(cat shut/lamp.fig)" = "old fig" ] || fail "shut: lamp.fig changed"
  [ "$(ls shut | tr '\n' ' ')" = "lamp.cvl lamp.fig " ] || fail "shut: left $(ls shut)"
else
  echo "SKIP: cannot drop the override of folder modes here"
fi

# Exports through a symbolic link land in its target; a read-only export
# is refused and kept.
mkdir store links
cp "$src/lamp.cvl" links/lamp.cvl
echo old >store/lamp.fig
ln -s ../store/lamp.fig links/lamp.fig
echo "old ql" >links/lamp.ql; chmod 444 links/lamp.ql
run linked links/lamp.cvl -xfig -ql
expect_rc linked 1
expect_out linked "reading links/lamp.cvl\ngeneration of links/lamp.fig\n"
[ -L links/lamp.fig ] || fail "linked: the link was replaced"
same "$src/expected/lamp.fig" store/lamp.fig
grep -qx "ERROR: cannot write the file links/lamp.ql" linked.err || fail "linked: no error line for lamp.ql"
[ "$(cat links/lamp.ql)" = "old ql" ] || fail "linked: read-only lamp.ql changed"

# Named pipes where a chart, its trace or an export is expected: reported
# by name, never opened (timeout bounds a program that would block).
mkdir pipes
cp "$src/lamp.cvl" pipes/lamp.cvl
mkfifo pipes/lamp.cvl.log pipes/lamp.strl pipes/p.cvl
( cd pipes && timeout 10 "$corvel" lamp.cvl -esterel -ql >../pipes.out 2>../pipes.err; echo $? >../pipes.rc )
expect_rc pipes 1
expect_out pipes "reading lamp.cvl\ngeneration of lamp.ql\n"
grep -qx "ERROR: lamp.cvl.log is not a regular file: no trace written" pipes.err || fail "pipes: no trace line"
grep -qx "ERROR: cannot write the file lamp.strl" pipes.err || fail "pipes: no strl line"
[ -p pipes/lamp.strl ] && [ -p pipes/lamp.cvl.log ] || fail "pipes: a pipe was replaced"
( cd pipes && timeout 10 "$corvel" p.cvl -xfig >../pchart.out 2>../pchart.err; echo $? >../pchart.rc )
expect_rc pchart 1
expect_err pchart "ERROR: p.cvl is not a regular file\nFILE NOT FOUND !\n"
absent pipes/p.fig

# Names up to the 255 bytes a file name may have: every file whose own
# name is legal is written (through a temporary file in the same folder,
# none left behind), also over an old export. An export whose name would
# pass the limit is refused by name, the others are still written.
mkdir long
for n in 247 251; do
  name=long/$(head -c "$n" /dev/zero | tr '\0' c)
  cp "$src/lamp.cvl" "$name.cvl"
  echo old >"$name.fig"
  run long$n "$name.cvl" -xfig -ql -esterel
  same "$src/expected/lamp.fig" "$name.fig"
  same "$src/expected/lamp.ql" "$name.ql"
  if [ "$n" = 247 ]; then
    expect_rc long$n 0
    expect_out long$n "reading $name.cvl\ngeneration of $name.fig\ngeneration of $name.ql\ngeneration of $name.strl\n"
    same "$src/expected/lamp.strl" "$name.strl"
    [ -s "$name.cvl.log" ] || fail "long$n: no trace file"
    expected_files=5  # .cvl, .fig, .ql, .strl and the trace
  else
    # NAME.strl is 256 bytes long
    expect_rc long$n 1
    expect_out long$n "reading $name.cvl\ngeneration of $name.fig\ngeneration of $name.ql\n"
    grep -qxF "ERROR in cvl_tpen_fichier::put_strl5: cannot write $name.strl: File name too long" long$n.err \
      || fail "long$n: no reason for $name.strl: $(cat long$n.err)"
    grep -qxF "ERROR: cannot write the file $name.strl" long$n.err || fail "long$n: no error line"
    expected_files=3  # the trace NAME.cvl.log would be 259 bytes long
  fi
  [ "$(ls long | wc -l)" = "$expected_files" ] || fail "long$n: files left: $(ls long | cut -c"$n"-)"
  rm -f long/*
done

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
