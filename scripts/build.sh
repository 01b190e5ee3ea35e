#!/usr/bin/env bash
# Configures and builds the whole tree in ./build.
set -eu
cd "$(dirname "$0")/.."
./scripts/configure.sh build . -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
cmake --build build -j"${JOBS:-$(nproc)}"
