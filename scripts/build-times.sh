#!/usr/bin/env bash
# Job seconds of a preset's last build from its .ninja_log, by kind of work:
# product code, test code, GoogleTest, links; with --top N the N costliest
# jobs. Usage: scripts/build-times.sh PRESET [--top N]
set -euo pipefail
cd "$(dirname "$0")/.."
log="build/${1:?usage: scripts/build-times.sh PRESET [--top N]}/.ninja_log"
top=0
[ "${2:-}" = --top ] && top=${3:-20}
[ -f "$log" ] || { echo "no $log: build the preset first" >&2; exit 1; }
# Only the newest entry per output counts (the log appends every rebuild).
awk -v top="$top" '
  /^#/ { next }
  { secs[$4] = ($2 - $1) / 1000 }
  END {
    for (out in secs) {
      s = secs[out]
      if (out ~ /\.(o|obj)$/ || out ~ /\.gch$/ || out ~ /cmake_pch/) {
        if (out ~ /googletest/) kind = "GoogleTest"
        else if (out ~ /^tests\/|^fuzz\//) kind = "test code"
        else if (out ~ /^bench\//) kind = "bench"
        else if (out ~ /^tools\//) kind = "tools"
        else kind = "product code"
      } else if (out ~ /\.a$/) kind = "archives"
      else kind = "links"
      sum[kind] += s; n[kind]++; total += s
    }
    for (k in sum) printf "%8.1f s  %4d jobs  %s\n", sum[k], n[k], k
    printf "%8.1f s  all\n", total
    if (top > 0) {
      print "--- costliest jobs"
      for (out in secs) printf "%8.1f s  %s\n", secs[out], out | "sort -rn | head -" top
    }
  }' "$log"
