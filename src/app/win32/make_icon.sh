#!/bin/sh
# Draws the program's icon (a base line with a corner and two parallel
# offset copies) with ImageMagick and writes k524.ico in sizes 48, 32 and 16.
# Usage: make_icon.sh [OUTPUT.ico]
set -eu
out=${1:-$(dirname "$0")/k524.ico}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
round='stroke-linecap round stroke-linejoin round'
convert -size 256x256 xc:none \
  -fill '#c0dcc0' -stroke '#2f4f2f' -strokewidth 8 -draw 'roundrectangle 8,8 247,247 36,36' \
  -fill none \
  -stroke '#000000' -strokewidth 18 -draw "$round path 'M 48,212 L 48,116 A 68,68 0 0 1 116,48 L 212,48'" \
  -stroke '#c00000' -strokewidth 14 -draw "$round path 'M 96,212 L 96,116 A 20,20 0 0 1 116,96 L 212,96'" \
  -stroke '#0030c0' -strokewidth 14 -draw "$round path 'M 144,212 L 144,144 L 212,144'" \
  "$tmp/big.png"
for s in 48 32 16; do
  convert "$tmp/big.png" -filter Lanczos -resize ${s}x${s} "$tmp/icon$s.png"
done
convert "$tmp/icon48.png" "$tmp/icon32.png" "$tmp/icon16.png" "$out"
