#!/usr/bin/env bash
# Runs the GUI tests (settings dialog and list editor under Wine in Xvfb)
# against a Windows build. Usage: scripts/test-gui.sh [WINDOWS_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
cmake --build "$build" --target k524
exec tests/gui/test_dialogs.sh "$build"
