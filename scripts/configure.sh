#!/usr/bin/env bash
# configure.sh BUILD_DIR SOURCE_DIR [CMAKE ARGUMENTS...]
# Configures one build tree the way every stage of ./test.sh wants it:
# Ninja when it is installed (it keeps every core busy to the end), and
# unity batches (a few large sources per target instead of one compile per
# file: the tree builds in about half the time). UNITY=OFF builds one source
# at a time. An existing tree keeps the generator it was made with. The
# output goes to BUILD_DIR/configure.out and is shown only on failure.
set -eu
dir=$1 src=$2
shift 2
mkdir -p "$dir"
gen=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  gen=(-G Ninja)
fi
cmake "${gen[@]}" -S "$src" -B "$dir" -DCMAKE_UNITY_BUILD="${UNITY:-ON}" "$@" \
  >"$dir/configure.out" 2>&1 || { cat "$dir/configure.out"; exit 1; }
