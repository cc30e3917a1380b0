#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build and test, and nothing when all are there.
# With --fuzz also those of the fuzzers.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config dpkg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev libsdl2-dev libcups2-dev libcrypt-dev
  libncurses-dev
  libcairo2-dev fonts-dejavu-core poppler-utils
  cups cups-client cups-bsd cups-filters
  xvfb xterm xdotool xfonts-base
)
# The fuzzers (fuzz/run.sh) need clang and its libFuzzer runtime.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
