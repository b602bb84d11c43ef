#!/usr/bin/env bash
# Copies the repository's real exchange and settings files into the seed
# corpus (reader, settings, whole run). Run again when fixtures, examples or
# end-to-end cases are added; the copies are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
c=fuzz/corpus
mkdir -p "$c/reader" "$c/run" "$c/settings"
for f in tests/fixtures/*.txt examples/*.txt tests/e2e/cases/*.txt; do
  [ -e "$f" ] || continue
  case "$f" in *.expected.txt) continue ;; esac
  name=$(basename "$(dirname "$f")")-$(basename "$f" .txt)
  cp "$f" "$c/reader/$name"
  # The whole-run target reads "dist zusu col ltp wid cnt mode" first.
  { echo "10 0 3 2 25 3 1"; cat "$f"; } >"$c/run/$name-mode1"
  { echo "0 1 0 0 -1 2 2"; cat "$f"; } >"$c/run/$name-mode2"
done
for f in examples/*.dat tests/fixtures/*.dat; do
  [ -e "$f" ] || continue
  # The last byte is the room a failing save gets.
  { cat "$f"; printf '\x30'; } >"$c/settings/$(basename "$f" .dat)"
done
