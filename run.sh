#!/usr/bin/env bash
# Installs what is missing, builds, and starts kelvane: on the bundled
# example without arguments, else with the arguments given (file names are
# taken relative to the directory run.sh was started from).
# ./run.sh corvel [CHART] starts the chart editor instead, on our example
# chart by default.
set -eu
root=$(cd "$(dirname "$0")" && pwd)
(cd "$root" && ./scripts/install-deps.sh && ./scripts/build.sh)
if [ "${1:-}" = corvel ]; then
  exec "$root/build/editor/corvel" "${2:-$root/examples/traffic.cvl}"
fi
kelvane=$root/build/simulator/kelvane
if [ $# -eq 0 ]; then
  exec "$kelvane" "$root/examples/counter.blif"
fi
exec "$kelvane" "$@"
