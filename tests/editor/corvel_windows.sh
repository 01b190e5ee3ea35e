# Window helpers of corvel's GUI tests, sourced after guilib.sh once W
# holds corvel's main window.

# newest_box: the newest FLTK window other than the main one
newest_box() { xdotool search --onlyvisible --class '^FLTK$' 2>/dev/null | grep -vx "$W" | tail -n1; }
box_shown() { [ -n "$(newest_box)" ]; }
no_box() { [ -z "$(newest_box)" ]; }
visible_count() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
more_than() { [ "$(visible_count)" -gt "$1" ]; }
# menu X KEYS...: opens the menu button at X and, once its popup shows,
# picks with the keyboard
menu() {
  local x=$1 k; shift
  wait_for no_box || fail "a window is still open before the menu at $x"
  local before; before=$(visible_count)
  click "$W" "$x" 35
  # The popup is a window without a class: counted among all the others.
  wait_for more_than "$before" || fail "the menu at $x did not open"
  sleep 0.2
  for k in "$@"; do xdotool key "$k"; sleep 0.15; done
  sleep 0.3
}
file_menu() { menu 50 "$@"; }
