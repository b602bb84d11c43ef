#!/usr/bin/env bash
# The registration files under Wine's cmd, as the host starts them: each
# processing entry rewrites JWC_TEMP.TXT byte for byte as the Linux program
# does for the same input and settings. Needs the linux and windows builds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export K524_BINARY_DIR="$root/build/windows"
wine_run="$root/cmake/wine-run.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

check() {  # check BATCH ARG INPUT SETTINGS
  local bat=$1 arg=$2 input=$3 settings=$4 name
  name="$bat-$(basename "$input")"
  mkdir -p "$work/$name/win" "$work/$name/linux"
  cp build/windows/src/app/k524.exe dist/*.bat "$work/$name/win/"
  cp build/linux/src/app/k524 "$work/$name/linux/"
  for side in win linux; do
    cp "$input" "$work/$name/$side/JWC_TEMP.TXT"
    [ -n "$settings" ] && cp "$settings" "$work/$name/$side/k524.dat"
  done
  (cd "$work/$name/win" && "$wine_run" cmd /c "$bat" >"$work/$name/wine.log" 2>&1) || true
  (cd / && "$work/$name/linux/k524" "$arg")
  if cmp -s "$input" "$work/$name/win/JWC_TEMP.TXT"; then
    echo "FAIL $bat on $(basename "$input"): the exchange file was not rewritten (see $work/$name/wine.log)"
    cat "$work/$name/wine.log"
    status=1
  elif cmp -s "$work/$name/win/JWC_TEMP.TXT" "$work/$name/linux/JWC_TEMP.TXT"; then
    echo "ok   $bat on $(basename "$input")"
  else
    echo "FAIL $bat on $(basename "$input"): Windows and Linux outputs differ"
    diff <(od -c "$work/$name/win/JWC_TEMP.TXT") <(od -c "$work/$name/linux/JWC_TEMP.TXT") | head -20
    status=1
  fi
}

check k524.bat 1 tests/fixtures/host-line-shift-jis.txt ""
for ex in examples/*.txt; do
  dat="${ex%.txt}.dat"
  [ -f "$dat" ] || dat=""
  check k524.bat 1 "$ex" "$dat"
  check k524_point.bat 2 "$ex" "$dat"
done
exit $status
