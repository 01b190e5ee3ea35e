#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh --test
./scripts/build.sh
cd build
ctest -j"$(nproc)" --output-on-failure --timeout 300
../scripts/test-i386.sh
