#!/usr/bin/env bash
# Installs the built suite into a temporary root and runs the tests of the installed suite on it.
# The root comes from the Debian package (cpack, then dpkg-deb -x) where cpack and dpkg-deb are
# there, else from cmake --install with DESTDIR; either way the prefix is /usr.
# Usage: install_test.sh CMAKE CPACK BUILD_DIR TEST_PROGRAM
set -euo pipefail
cmake=$1 cpack=$2 build=$3 tests=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/bravello-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root

if [ -x "$cpack" ] && command -v dpkg-deb >/dev/null 2>&1; then
  if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    exit 1
  fi
  deb=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)
  [ -n "$deb" ] || { echo "cpack made no .deb" >&2; cat "$work/log" >&2; exit 1; }
  dpkg-deb -x "$deb" "$root"
  export BRAVELLO_TEST_DEB=$deb
  echo "installed from $(basename "$deb")"
else
  DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$work/log"
  echo "installed with cmake --install (no cpack or dpkg-deb)"
fi

export BRAVELLO_TEST_ROOT=$root
"$tests"
