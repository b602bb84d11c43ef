#!/usr/bin/env bash
# Draws an e2e case with the offsets of an earlier revision (built in a
# scratch folder) and of the current build, each over its selection:
# docs/NAME-before.png and docs/NAME-after.png.
#   scripts/before-after-pictures.sh NAME INPUT INTERVAL COUNT REV [k524-view options]
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1 input=$2 interval=$3 count=$4 rev=$5
shift 5
cmake --preset linux >/dev/null
cmake --build --preset linux --target k524 k524-view -j 2 >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tools/regress/build-revision.sh "$rev" "$scratch/old"
printf '\xEF\xBB\xBF50\r\n50\r\n0\r\n0\r\n%s\r\n0\r\n0\r\n0\r\n-1\r\n%s\r\n100\r\n-1,0\r\n1\r\n' \
  "$interval" "$count" >"$scratch/k524.dat"
for side in before after; do
  run="$scratch/run-$side"
  mkdir -p "$run"
  if [ "$side" = before ]; then cp "$scratch/old/build/linux/src/app/k524" "$run/"; else cp build/linux/src/app/k524 "$run/"; fi
  cp "$input" "$run/JWC_TEMP.TXT"
  cp "$scratch/k524.dat" "$run/"
  (cd "$run" && ./k524 1)
  # The host draws the result over the selection: show both together.
  cat "$input" "$run/JWC_TEMP.TXT" >"$scratch/$side.txt"
  build/linux/tools/k524-view "$scratch/$side.txt" -o "$scratch/$side.svg" "$@"
  rsvg-convert -b white "$scratch/$side.svg" -o "docs/$name-$side.png"
done
echo "docs/$name-before.png docs/$name-after.png"
