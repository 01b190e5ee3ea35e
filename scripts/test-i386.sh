#!/usr/bin/env bash
# Builds the tree for i386 in ./build-i386 and runs, under qemu-i386, the
# unit tests and one end-to-end GUI test of each program (kelvane, and corvel
# once the tree builds it).
set -eu
cd "$(dirname "$0")/.."
src=$PWD
./scripts/install-deps.sh --test --i386
jobs=${JOBS:-$(nproc)}
b=build-i386
mkdir -p $b
cmake -S . -B $b -DCMAKE_TOOLCHAIN_FILE="$src/cmake/i386-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >$b/configure.out 2>&1 || { cat $b/configure.out; exit 1; }
cmake --build $b -j"$jobs"

# program_path NAME: the program built in the tree, if any
program_path() { find "$b" -type f -name "$1" -perm -u+x -not -path '*/CMakeFiles/*' | head -n1; }
is_elf32() { [ "$(head -c 5 "$1" | od -An -tx1 | tr -d ' \n')" = 7f454c4601 ]; }

ctest --test-dir $b --show-only=json-v1 >$b/tests.json
cmake -DJSON=$b/tests.json -DOUT=$b/i386-selection.txt -P scripts/i386_tests.cmake
numbers=$(awk '$1 == "unit" { print $2 } $1 == "e2e" { print $3 }' $b/i386-selection.txt | paste -sd, -)
echo "i386: $(grep -c '^unit ' $b/i386-selection.txt) unit tests"
for p in kelvane corvel; do
  exe=$(program_path $p)
  if [ -z "$exe" ]; then
    [ $p = kelvane ] && { echo "i386: kelvane was not built" >&2; exit 1; }
    echo "i386: no $p program in this tree"
    continue
  fi
  is_elf32 "$exe" || { echo "i386: $exe is not a 32-bit program" >&2; exit 1; }
  e2e=$(awk -v p=$p '$1 == "e2e" && $2 == p { print $4 }' $b/i386-selection.txt)
  if [ -n "$e2e" ]; then
    echo "i386: $p end-to-end test: $e2e"
  elif [ $p = kelvane ]; then
    echo "i386: no end-to-end GUI test starts kelvane" >&2; exit 1
  else
    echo "i386: $p is built, but no end-to-end GUI test starts it yet"
  fi
done
[ -n "$numbers" ] || { echo "i386: no tests found" >&2; exit 1; }
cd $b
# The emulator runs the tests several times slower: a longer default limit.
ctest -j"$jobs" --output-on-failure --timeout 900 -I "0,0,0,$numbers"
