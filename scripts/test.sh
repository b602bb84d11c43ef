#!/usr/bin/env bash
# Installs what is missing, builds the Linux, sanitizer and Windows
# configurations, and runs every test (the Windows ones under Wine), then
# prints the time each step took. Fuzzing is a step of its own:
# scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
prefix="$PWD/build/windows/wineprefix"

timings=()
started=$SECONDS
step() {  # step NAME COMMAND...: runs COMMAND and keeps its time
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  "$@"
  timings+=("$(printf '%5d s  %s' $((SECONDS - start)) "$name")")
}
finish() {
  local status=$?
  # The Wine server kept for the Windows tests.
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  echo "=== time per step"
  printf '%s\n' "${timings[@]}"
  printf '%5d s  all\n' $((SECONDS - started))
  return $status
}
trap finish EXIT

build() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"; }

if [ "$(id -u)" = 0 ]; then
  step "install what is missing" scripts/install-deps.sh
else
  echo "not root: assuming the packages of scripts/install-deps.sh are installed"
fi

step "format of src/ and tests/" scripts/check-format.sh
step "build linux" build linux
step "test linux" ctest --preset linux -j "$jobs"
step "build asan" build asan
step "test asan" ctest --preset asan -j "$jobs"
# The Wine prefix is made while the Windows build compiles.
mkdir -p build/windows
scripts/wine-prefix.sh build/windows >/dev/null 2>&1 &
prefix_job=$!
step "build windows" build windows
step "Wine prefix" wait "$prefix_job"
# One Wine server for every Windows test: a program started while the
# previous one's server shuts down can stall for minutes. The GUI test
# keeps a server of its own.
WINEPREFIX="$prefix" wineserver -p
# Wine's own services start now, their output in a file: started by the first
# test they would hold CTest's pipe of that test open until the server ends.
K524_BINARY_DIR="$PWD/build/windows" cmake/wine-run.sh wineboot >build/windows/wine-services.log 2>&1
step "test windows" ctest --preset windows -j "$jobs"
WINEPREFIX="$prefix" wineserver -k || true
step "GUI test" scripts/test-gui.sh
WINEPREFIX="$prefix" wineserver -p
step "registration files" scripts/test-dist.sh
echo "=== all tests passed"
