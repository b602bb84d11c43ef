#!/usr/bin/env bash
# Prepares the Wine prefix of a Windows build folder: created once, window
# frames drawn by Wine itself (no window manager under Xvfb), Marlett for the
# caption buttons. Usage: wine-prefix.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
export K524_BINARY_DIR="$build"
run="$(dirname "$0")/../cmake/wine-run.sh"
prefix="$build/wineprefix"
if [ ! -f "$prefix/.k524-ready" ]; then
  "$run" wineboot -i >"$build/wineboot.log" 2>&1 || true
  "$run" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >>"$build/wineboot.log" 2>&1 || true
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
  WINEPREFIX="$prefix" wineserver -w || true
  touch "$prefix/.k524-ready"
fi
