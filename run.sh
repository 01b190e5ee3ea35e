#!/usr/bin/env bash
# Installs what is missing, builds, and starts kelvane on a bundled example.
set -eu
if [ "${1:-}" = corvel ]; then
  # ./run.sh corvel [CHART]: the chart editor, on our example by default.
  chart=${2:-}
  [ -z "$chart" ] || chart=$(realpath -m -- "$chart")
  cd "$(dirname "$0")"
  ./scripts/install-deps.sh
  ./scripts/build.sh
  exec build/editor/corvel "${chart:-examples/traffic.cvl}"
fi
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
if [ -x build/simulator/kelvane ]; then
  exec build/simulator/kelvane examples/counter.blif "$@"
fi
echo "Built the libraries and their tests; the kelvane program is not part of this tree yet."
