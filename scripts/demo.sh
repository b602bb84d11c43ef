#!/usr/bin/env bash
# The main job on a bundled example: builds the Linux program, runs a
# processing run on examples/wall-outline.txt as the host would, and draws
# the selection and the result side by side (build/demo/demo.png).
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] && scripts/install-deps.sh --linux
cmake --preset linux >/dev/null
cmake --build --preset linux --target k524 k524-view -j "$(nproc)"

out=build/demo
rm -rf "$out" && mkdir -p "$out/run"
cp build/linux/src/app/k524 "$out/run/"
cp examples/wall-outline.txt "$out/run/JWC_TEMP.TXT"
cp examples/wall-outline.dat "$out/run/k524.dat"
build/linux/tools/k524-view "$out/run/JWC_TEMP.TXT" -o "$out/before.svg"
(cd / && "$OLDPWD/$out/run/k524" 1)
cp "$out/run/JWC_TEMP.TXT" "$out/result.txt"
# The host draws the result over the selection: show both together.
cat examples/wall-outline.txt "$out/result.txt" > "$out/together.txt"
build/linux/tools/k524-view "$out/together.txt" -o "$out/after.svg"
echo "--- JWC_TEMP.TXT written by k524 (first lines):"
head -n 12 "$out/result.txt"
if command -v rsvg-convert >/dev/null && command -v convert >/dev/null; then
  rsvg-convert -b white "$out/before.svg" -o "$out/before.png"
  rsvg-convert -b white "$out/after.svg" -o "$out/after.png"
  convert "$out/before.png" "$out/after.png" +append "$out/demo.png"
  echo "--- picture: $out/demo.png (left: selection, right: with the offsets)"
fi

# The same run with 両側 (both sides) on: line 14 of the settings file.
mkdir -p "$out/both"
cp build/linux/src/app/k524 "$out/both/"
cp examples/wall-outline.txt "$out/both/JWC_TEMP.TXT"
{ cat examples/wall-outline.dat; printf '1\r\n'; } >"$out/both/k524.dat"
(cd / && "$OLDPWD/$out/both/k524" 1)
cat examples/wall-outline.txt "$out/both/JWC_TEMP.TXT" > "$out/both-sides.txt"
build/linux/tools/k524-view "$out/both-sides.txt" -o "$out/both-sides.svg"
if command -v rsvg-convert >/dev/null; then
  rsvg-convert -b white "$out/both-sides.svg" -o "$out/both-sides.png"
  echo "--- with 両側 on: $out/both-sides.png"
fi
