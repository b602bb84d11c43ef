#!/usr/bin/env bash
# Draws the running-track case (tests/e2e/cases/stadium-closed-out.txt,
# outwards 100 x 3) with the offsets of an earlier revision (default
# 61a563c) and of the current build: docs/stadium-before.png and
# docs/stadium-after.png.
exec "$(dirname "$0")/before-after-pictures.sh" stadium tests/e2e/cases/stadium-closed-out.txt \
  100 3 "${1:-61a563c}"
