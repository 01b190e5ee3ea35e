#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite; then the
# same suite on a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan), every fuzz target for FUZZ_SECONDS seconds (build-fuzz), and
# the i386 build under qemu (build-i386).
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh --test
./scripts/build.sh
(cd build && ctest -j"$(nproc)" --output-on-failure --timeout 300)
./scripts/asan.sh
./scripts/fuzz.sh
./scripts/test-i386.sh
