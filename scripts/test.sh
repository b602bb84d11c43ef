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
  # Background steps left by a failure: their commands first, then them.
  for pid in "${bg_pid[@]}"; do
    pkill -TERM -P "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
  done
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

# The Windows tests under one Wine server (a program started while the
# previous one's server shuts down can stall for minutes), then the
# registration files.
windows_tests() {
  local start=$SECONDS
  WINEPREFIX="$prefix" wineserver -p
  # Wine's own services start now, their output in a file: started by the
  # first test they would hold CTest's pipe of that test open until the
  # server ends.
  K524_BINARY_DIR="$PWD/build/windows" cmake/wine-run.sh wineboot >build/windows/wine-services.log 2>&1
  # Run in the background, where `set -e` does not hold: each failure returns.
  ctest --preset windows -j "$jobs" || return
  echo "=== Windows CTest programs: $((SECONDS - start)) s"
  scripts/test-dist.sh || return
}

step "format of src/ and tests/" scripts/check-format.sh
mkdir -p build/windows
# The Wine prefix is made while the Windows build compiles.
background "Wine prefix" scripts/wine-prefix.sh build/windows
step "build windows" build windows
join "Wine prefix"
# The GUI test and the Windows tests wait for Wine most of their time: the
# GUI test runs while the Linux build compiles and its tests run, the
# Windows tests while the sanitizer build compiles. The GUI test keeps a
# Wine server of its own, so the Windows tests come after it.
background "GUI test" scripts/test-gui.sh
step "build linux" build linux
step "test linux" run_tests linux
join "GUI test"
background "test windows and registration files" windows_tests
step "build asan" build asan
join "test windows and registration files"
step "test asan" run_tests asan
echo "=== all tests passed"
