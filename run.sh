#!/usr/bin/env bash
# Installs what is missing, builds, and starts kelvane: on the bundled
# example without arguments, else with the arguments given (file names are
# taken relative to the directory run.sh was started from).
set -eu
root=$(cd "$(dirname "$0")" && pwd)
(cd "$root" && ./scripts/install-deps.sh && ./scripts/build.sh)
kelvane=$root/build/simulator/kelvane
if [ ! -x "$kelvane" ]; then
  echo "Built the libraries and their tests; the kelvane program is not part of this tree yet."
  exit 0
fi
if [ $# -eq 0 ]; then
  exec "$kelvane" "$root/examples/counter.blif"
fi
exec "$kelvane" "$@"
