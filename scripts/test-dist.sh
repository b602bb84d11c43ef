#!/usr/bin/env bash
# The registration files: first their directives (Shift-JIS, CR LF, the memo
# line the host shows in its file chooser, "@echo off" so that the host's
# console stays quiet, the directives each entry needs), then each under
# Wine's cmd as the host starts it: each processing entry rewrites
# JWC_TEMP.TXT byte for byte as the Linux program does for the same input and
# settings; last, the release zip holds what the read-me names. The second
# part needs the linux and windows builds.
# Usage: scripts/test-dist.sh [--directives]   (--directives: the first part only)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
status=0

# check_directives BATCH "DIRECTIVES IN ORDER" COMMAND
check_directives() {
  local bat=dist/$1 want=$2 command=$3 text memo got last problem=""
  if ! text=$(iconv -f CP932 -t UTF-8 "$bat" 2>/dev/null); then
    problem="not Shift-JIS"
  elif [ "$(grep -c $'\r$' "$bat")" != "$(grep -c '' "$bat")" ] || [ "$(tail -c 2 "$bat" | od -An -tx1 | tr -d ' ')" != 0d0a ]; then
    problem="a line does not end with CR LF"
  fi
  text=$(printf '%s' "$text" | tr -d '\r')
  memo=$(head -n 1 <<<"$text")
  second=$(sed -n 2p <<<"$text")
  got=$(sed -n 's/^REM \(#[^ ]*\).*/\1/p' <<<"$text" | tr '\n' ' ')
  last=$(tail -n 1 <<<"$text")
  if [ -n "$problem" ]; then :
  elif ! [[ $memo =~ ^@REM\ [^#[:space:]] ]]; then
    problem="the first line is not the memo (@REM and a text): '$memo'"
  elif [ "$second" != "@echo off" ]; then
    problem="the second line is not '@echo off': '$second'"
  elif [ "$got" != "$want " ]; then
    problem="directives '$got', expected '$want '"
  elif grep -Eq '^REM #(hc|1|2) *$' <<<"$text"; then
    problem="a prompt directive without its text"
  elif [ "$(sed -n '/^REM #e$/{n;p}' <<<"$text")" != "$command" ] || [ "$last" != "$command" ]; then
    problem="the line after #e and the last line must be: $command"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $1: $problem"
    status=1
  else
    echo "ok   $1 directives: $want"
  fi
}

# Processing entries (the ask entry too): the host hands over the selection
# (#h1, prompting with #hc), the start and side points (#1, #2) and its line
# width (#zw). The settings entry selects nothing (#h0, never with #hc).
declare -A expected=(
  [k524.bat]='#jww #cd #zw #h1 #hc #1 #2 #e|"%~dp0k524.exe" 1'
  [k524_point.bat]='#jww #cd #zw #h1 #hc #1 #2 #e|"%~dp0k524.exe" 2'
  [k524_ask.bat]='#jww #cd #zw #h1 #hc #1 #2 #e|"%~dp0k524.exe" 3'
  [k524_settings.bat]='#jww #cd #h0 #e|"%~dp0k524.exe"'
)
for path in dist/*.bat; do
  bat=$(basename "$path")
  if [ -z "${expected[$bat]:-}" ]; then
    echo "FAIL $bat: a registration file this test does not know"
    status=1
    continue
  fi
  check_directives "$bat" "${expected[$bat]%%|*}" "${expected[$bat]#*|}"
done
for bat in "${!expected[@]}"; do
  [ -f "dist/$bat" ] || { echo "FAIL $bat: missing"; status=1; }
done
[ "${1:-}" = --directives ] && exit $status
export K524_BINARY_DIR="$root/build/windows"
wine_run="$root/cmake/wine-run.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

# Host captures with the settings of the wall example (interval 250): with
# no settings the interval is 0 and the Windows program would stop on its
# message box.
check k524.bat 1 tests/fixtures/host-line-shift-jis.txt examples/wall-outline.dat
check k524.bat 1 tests/fixtures/host-line-width.txt examples/wall-outline.dat
for ex in examples/*.txt; do
  dat="${ex%.txt}.dat"
  [ -f "$dat" ] || dat=examples/wall-outline.dat  # an interval other than 0
  check k524.bat 1 "$ex" "$dat"
  check k524_point.bat 2 "$ex" "$dat"
done

# The release zip: the program, every registration file, the read-me and the licence.
zip=$(scripts/release.sh | tail -n 1)
want="LICENSE README-ja.txt k524.bat k524.exe k524_ask.bat k524_point.bat k524_settings.bat"
got=$(zip -sf "$zip" | sed -n 's|^ *[^/ ]*/\(.\+\)$|\1|p' | LC_ALL=C sort | tr '\n' ' ')
if [ "$got" = "$want " ]; then
  echo "ok   $(basename "$zip"): $want"
else
  echo "FAIL $(basename "$zip") holds '$got', expected '$want '"
  status=1
fi
exit $status
