#!/usr/bin/env bash
# Configures and builds the whole tree in ./build.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >build-cmake.out 2>&1 || { cat build-cmake.out; exit 1; }
cmake --build build -j"${JOBS:-$(nproc)}"
