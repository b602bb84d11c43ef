#!/usr/bin/env bash
# Holds the current build to the bytes and exit codes of an earlier revision:
# builds REV (default 61a563c) in a scratch folder, writes COUNT seeded random
# chains that the offset rules draw right (chains.cpp) and CASES seeded
# whole cases (bench/gen_input.py cases: loose selections, ellipses, both
# encodings, paper units, every setting; for a change meant to keep every
# byte), runs both programs on each as the host would and compares the
# exchange files byte for byte and the exit codes. Prints the counts and the
# names of the inputs that differ.
#   tools/regress/compare-builds.sh [REV] [COUNT] [SEED] [CASES]
set -euo pipefail
cd "$(dirname "$0")/../.."
rev=${1:-61a563c}
count=${2:-3000}
seed=${3:-1}
cases=${4:-0}

cmake --preset linux >/dev/null
cmake --build --preset linux --target k524 k524-chains -j 2 >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tools/regress/build-revision.sh "$rev" "$scratch/old"

build/linux/tools/k524-chains "$scratch/chains" "$count" "$seed"
if [ "$cases" -gt 0 ]; then python3 bench/gen_input.py cases "$scratch/chains" "$cases" "$seed"; fi
mkdir -p "$scratch/run-old" "$scratch/run-new" "$scratch/out-old" "$scratch/out-new"
cp "$scratch/old/build/linux/src/app/k524" "$scratch/run-old/"
cp build/linux/src/app/k524 "$scratch/run-new/"

same=0
differ=()
inputs=("$scratch"/chains/*.txt)
for input in "${inputs[@]}"; do
  name=$(basename "$input" .txt)
  mode=1
  if [ -f "$scratch/chains/$name.mode" ]; then mode=$(cat "$scratch/chains/$name.mode"); fi
  for side in old new; do
    run="$scratch/run-$side"
    cp "$input" "$run/JWC_TEMP.TXT"
    cp "$scratch/chains/$name.dat" "$run/k524.dat"
    status=0
    (cd "$run" && ./k524 "$mode" 2>/dev/null) || status=$?
    cp "$run/JWC_TEMP.TXT" "$scratch/out-$side/$name.txt"
    echo "$status" >"$scratch/out-$side/$name.status"
  done
  if ! cmp -s "$scratch/out-old/$name.status" "$scratch/out-new/$name.status"; then
    differ+=("$name")
    continue
  fi
  if cmp -s "$scratch/out-old/$name.txt" "$scratch/out-new/$name.txt"; then
    same=$((same + 1))
  else
    differ+=("$name")
  fi
done

figures=$(cat "$scratch"/out-new/*.txt | grep -c -E '^(ci |-?[0-9.])' || true)
echo "inputs: ${#inputs[@]} ($count chains and $cases cases from seed $seed), figures written by the new build: $figures"
echo "byte-identical to $rev: $same"
echo "different: ${#differ[@]}"
if [ ${#differ[@]} -gt 0 ]; then
  keep=build/compare-builds
  rm -rf "$keep" && mkdir -p "$keep"
  for name in "${differ[@]}"; do
    cp "$scratch/chains/$name.txt" "$keep/$name.input.txt"
    cp "$scratch/chains/$name.dat" "$keep/$name.dat"
    cp "$scratch/out-old/$name.txt" "$keep/$name.old.txt"
    cp "$scratch/out-new/$name.txt" "$keep/$name.new.txt"
    if [ -f "$scratch/chains/$name.mode" ]; then cp "$scratch/chains/$name.mode" "$keep/"; fi
  done
  echo "kept in $keep: ${differ[*]}"
  exit 1
fi
