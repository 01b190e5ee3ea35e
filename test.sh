#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite; then the
# same suite on a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan), every fuzz target for FUZZ_SECONDS seconds (build-fuzz), and
# the i386 build under qemu (build-i386). Each stage prints its time.
set -eu
cd "$(dirname "$0")"
# Many tests wait on windows and outside tools rather than compute: twice
# as many at once as there are cores keeps the cores busy.
export CTEST_JOBS=${CTEST_JOBS:-$(( 2 * $(nproc) ))}
start=$SECONDS
stage() {
  local name=$1 t=$SECONDS
  shift
  "$@"
  echo "== stage $name: $((SECONDS - t)) s (total $((SECONDS - start)) s)"
}
stage install ./scripts/install-deps.sh --test --i386
stage build ./scripts/build.sh
stage tests ./scripts/ctest.sh build -j"$CTEST_JOBS" --output-on-failure --timeout 300
stage sanitizers ./scripts/asan.sh
stage fuzz ./scripts/fuzz.sh
stage i386 ./scripts/test-i386.sh
