#!/usr/bin/env bash
# ctest.sh BUILD_DIR [CTEST ARGUMENTS...]: runs CTest in BUILD_DIR with one
# "display" per core: each GUI test takes one (see CMakeLists.txt), so that
# no more of them run at once than there are cores, whatever -j says.
set -eu
dir=$1
shift
printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": [{"id": "0", "slots": %d}]}]}\n' \
  "$(nproc)" >"$dir/displays.json"
cd "$dir"
exec ctest --resource-spec-file displays.json "$@"
