#!/usr/bin/env bash
# Makes the README's pictures anew (docs/images/*.svg) from the programs' own screens, run on
# the headless machine over the demo club, from the printout of a golfer's record, and from
# bravello history --plot of the demo club's first golfer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target make_pictures >/dev/null
mkdir -p docs/images
rm -f docs/images/*.svg
build/debug/tests/pictures/make_pictures docs/images
