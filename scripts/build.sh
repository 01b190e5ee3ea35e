#!/usr/bin/env bash
# Configures and builds the whole tree in ./build.
set -eu
cd "$(dirname "$0")/.."
# The tests' own sources carry no debug information (their failures name
# file and line themselves): it was a third of their compile time.
./scripts/configure.sh build . -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DKC_TEST_COMPILE_OPTIONS=-g0
cmake --build build -j"${JOBS:-$(nproc)}"
