#!/usr/bin/env bash
# The long offset sweep: every family of everyday drawings (tests/engine/
# drawing_families.h) in more sizes, turned through every degree, also
# moved a million millimetres from the origin. Prints the runs and the runs
# with faults per family; the test command runs a quicker sweep.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target engine_tests -j 2 >/dev/null
cd build/linux
K524_SWEEP=long K524_BINARY_DIR="$PWD" tests/engine/engine_tests --tests_in=test_offset_sweep.cpp
