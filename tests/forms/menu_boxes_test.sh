#!/usr/bin/env bash
# Boxes asked from a menu picked with the mouse take the keyboard once
# they could be read: Tab, Shift+Tab and the arrows move the focus through
# their buttons and space presses the focused one; an input box takes the
# typed text. The keyboard focus is on the root window, where X leaves it
# when the window that had it closes: keys go to the window under the
# pointer (the box, which comes up under it), and no focus-in says so.
# menu_boxes_test.sh GUI_MENU_BOXES
set -u
. "$(dirname "$0")/../gui/guilib.sh"
prog=$1
out="$GUI_TEST_DIR/out.txt"
"$prog" >"$out" 2>&1 &
pid=$!
M=$(find_window '^menu boxes$') || exit 1
root=$(xdotool search --maxdepth 0 --name '' | head -n1)
[ -n "$root" ] || fail "no root window"
windows() { xdotool search --onlyvisible --name '' 2>/dev/null | grep -vx "$root"; }
shown_besides() { [ -n "$(windows | grep -vx "$M" | grep -vx "${1:-}")" ]; }
# ask ITEM: picks the menu's item (1 to 3) with the mouse and waits for its box
ask() {
  local popup
  xdotool windowfocus "$root"
  click "$M" 50 25
  wait_for shown_besides || fail "the menu did not open"
  popup=$(windows | grep -vx "$M" | tail -n1)
  read -r px py ph < <(xdotool getwindowgeometry "$popup" |
    awk '/Position/ { split($2, p, ","); x = p[1]; y = p[2] } /Geometry/ { split($2, s, "x"); print x, y, s[2] }')
  xdotool mousemove "$((px + 20))" "$((py + ph * (2 * $1 - 1) / 6))" click 1
  wait_for sh -c "! xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx $popup" ||
    fail "the menu did not close"
  wait_for shown_besides "$popup" || fail "no box for item $1"
}
# answers ITEM LINE KEY...: once its box could be read, the keys, and
# nothing else, give the line
answers() {
  local item=$1 line=$2 n
  shift 2
  n=$(grep -cxF "$line" "$out")
  ask "$item"
  read_box
  xdotool key "$@"
  wait_for has "$line" $((n + 1)) || fail "$* in box $item: no '$line' in: $(cat "$out")"
}
has() { [ "$(grep -cxF "$1" "$out")" -ge "$2" ]; }

# Save is the default; Cancel is to its right, Discard to its left
answers 1 "choice=1" space
answers 1 "choice=0" Tab space
answers 1 "choice=2" shift+Tab space
# No, left of Yes, the default
answers 2 "question=0" Left space
answers 3 "input=[typed]" t y p e d Return
kill "$pid"
echo "menu boxes: ok"
