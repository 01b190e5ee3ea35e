#!/usr/bin/env bash
# The command line: help, version, parameter errors (the link's id parsed
# strictly), the link's id 0 and an empty file name, each with its message
# and exit status. Message boxes are read through the probe build and
# dismissed with the keyboard.
#   e2e_cmdline.sh KELVANE_PROBED EXAMPLES_DIR
set -u
. "$(dirname "$0")/../gui/guilib.sh"
. "$(dirname "$0")/e2e_lib.sh"
KELVANE=$1
cp "$2/counter.blif" "$GUI_TEST_DIR/"
c="$GUI_TEST_DIR/counter.blif"

syntax=$'\n\n   syntax:\n\n         kelvane <filename> (-automemlink <mem_ident>)\n\n         or kelvane -v\n\n         or kelvane -h\n\n\n   options:\n\n      -h : this help\n\n      -v : version\n'
help=$'        kelvane: simulator of blif format files\n        author Q. Zelbrin, version 0.17.4'"$syntax"
version="kelvane : simulator of blif format files: version  0.17.4"

# box_case STATUS TEXT ARGS...: the box shows TEXT; Return closes it and
# the program ends with STATUS.
box_case() {
  local status=$1 text=$2; shift 2
  start_kelvane "$@"
  wait_for has_text "label [$text]" || fail "box for [$*] says: $(cat "$out" "$err")"
  dismiss
  expect_status "$pid" "$status"
  no_window '^blif simulator$' || fail "simulator window for [$*]"
}

box_case 0 "$help" -h
box_case 0 "$help" -h "$c" -automemlink 5 more
box_case 0 "$version" -v
box_case 0 "$version" -v -h
for args in "$c -automemlink" "$c -x 5" "$c 5" "$c -automemlink 5 6" \
            "$c -automemlink 12ab" "$c -automemlink -3" "$c -automemlink +3" \
            "$c -automemlink 0x10" "$c -automemlink 99999999999"; do
  # shellcheck disable=SC2086
  box_case 1 "parameter error!
$syntax" $args
done
box_case 1 "parameter error!
$syntax" "$c" -automemlink ""

# id 0: the client refuses it on the standard error stream, no box
start_kelvane "$c" -automemlink 0
expect_status "$pid" 1
expect_err "IOshare: erreur sur partage memoire"
expect_err "ident_mem ==0 !"
grep -q '^label' "$out" && fail "box for id 0: $(cat "$out")"

# a segment that does not exist: refused, status 1, no box
start_kelvane "$c" -automemlink 2147483647
expect_status "$pid" 1
expect_err "ident_mem=2147483647"
expect_err "shmat() client refuse pour ident mem=2147483647"
grep -q '^label' "$out" && fail "box for a missing segment: $(cat "$out")"

# an empty file name ends at once with status 0
start_kelvane ""
expect_status "$pid" 0
[ -s "$out" ] && fail "output for an empty name: $(cat "$out")"
echo "command line: ok"
