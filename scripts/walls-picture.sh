#!/usr/bin/env bash
# Draws a wall centre line offset to its structure and finish on both sides
# and closed at its ends (examples/wall-finishes.txt with the settings of
# examples/wall-finishes.dat: intervals 150 12.5, four copies, 両側, 留線):
# docs/walls.png.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target k524 k524-view -j 2 >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp build/linux/src/app/k524 "$scratch/"
cp examples/wall-finishes.txt "$scratch/JWC_TEMP.TXT"
cp examples/wall-finishes.dat "$scratch/k524.dat"
(cd "$scratch" && ./k524 1)
# The host draws the result over the selection: show both together.
cat examples/wall-finishes.txt "$scratch/JWC_TEMP.TXT" > "$scratch/walls.txt"
build/linux/tools/k524-view "$scratch/walls.txt" -o "$scratch/walls.svg"
rsvg-convert -b white "$scratch/walls.svg" -o docs/walls.png
echo "docs/walls.png"
