#!/usr/bin/env bash
# Whole processing runs ("k524 1", 10 copies) on generated chains of lines,
# and of lines and arcs, against a naive peer that only parses the input's
# numbers and prints as many output lines. Prints one table row per input:
# best wall time of the repetitions, the CPU time (user + sys) of that run,
# the peak memory, the output's size and checksum, the peer's wall and CPU
# time, and the ratios wall / peer wall and CPU / peer CPU (the CPU ratio
# holds up better on a loaded machine).
#
#   bench/run-bench.sh [options]
#     --k524 PATH       Linux program (default build/linux/src/app/k524)
#     --exe PATH        also time this k524.exe under Wine (default
#                       build/windows/src/app/k524.exe when it and wine exist;
#                       "none" skips Wine)
#     --sizes "N ..."   element counts (default 1000 10000 30000 100000 300000)
#     --kinds "K ..."   lines and/or mixed (default both)
#     --reps R          runs per input, the best counts (default 3)
#     --work DIR        scratch folder (default build/bench-run)
#     --callgrind N     also count the instructions of the N-element runs
#                       (valgrind; slow)
#     --interval D      the copies' interval in mm (default 1); a zigzag at
#                       100 is offset far past its reach, every copy cut
#                       where it crosses itself
#
# The checksum column lets two builds be compared for identical output on
# these inputs; tools/regress/compare-builds.sh compares them on many more.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
k524="$root/build/linux/src/app/k524"
exe=""
sizes="1000 10000 30000 100000 300000"
kinds="lines mixed"
reps=3
work="$root/build/bench-run"
callgrind=""
interval=1

while [ $# -gt 0 ]; do
  case "$1" in
    --k524) k524=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --callgrind) callgrind=$2; shift 2 ;;
    --interval) interval=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

[ -x "$k524" ] || { echo "no program at $k524 (build the linux preset first)" >&2; exit 1; }
if [ -z "$exe" ] && [ -f "$root/build/windows/src/app/k524.exe" ] && command -v wine >/dev/null; then
  exe="$root/build/windows/src/app/k524.exe"
fi
[ "$exe" = none ] && exe=""

mkdir -p "$work/inputs" "$work/run" "$work/peer"
work=$(cd "$work" && pwd)
cc -O2 -o "$work/naive_peer" "$root/bench/naive_peer.c"

# Settings: the interval (1 mm unless given), host's colour, line type and
# width, 10 copies.
settings() {
  printf '\xEF\xBB\xBF50\r\n50\r\n0\r\n0\r\n%s\r\n0\r\n0\r\n0\r\n-1\r\n10\r\n100,200,300\r\n-1,0,13\r\n1,2,5\r\n' "$interval"
}

# The program finds JWC_TEMP.TXT beside itself, so it runs from a copy.
cp "$k524" "$work/run/k524"
settings >"$work/run/k524.dat"

# Best of `reps` runs of a command in folder $1 after `prepare`; sets
# best_wall, best_cpu, peak_kb.
measure() {
  local dir=$1 prepare=$2 wall user sys rss cpu
  shift 2
  best_wall="" best_cpu="" peak_kb=0
  for ((r = 0; r < reps; r++)); do
    $prepare
    (cd "$dir" && /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "$@" >"$work/stdout.txt" 2>"$work/stderr.txt") ||
      { echo "run failed: $*" >&2; cat "$work/stderr.txt" >&2; exit 1; }
    read -r wall user sys rss <"$work/time.txt"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
      best_wall=$wall best_cpu=$cpu
    fi
    if [ "$rss" -gt "$peak_kb" ]; then peak_kb=$rss; fi
  done
}

wine_setup_done=""
wine_setup() {
  [ -n "$wine_setup_done" ] && return
  mkdir -p "$work/wine"
  cp "$exe" "$work/wine/k524.exe"
  settings >"$work/wine/k524.dat"
  export K524_BINARY_DIR="$work/wine"
  "$root/scripts/wine-prefix.sh" "$work/wine" >/dev/null 2>&1 || true
  wine_setup_done=1
}

header="kind   elements   wall s  cpu s  peak MB  out MB  md5(out)   peer s  p.cpu  ratio  cpu ratio"
[ -n "$exe" ] && header+="  wine s  w.cpu"
[ -n "$callgrind" ] && header+="  instr M"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start"
echo "$header"
declare -A wall_of cpu_of
for kind in $kinds; do
  for n in $sizes; do
    input="$work/inputs/$kind-$n.txt"
    [ -f "$input" ] || python3 "$root/bench/gen_input.py" "$kind" "$n" 524 >"$input"
    prepare_run() { cp "$input" "$work/run/JWC_TEMP.TXT"; }
    measure "$work/run" prepare_run ./k524 1
    wall=$best_wall cpu=$best_cpu peak=$peak_kb
    wall_of[$kind-$n]=$wall cpu_of[$kind-$n]=$cpu
    out="$work/run/JWC_TEMP.TXT"
    lines=$(wc -l <"$out")
    out_mb=$(awk -v b="$(stat -c %s "$out")" 'BEGIN { printf "%.1f", b / 1048576 }')
    sum=$(md5sum <"$out" | cut -c1-8)
    prepare_peer() { :; }
    measure "$work/peer" prepare_peer sh -c "'$work/naive_peer' '$input' $lines >out.txt"
    peer=$best_wall peer_cpu=$best_cpu
    ratio=$(awk -v a="$wall" -v b="$peer" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    cpu_ratio=$(awk -v a="$cpu" -v b="$peer_cpu" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    row=$(printf '%-6s %9d %8s %6s %8.1f %7s  %-8s %8s %6s %6s %10s' "$kind" "$n" "$wall" "$cpu" \
      "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$out_mb" "$sum" "$peer" "$peer_cpu" \
      "$ratio" "$cpu_ratio")
    if [ -n "$exe" ]; then
      wine_setup
      prepare_wine() { cp "$input" "$work/wine/JWC_TEMP.TXT"; }
      measure "$work/wine" prepare_wine "$root/cmake/wine-run.sh" k524.exe 1
      wsum=$(md5sum <"$work/wine/JWC_TEMP.TXT" | cut -c1-8)
      row+=$(printf '  %6s %6s' "$best_wall" "$best_cpu")
      [ "$wsum" = "$sum" ] || row+=" (output differs: $wsum)"
    fi
    if [ "$callgrind" = "$n" ]; then
      cp "$input" "$work/run/JWC_TEMP.TXT"
      (cd "$work/run" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$kind-$n" \
        ./k524 1 >/dev/null 2>"$work/callgrind.log")
      ir=$(grep -m1 '^summary:' "$work/callgrind.$kind-$n" | awk '{ printf "%.0f", $2 / 1e6 }')
      row+=$(printf '  %7s' "$ir")
    fi
    echo "$row"
  done
done
if [ -n "$exe" ]; then
  WINEPREFIX="$work/wine/wineprefix" wineserver -k 2>/dev/null || true
fi
for kind in $kinds; do
  a=${wall_of[$kind-300000]:-} b=${wall_of[$kind-30000]:-}
  c=${cpu_of[$kind-300000]:-} d=${cpu_of[$kind-30000]:-}
  if [ -n "$a" ] && [ -n "$b" ]; then
    awk -v k="$kind" -v a="$a" -v b="$b" -v c="$c" -v d="$d" \
      'BEGIN { printf "%s: t(300k)/t(30k) = %.1f wall, %.1f CPU\n", k, (b > 0 ? a / b : 0), (d > 0 ? c / d : 0) }'
  fi
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
