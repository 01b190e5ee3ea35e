#!/usr/bin/env bash
# The "Messages" window driven with xdotool: its list, a save typed into the
# file selector (twice to the same file), a save over another file that
# asks first (Cancel, then Replace), a cancelled selector, a save that
# fails with a message box naming the file, and "Quit".
set -u
. "$(dirname "$0")/../gui/guilib.sh"
prog=$1
out="$GUI_TEST_DIR/out.txt"
text="$GUI_TEST_DIR/report_in"
printf 'first line\n\n50%% of %%s done\nlast line\n' >"$text"
cd "$GUI_TEST_DIR"
"$prog" "$text" >"$out" 2>&1 &
pid=$!
wid=$(find_window '^Messages$') || exit 1  # fail() ran in the subshell
wait_for grep -qx 'window \[Messages\] 490x570' "$out" || fail "no Messages window: $(cat "$out")"
grep -A4 'window \[Messages\]' "$out" | grep '^line' >"$GUI_TEST_DIR/lines"
printf 'line [first line]\nline []\nline [50%% of %%s done]\nline [last line]\n' \
  | diff - "$GUI_TEST_DIR/lines" || fail "list lines differ"

# save_as NAME ERASE: press "save"; the selector opens in the current
# directory with the last file name chosen preset in its field; erase that
# many characters at the end and type NAME (relative to that directory, one
# key at a time, as a user would), then press Return.
save_as() {
  click "$wid" 105 545
  local fw
  fw=$(find_window '^save message$') || exit 1  # fail() ran in the subshell
  sleep 0.3   # the selector fills its list before it takes keys
  xdotool mousemove --sync --window "$fw" 100 100
  xdotool windowfocus "$fw" 2>/dev/null
  xdotool key End
  [ "$2" -gt 0 ] && xdotool key --repeat "$2" --delay 5 BackSpace
  xdotool type --delay 20 "$1"
  xdotool key Return
  wait_for bash -c "! xdotool search --onlyvisible --name '^save message$' >/dev/null 2>&1" \
    || fail "selector still open after saving to $1"
}
saved="$GUI_TEST_DIR/saved.txt"
save_as saved.txt 0
wait_for cmp -s "$text" "$saved" || fail "saved file differs: $(od -c "$saved" | head)"
save_as saved.txt 9
sleep 0.3
cmp -s "$text" "$saved" || fail "second save differs: $(od -c "$saved" | head)"
# (the file this report was saved to is its own: no question above)
grep -q 'replace it?' "$out" && fail "asked before the report's own file: $(cat "$out")"

# a save over another file asks first, naming it: Cancel writes nothing,
# Replace writes the report
other="$GUI_TEST_DIR/other.txt"
printf 'not a report\n' >"$other"
cp "$other" "$other.first"
questions_above() { [ "$(grep -cxF 'replace it?]' "$out")" -gt "$1" ]; }
save_as other.txt 9
wait_for questions_above 0 || fail "no question before $other is replaced: $(cat "$out")"
grep -B1 -xF 'replace it?]' "$out" | grep -qxF "label [$other" || fail "the question does not name $other: $(cat "$out")"
dismiss_box Escape
sleep 0.3
cmp -s "$other.first" "$other" || fail "Cancel changed $other"
save_as other.txt 9
wait_for questions_above 1 || fail "no second question before $other is replaced: $(cat "$out")"
dismiss_box Return
wait_for cmp -s "$text" "$other" || fail "Replace did not write $other: $(cat "$other")"

# a cancelled selector writes nothing and leaves the window open
click "$wid" 105 545
fw=$(find_window '^save message$') || exit 1  # fail() ran in the subshell
sleep 0.3
xdotool mousemove --sync --window "$fw" 100 100
xdotool windowfocus "$fw" 2>/dev/null
xdotool key Escape
wait_for bash -c "! xdotool search --onlyvisible --name '^save message$' >/dev/null 2>&1" \
  || fail "selector not cancelled"
search_visible head --name '^Messages$' >/dev/null || fail "Messages closed by a cancel"

# a failed save shows a message box naming the file
bad="$GUI_TEST_DIR/no_such_dir/lost.txt"
# (after a cancel the selector still proposes the last name)
save_as no_such_dir/lost.txt 9
wait_for grep -q "^label \[.*$bad" "$out" || fail "no box naming $bad: $(cat "$out")"
dismiss_box
[ -e "$bad" ] && fail "$bad exists"
sleep 0.3
grep -q returned "$out" && fail "the window closed after a failed save"

click "$wid" 275 545
wait_exit "$pid" || fail "exit status $?"
grep -qx returned "$out" || fail "program said: $(cat "$out")"
echo "messages window: ok"
