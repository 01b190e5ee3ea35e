#!/usr/bin/env bash
# GUI test runner of the i386 build: run_gui_emulated.sh SECONDS COMMAND [ARGS...]
# Like tests/gui/run_gui_test.sh, which it calls, but every 32-bit program
# of the command line (the command itself or an argument naming a program
# that the test script starts) is replaced by a small launcher that runs it
# under qemu-i386, since this kernel does not run 32-bit programs itself.
set -u
here=$(cd "$(dirname "$0")" && pwd)
runner="$here/../tests/gui/run_gui_test.sh"
emulator=${I386_EMULATOR:-qemu-i386}

shims=$(mktemp -d)
trap 'rm -rf "$shims"' EXIT

# is_elf32 FILE: a regular file that starts with the ELF magic and class 1
is_elf32() {
  [ -f "$1" ] && [ "$(head -c 5 "$1" | od -An -tx1 | tr -d ' \n')" = 7f454c4601 ]
}

limit=$1; shift
args=()
n=0
for a in "$@"; do
  if is_elf32 "$a"; then
    n=$((n + 1))
    # same base name, so that messages and window searches that use it still match
    mkdir -p "$shims/$n"
    shim="$shims/$n/$(basename "$a")"
    abs=$(cd "$(dirname "$a")" && pwd)/$(basename "$a")
    printf '#!/bin/bash\nexec %q -L / %q "$@"\n' "$emulator" "$abs" >"$shim"
    chmod +x "$shim"
    a=$shim
  fi
  args+=("$a")
done
"$runner" "$limit" "${args[@]}"
