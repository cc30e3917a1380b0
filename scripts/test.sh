#!/usr/bin/env bash
# Sets up, builds and runs every test: the sanitizer build, then the normal build with -Werror.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

status=0
for preset in asan ci; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
