#!/usr/bin/env bash
# The README's pictures are the programs' screens as they are now: made anew into a temporary
# directory, they equal docs/images. After a screen changes, scripts/pictures.sh updates them.
set -euo pipefail
make_pictures="$1"
images="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$make_pictures" "$out" >/dev/null
if ! diff -r "$out" "$images" >/dev/null; then
  echo "docs/images differs from the screens now; run scripts/pictures.sh:" >&2
  diff -rq "$out" "$images" >&2 || true
  exit 1
fi
