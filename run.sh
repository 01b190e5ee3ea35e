#!/usr/bin/env bash
# Installs what is missing, builds, and starts kelvane on a bundled example.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
if [ -x build/simulator/kelvane ]; then
  exec build/simulator/kelvane examples/counter.blif "$@"
fi
echo "Built the libraries and their tests; the kelvane program is not part of this tree yet."
