#!/usr/bin/env bash
# Draws a room with an alcove 400 wide offset 300 inwards
# (tests/e2e/cases/narrow-alcove.txt) with the offsets of an earlier
# revision (default a9583b6) and of the current build:
# docs/alcove-before.png and docs/alcove-after.png.
exec "$(dirname "$0")/before-after-pictures.sh" alcove tests/e2e/cases/narrow-alcove.txt 300 1 \
  "${1:-a9583b6}" --size 360
