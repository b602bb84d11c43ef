#!/usr/bin/env bash
# Draws a room with an alcove 400 wide offset 300 inwards
# (tests/e2e/cases/narrow-alcove.txt) with the offsets of an earlier
# revision (default a9583b6, built in a scratch folder) and of the current
# build: docs/alcove-before.png and docs/alcove-after.png.
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:-a9583b6}
cmake --preset linux >/dev/null
cmake --build --preset linux --target k524 k524-view -j 2 >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tools/regress/build-revision.sh "$rev" "$scratch/old"
input=tests/e2e/cases/narrow-alcove.txt
printf '\xEF\xBB\xBF50\r\n50\r\n0\r\n0\r\n300\r\n0\r\n0\r\n0\r\n-1\r\n1\r\n100\r\n-1,0\r\n1\r\n' > "$scratch/k524.dat"
for side in before after; do
  run="$scratch/run-$side"
  mkdir -p "$run"
  if [ "$side" = before ]; then cp "$scratch/old/build/linux/src/app/k524" "$run/"; else cp build/linux/src/app/k524 "$run/"; fi
  cp "$input" "$run/JWC_TEMP.TXT"
  cp "$scratch/k524.dat" "$run/"
  (cd "$run" && ./k524 1)
  # The host draws the result over the selection: show both together.
  cat "$input" "$run/JWC_TEMP.TXT" > "$scratch/$side.txt"
  build/linux/tools/k524-view "$scratch/$side.txt" -o "$scratch/$side.svg" --size 360
  rsvg-convert -b white "$scratch/$side.svg" -o "docs/alcove-$side.png"
done
echo "docs/alcove-before.png docs/alcove-after.png"
