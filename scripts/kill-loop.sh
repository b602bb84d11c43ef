#!/usr/bin/env bash
# Kills a program that saves over and over (tests/killloop, k524-save-loop)
# at random moments and checks what each kill left: the settings file and the
# exchange file, renamed into place or written in place, must hold the old
# or the new complete content, or, written in place, a state that cannot be
# read as anything else (the settings never longer than the new content, the
# exchange file the empty answer or too short to hold a figure). Temporary
# files left by the kills must not stop the next save.
#   scripts/kill-loop.sh [--wine] HELPER [ROUNDS]
# ROUNDS kills per kind (default 200); --wine runs a Windows build of the
# helper under Wine (cmake/wine-run.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
wine=0
if [ "${1:-}" = "--wine" ]; then
  wine=1
  shift
fi
helper=$1
rounds=${2:-200}
# Milliseconds of saving before a kill: several saves' worth.
spread=100
[ "$wine" = 1 ] && spread=400

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The helper's own view of a folder: a Windows path under Wine.
folder_arg() {
  if [ "$wine" = 1 ]; then echo "Z:${1//\//\\}"; else echo "$1"; fi
}

start_helper() {  # kind folder [mode]; leaves the process id in $pid
  if [ "$wine" = 1 ]; then
    sh "$root/cmake/wine-run.sh" "$helper" "$1" "$(folder_arg "$2")" ${3:-} >"$2.log" 2>&1 &
  else
    "$helper" "$1" "$2" ${3:-} >"$2.log" 2>&1 &
  fi
  pid=$!
}

failures=0
for kind in settings settings-in-place answer answer-in-place; do
  dir=$scratch/$kind
  mkdir -p "$dir"
  start_helper "$kind" "$dir" print
  wait "$pid"
  first=$dir/first
  second=$dir/second
  file=$dir/JWC_TEMP.TXT
  case $kind in settings*) file=$dir/k524.dat ;; esac
  cp "$first" "$file"
  cut=$(head -c "$(stat -c %s "$second")" "$first" | od -An -tx1 | tr -d ' \n')
  declare -A seen=()
  for ((round = 1; round <= rounds; round++)); do
    : >"$dir/started"
    start_helper "$kind" "$dir"
    for ((t = 0; t < 600; t++)); do
      [ -s "$dir/started" ] && break
      sleep 0.05
    done
    if [ ! -s "$dir/started" ]; then
      echo "$kind: the helper did not start saving (round $round):"
      cat "$dir.log"
      failures=$((failures + 1))
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      break
    fi
    sleep "0.$(printf '%03d' $((RANDOM % spread)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    state=other
    if [ ! -e "$file" ]; then
      state=missing
    elif cmp -s "$file" "$first"; then
      state=first
    elif cmp -s "$file" "$second"; then
      state=second
    elif [ "$kind" = settings-in-place ] &&
      [ "$(od -An -tx1 "$file" | tr -d ' \n')" = "$cut" ]; then
      state=old-cut-to-new-length
    elif [ "$kind" = answer-in-place ] && [ "$(stat -c %s "$file")" -le 4 ]; then
      state=too-short-for-a-figure
    fi
    seen[$state]=$((${seen[$state]:-0} + 1))
    if [ "$state" = other ] || [ "$state" = missing ]; then
      echo "$kind: round $round left $state:"
      head -c 300 "$file" 2>/dev/null | od -c | head -5 || true
      failures=$((failures + 1))
      cp "$file" "$file.round$round" 2>/dev/null || true
      cp "$first" "$file"
    fi
  done
  # What the kills left behind does not stop a save.
  left=$(find "$dir" -maxdepth 1 -name '*.tmp' | wc -l)
  start_helper "$kind" "$dir" once
  if ! wait "$pid"; then
    echo "$kind: a save after the kills failed:"
    cat "$dir.log"
    failures=$((failures + 1))
  fi
  summary=""
  for s in "${!seen[@]}"; do summary+=" $s=${seen[$s]}"; done
  echo "$kind: $rounds kills:$summary; temporary files left by kills: $left"
  unset seen
done
[ "$wine" = 1 ] && sh -c "WINEPREFIX=\${K524_WINEPREFIX:-\${K524_BINARY_DIR:-.}/wineprefix} wineserver -k" 2>/dev/null || true
if [ "$failures" -gt 0 ]; then
  echo "FAILED: $failures"
  exit 1
fi
echo "every kill left a complete file"
