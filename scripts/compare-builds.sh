#!/usr/bin/env bash
# Holds the current build to the bytes of an earlier revision on chains that
# the offset rules draw right: builds REV (default 61a563c) in a scratch
# folder, writes COUNT seeded random chains (tools/chains), runs both
# programs on every chain as the host would and compares the exchange files
# byte for byte. Prints the counts and the names of the chains that differ.
#   scripts/compare-builds.sh [REV] [COUNT] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:-61a563c}
count=${2:-3000}
seed=${3:-1}

cmake --preset linux >/dev/null
cmake --build --preset linux --target k524 k524-chains -j 2 >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
scripts/build-revision.sh "$rev" "$scratch/old"

build/linux/tools/k524-chains "$scratch/chains" "$count" "$seed"
mkdir -p "$scratch/run-old" "$scratch/run-new" "$scratch/out-old" "$scratch/out-new"
cp "$scratch/old/build/linux/src/app/k524" "$scratch/run-old/"
cp build/linux/src/app/k524 "$scratch/run-new/"

same=0
differ=()
for input in "$scratch"/chains/*.txt; do
  name=$(basename "$input" .txt)
  for side in old new; do
    run="$scratch/run-$side"
    cp "$input" "$run/JWC_TEMP.TXT"
    cp "$scratch/chains/$name.dat" "$run/k524.dat"
    (cd "$run" && ./k524 1) || true
    cp "$run/JWC_TEMP.TXT" "$scratch/out-$side/$name.txt"
  done
  if cmp -s "$scratch/out-old/$name.txt" "$scratch/out-new/$name.txt"; then
    same=$((same + 1))
  else
    differ+=("$name")
  fi
done

figures=$(cat "$scratch"/out-new/*.txt | grep -c -E '^(ci |-?[0-9.])' || true)
echo "chains: $count (seed $seed), figures written by the new build: $figures"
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
  done
  echo "kept in $keep: ${differ[*]}"
  exit 1
fi
