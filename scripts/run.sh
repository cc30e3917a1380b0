#!/usr/bin/env bash
# Sets up, builds and starts the manager's module on a demo club directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
bin="$root/build/release/bin"
demo="$root/demo-club"
if [ -x "$bin/bravello" ]; then
  [ -e "$demo/ITEM.003" ] || "$bin/bravello" init "$demo" --demo
else
  mkdir -p "$demo"
fi
cd "$demo"
exec "$bin/MARDEK"
