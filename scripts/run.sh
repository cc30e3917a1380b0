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
# The first time: a new club directory with the demo club's golfers and courses.
# Run without a terminal for its input, init asks for no manager's password: the demo has none.
[ -e "$demo/ITEM.003" ] || "$bin/bravello" init "$demo" --demo </dev/null
cd "$demo"
exec "$bin/MARDEK"
