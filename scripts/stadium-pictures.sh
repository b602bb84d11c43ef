#!/usr/bin/env bash
# Draws the running-track case (tests/e2e/cases/stadium-closed-out.txt,
# outwards 100 x 3) with the offsets of an earlier revision (default
# 61a563c, built in a scratch folder) and of the current build:
# docs/stadium-before.png and docs/stadium-after.png.
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:-61a563c}
cmake --preset linux >/dev/null
cmake --build --preset linux --target k524 k524-view -j 2 >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tools/regress/build-revision.sh "$rev" "$scratch/old"
input=tests/e2e/cases/stadium-closed-out.txt
printf '\xEF\xBB\xBF50\r\n50\r\n0\r\n0\r\n100\r\n0\r\n0\r\n0\r\n-1\r\n3\r\n100\r\n-1,0\r\n1\r\n' > "$scratch/k524.dat"
for side in before after; do
  run="$scratch/run-$side"
  mkdir -p "$run"
  if [ "$side" = before ]; then cp "$scratch/old/build/linux/src/app/k524" "$run/"; else cp build/linux/src/app/k524 "$run/"; fi
  cp "$input" "$run/JWC_TEMP.TXT"
  cp "$scratch/k524.dat" "$run/"
  (cd "$run" && ./k524 1)
  # The host draws the result over the selection: show both together.
  cat "$input" "$run/JWC_TEMP.TXT" > "$scratch/$side.txt"
  build/linux/tools/k524-view "$scratch/$side.txt" -o "$scratch/$side.svg"
  rsvg-convert -b white "$scratch/$side.svg" -o "docs/stadium-$side.png"
done
echo "docs/stadium-before.png docs/stadium-after.png"
