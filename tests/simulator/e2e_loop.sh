#!/usr/bin/env bash
# A combinational loop: the loop report on the standard error stream,
# status 1 and no window.
#   e2e_loop.sh KELVANE EXAMPLES_DIR
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/e2e_lib.sh"
KELVANE=$1
cp "$2/loop.blif" "$GUI_TEST_DIR/"
start_kelvane "$GUI_TEST_DIR/loop.blif"
expect_status "$pid" 1
expect_err "ERROR DEPENDANCE LOOP DETECTED!"
expect_err "ABOUT VARIABLES: "
expect_err "ASSOCIATED WOOD:"
# the report comes after the parse and before any window
[ "$(grep -n 'parsing terminated' "$err" | cut -d: -f1)" -lt \
  "$(grep -n 'ERROR DEPENDANCE LOOP' "$err" | cut -d: -f1)" ] || fail "order: $(cat "$err")"
no_window '^blif simulator$' || fail "window shown"
echo "loop: ok"
