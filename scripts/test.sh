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

# Steps that mostly wait (Wine, the GUI) run beside the builds, their output
# in a log shown when they are joined; the foreground steps run at a lower
# priority meanwhile, so the waiting step is never starved of a core.
declare -A bg_pid=()
nice_fg=()
background() {  # background NAME COMMAND...
  local name=$1 log="build/${1// /-}.log"
  shift
  echo "=== $name (beside the next steps; output in $log)"
  (
    start=$SECONDS status=0
    "$@" >"$log" 2>&1 || status=$?
    echo $((SECONDS - start)) >"$log.time"
    exit "$status"
  ) &
  bg_pid[$name]=$!
  nice_fg=(nice -n 10)
}
join() {  # join NAME: waits for a background step; its failure ends the run
  local name=$1 log="build/${1// /-}.log" status=0
  wait "${bg_pid[$name]}" || status=$?
  unset "bg_pid[$name]"
  [ ${#bg_pid[@]} -gt 0 ] || nice_fg=()
  echo "=== $name (joined)"
  cat "$log"
  timings+=("$(printf '%5d s  %s (beside other steps)' "$(cat "$log.time" 2>/dev/null || echo 0)" "$name")")
  if [ "$status" != 0 ]; then
    echo "=== $name FAILED with exit status $status (log above: $log)"
    exit "$status"
  fi
}
finish() {
  local status=$? pid
  for pid in "${bg_pid[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # The Wine server kept for the Windows tests.
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  echo "=== time per step"
  printf '%s\n' "${timings[@]}"
  printf '%5d s  all\n' $((SECONDS - started))
  return $status
}
trap finish EXIT

build() { cmake --preset "$1" >/dev/null && "${nice_fg[@]}" cmake --build --preset "$1" -j "$jobs"; }
run_tests() { "${nice_fg[@]}" ctest --preset "$1" -j "$jobs"; }

if [ "$(id -u)" = 0 ]; then
  step "install what is missing" scripts/install-deps.sh
else
  echo "not root: assuming the packages of scripts/install-deps.sh are installed"
fi

step "format of src/ and tests/" scripts/check-format.sh
mkdir -p build/windows
# The Wine prefix is made while the Windows build compiles.
background "Wine prefix" scripts/wine-prefix.sh build/windows
step "build windows" build windows
join "Wine prefix"
# The GUI test waits for windows most of its time: it runs while the Linux
# and sanitizer builds compile. It keeps a Wine server of its own, so the
# Windows tests come after it.
background "GUI test" scripts/test-gui.sh
step "build linux" build linux
step "test linux" run_tests linux
step "build asan" build asan
join "GUI test"
# One Wine server for every Windows test: a program started while the
# previous one's server shuts down can stall for minutes.
WINEPREFIX="$prefix" wineserver -p
# Wine's own services start now, their output in a file: started by the first
# test they would hold CTest's pipe of that test open until the server ends.
K524_BINARY_DIR="$PWD/build/windows" cmake/wine-run.sh wineboot >build/windows/wine-services.log 2>&1
step "test windows" run_tests windows
step "registration files" scripts/test-dist.sh
step "test asan" run_tests asan
echo "=== all tests passed"
