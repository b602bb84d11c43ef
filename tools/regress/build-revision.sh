#!/usr/bin/env bash
# Builds the Linux program of an earlier revision in a folder of its own:
#   tools/regress/build-revision.sh REV DIR   ->   DIR/build/linux/src/app/k524
set -euo pipefail
cd "$(dirname "$0")/../.."
rev=$1
dir=$2
mkdir -p "$dir"
git archive "$rev" | tar -x -C "$dir"
(cd "$dir" && cmake --preset linux >/dev/null && cmake --build --preset linux --target k524 -j 2 >/dev/null)
