#!/usr/bin/env bash
# FloatToChars of an earlier revision against the working tree's, character
# for character, on random doubles of several families (see
# compare_float_text.cpp). Prints the values compared and differing per
# family; exits 1 when any differ.
#
#   tools/regress/compare-float-text.sh [REV] [VALUES_PER_FAMILY] [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rev=${1:-9c6ae8d}
count=${2:-3000000}
seed=${3:-524}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The earlier file in a namespace of its own, beside the current one.
git -C "$root" show "$rev:src/util/float_text.cpp" |
  sed 's/^namespace k524 {/namespace k524_old {\nusing k524::Text;\nusing k524::kNumberCharsMax;/' \
    >"$work/float_text_old.cpp"
c++ -std=c++20 -O2 -I"$root/src" -o "$work/compare" "$root/tools/regress/compare_float_text.cpp" \
  "$work/float_text_old.cpp" "$root/src/util/float_text.cpp"
"$work/compare" "$count" "$seed"
