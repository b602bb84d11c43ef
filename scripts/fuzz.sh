#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer) into build/fuzz and runs each for a short time on its seed
# corpus. A long run on demand:
#   scripts/fuzz.sh --long                 (10 minutes per target)
#   SECONDS_PER_TARGET=3600 scripts/fuzz.sh fuzz_run   (one target, an hour)
#   SECONDS=120 scripts/fuzz.sh            (every target, two minutes)
#   FUZZ_WORKERS=2 SECONDS_PER_TARGET=3600 scripts/fuzz.sh fuzz_reader
#                                          (two processes, one per core)
# FUZZ_TIMEOUT (default 10 s) is the time one input may take before it counts
# as a hang; raise it on a machine that is busy with other work.
# New inputs go to build/fuzz/corpus/<target>, findings to
# build/fuzz/findings/<target>; executions are added up in build/fuzz/runs.tsv.
# --merge then merges what the run found into fuzz/corpus/<target> (only
# inputs that add coverage), so that the run's corpus is kept with the
# sources and its figures can be re-run:
#   FUZZ_WORKERS=2 SECONDS_PER_TARGET=1800 scripts/fuzz.sh --merge fuzz_run
set -euo pipefail
cd "$(dirname "$0")/.."

# SECONDS=N from the caller works as well: bash starts its own counter there.
seconds=${SECONDS_PER_TARGET:-25}
if [ -z "${SECONDS_PER_TARGET:-}" ] && [ "$SECONDS" -ge 5 ]; then seconds=$SECONDS; fi
targets=()
merge=0
for arg in "$@"; do
  case "$arg" in
    --long) seconds=${SECONDS_PER_TARGET:-600} ;;
    --merge) merge=1 ;;
    fuzz_*) targets+=("$arg") ;;
    *) echo "usage: $0 [--long] [--merge] [fuzz_<target> ...]" >&2; exit 2 ;;
  esac
done

cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz.sh: clang++ not found (Debian packages clang-14, libclang-rt-14-dev)" >&2
  exit 1
fi
build=build/fuzz
# A build folder once configured from fuzz/ alone is configured afresh; its
# corpus, findings and counts stay.
if grep -qs '^CMAKE_HOME_DIRECTORY:INTERNAL=.*/fuzz$' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DK524_FUZZ=ON -DK524_SANITIZE=ON -DK524_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target fuzz_targets

if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

# One fuzzing process; its log is $build/logs/<name>[.<worker>].log.
fuzz_one() {
  local t=$1 name=$2 log=$3 dict=() len
  case "$name" in reader | run) dict=(-dict=fuzz/exchange.dict) ;; esac
  # Long inputs only slow the search down; the hostile tests cover size.
  case "$name" in convert) len=64 ;; comma_text) len=512 ;; *) len=4096 ;; esac
  # Scheduling by execution time: the whole-run target's inputs range from
  # well under a millisecond to a tenth of a second (arc joints), and
  # mutating the quick ones more gives about four times the executions with
  # as many new units found.
  "$build/$t" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 \
    -max_len=$len -entropic_scale_per_exec_time=1 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$build/findings/$name/" \
    "$build/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1
}

# FUZZ_WORKERS=N runs N processes of each target side by side on one shared
# corpus (one per core for long runs); each keeps its own log.
workers=${FUZZ_WORKERS:-1}
status=0
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  mkdir -p "$build/corpus/$name" "$build/findings/$name" "$build/logs"
  if [ "$workers" -gt 1 ]; then echo "=== $t: ${seconds}s, $workers processes"; else echo "=== $t: ${seconds}s"; fi
  logs=() pids=()
  for ((w = 1; w <= workers; w++)); do
    log="$build/logs/$name.log"
    if [ "$workers" -gt 1 ]; then log="$build/logs/$name.$w.log"; fi
    logs+=("$log")
    fuzz_one "$t" "$name" "$log" &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    log=${logs[$i]}
    if wait "${pids[$i]}"; then
      runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
      printf '%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$name" "${runs:-0}" "$seconds" >>"$build/runs.tsv"
      echo "    ${runs:-?} executions, no finding"
    else
      status=1
      echo "    FINDING: see $log and $build/findings/$name/"
      grep -m5 -E 'ERROR|FUZZ CHECK|runtime error|SUMMARY' "$log" | sed 's/^/    /' || true
    fi
  done
  if [ "$merge" = 1 ]; then
    before=$(find "fuzz/corpus/$name" -type f | wc -l)
    "$build/$t" -merge=1 -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 \
      "fuzz/corpus/$name" "$build/corpus/$name" >"$build/logs/$name.merge.log" 2>&1
    echo "    fuzz/corpus/$name: $before -> $(find "fuzz/corpus/$name" -type f | wc -l) inputs"
  fi
done
if [ -s "$build/runs.tsv" ]; then
  echo "=== executions so far (all runs in build/fuzz/runs.tsv)"
  awk -F'\t' '{n[$2]+=$3} END {for (t in n) printf "    %-12s %d\n", t, n[t]}' "$build/runs.tsv" | sort
fi
exit $status
