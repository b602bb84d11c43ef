#!/usr/bin/env bash
# Installs what is missing, builds the Linux, sanitizer and Windows
# configurations, and runs every test (the Windows ones under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

if [ "$(id -u)" = 0 ]; then
  scripts/install-deps.sh
else
  echo "not root: assuming the packages of scripts/install-deps.sh are installed"
fi

for preset in linux asan windows; do
  echo "=== configure and build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

scripts/wine-prefix.sh build/windows

for preset in linux asan windows; do
  echo "=== test: $preset"
  ctest --preset "$preset" -j "$jobs"
done

for extra in scripts/test-gui.sh scripts/test-dist.sh scripts/fuzz.sh; do
  if [ -x "$extra" ]; then
    echo "=== $extra"
    "$extra"
  fi
done
WINEPREFIX="$PWD/build/windows/wineprefix" wineserver -k 2>/dev/null || true
echo "=== all tests passed"
