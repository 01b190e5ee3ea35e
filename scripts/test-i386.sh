#!/usr/bin/env bash
# Builds the tree for i386 in ./build-i386 and runs under qemu-i386 what can
# differ by platform: every unit test program that needs no display (word
# sizes, number conversions, floating point, the shared-memory record) and
# one end-to-end GUI test of each program (kelvane, corvel).
#   scripts/test-i386.sh        that selection
#   scripts/test-i386.sh --all  every test of the suite, one emulator
#                               process per test (GUI tests included)
# Each unit test program runs all its tests in one emulator process: the
# emulator's start-up, paid once per test, made the run about ten times
# longer.
set -eu
cd "$(dirname "$0")/.."
src=$PWD
all=0
case "${1:-}" in
  "") ;;
  --all) all=1 ;;
  *) echo "usage: scripts/test-i386.sh [--all]" >&2; exit 2 ;;
esac
./scripts/install-deps.sh --test --i386
jobs=${JOBS:-$(nproc)}
b=build-i386
# No benchmarks: no test runs them.
./scripts/configure.sh $b . -DCMAKE_TOOLCHAIN_FILE="$src/cmake/i386-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DKC_BUILD_BENCH=OFF -DKC_TEST_COMPILE_OPTIONS=-g0
cmake --build $b -j"$jobs"

# program_path NAME: the program built in the tree, if any
program_path() { find "$b" -type f -name "$1" -perm -u+x -not -path '*/CMakeFiles/*' | head -n1; }
is_elf32() { [ "$(head -c 5 "$1" | od -An -tx1 | tr -d ' \n')" = 7f454c4601 ]; }
for p in kelvane corvel; do
  exe=$(program_path $p)
  [ -n "$exe" ] || { echo "i386: $p was not built" >&2; exit 1; }
  is_elf32 "$exe" || { echo "i386: $exe is not a 32-bit program" >&2; exit 1; }
done

if [ $all = 1 ]; then
  # The emulator runs the tests several times slower: a longer default limit.
  cd $b
  exec ctest -j"$jobs" --output-on-failure --timeout 900
fi

# From the suite's listing: "unit PROGRAM WORKDIR" for each test program
# that runs in the emulator, and "e2e NAME NUMBER TEST" for the first GUI
# test that starts kelvane, then corvel, itself.
ctest --test-dir $b -N -V >$b/tests.txt
awk '
  match($0, /^[0-9]+: Test command: /) {
    n = $1 + 0; cmd[n] = substr($0, RLENGTH + 1); if (n > last) last = n; next
  }
  match($0, /^[0-9]+: Working Directory: /) { wd[$1 + 0] = substr($0, RLENGTH + 1); next }
  match($0, /^ +Test +#[0-9]+: /) { split($0, f, /#|: /); name[f[2] + 0] = $NF }
  END {
    for (n = 1; n <= last; n++) {
      k = split(cmd[n], a, / +/)
      for (i = 1; i <= k; i++) gsub(/"/, "", a[i])
      c0 = a[1]; sub(/.*\//, "", c0)
      if (c0 ~ /^qemu-i386/) {
        for (i = 2; i <= k; i++) {
          if (a[i] == "-L") { i++; continue }
          if (a[i] !~ /^-/) break
        }
        if (i <= k && !(a[i] in seen)) { seen[a[i]] = 1; print "unit", a[i], wd[n] }
      } else if (c0 == "run_gui_emulated.sh") {
        for (i = 2; i <= k; i++) {
          p = a[i]; sub(/.*\//, "", p)
          if ((p == "kelvane" || p == "corvel") && !(p in e2e)) { e2e[p] = 1; print "e2e", p, n, name[n] }
        }
      }
    }
  }' $b/tests.txt >$b/i386-selection.txt
units=$(grep -c '^unit ' $b/i386-selection.txt || true)
[ "$units" -gt 0 ] || { echo "i386: no unit test programs found" >&2; exit 1; }
for p in kelvane corvel; do
  grep -q "^e2e $p " $b/i386-selection.txt || { echo "i386: no end-to-end GUI test starts $p" >&2; exit 1; }
done

# The unit test programs, side by side, each in one emulator process.
out=$b/i386-units
rm -rf "$out"
mkdir -p "$out"
run_unit() {
  local exe=$1 dir=$2 log
  log=$out/$(basename "$exe").log
  if (cd "$dir" && timeout --kill-after=10 900 qemu-i386 -L / "$exe" --gtest_brief=1 \
        --gtest_also_run_disabled_tests) >"$log" 2>&1; then
    echo "i386: $(basename "$exe"): $(grep -a -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$log" | tail -n1 || true) - passed"
  else
    echo "i386: $(basename "$exe"): FAILED"
    tail -n 80 "$log"
    return 1
  fi
}
export -f run_unit
export out
status=0
awk '$1 == "unit" { print $2; print $3 }' $b/i386-selection.txt |
  xargs -d '\n' -n 2 -P "$jobs" bash -c 'run_unit "$0" "$1"' || status=1

numbers=$(awk '$1 == "e2e" { print $3 }' $b/i386-selection.txt | paste -sd, -)
echo "i386: end-to-end: $(awk '$1 == "e2e" { print $4 }' $b/i386-selection.txt | paste -sd' ' -)"
(cd $b && ctest -j"$jobs" --output-on-failure --timeout 900 -I "0,0,0,$numbers") || status=1
exit $status
