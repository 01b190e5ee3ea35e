#!/usr/bin/env bash
# Builds the tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# ./build-asan and runs the whole suite there, GUI tests included.
# A sanitizer report aborts the program (so its test fails) and is also
# written to build-asan/sanitizer-reports/, which must stay empty: a report
# from a program whose status a test does not read still fails the run.
# Leak checking is off: the programs leave their long-lived objects (the
# automaton, its forest and windows) to the end of the process by design.
set -eu
cd "$(dirname "$0")/.."
# -O1: the sanitizers find the same faults, and the tree builds faster.
# The instrumented programs run slower: the GUI tests' bounds are doubled.
# GCC sees std::function state as maybe uninitialized in instrumented
# std::regex code (a false alarm of this build only).
flags="-O1 -g -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -Wno-maybe-uninitialized"
# The benchmarks are not built here: the suite does not run them. The
# tests' own sources are compiled without optimisation (the libraries and
# programs keep -O1): that halves the build.
./scripts/configure.sh build-asan . -DCMAKE_BUILD_TYPE=ASan -DKC_BUILD_BENCH=OFF -DKC_TEST_COMPILE_OPTIONS=-O0 \
  -DCMAKE_C_FLAGS_ASAN="$flags" -DCMAKE_CXX_FLAGS_ASAN="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DKC_GUI_TIME_FACTOR=2
cmake --build build-asan -j"${JOBS:-$(nproc)}"

reports=$PWD/build-asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
common="abort_on_error=1:print_stacktrace=1:log_path=$reports/report"
export ASAN_OPTIONS="$common:detect_leaks=0:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="$common:halt_on_error=1"
status=0
./scripts/ctest.sh build-asan -j"${CTEST_JOBS:-$(nproc)}" --output-on-failure --timeout 600 || status=1
if [ -n "$(ls -A "$reports")" ]; then
  echo "sanitizer reports:"
  for f in "$reports"/*; do
    echo "== $f"
    cat "$f"
  done
  status=1
fi
exit $status
