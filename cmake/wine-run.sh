#!/bin/sh
# Runs a Windows program under Wine with the project's own prefix and a
# Japanese locale (so that CP_ACP is 932). The prefix lives in the build tree.
# Usage: wine-run.sh PROGRAM.exe [ARGS...]
set -e
build=${K524_BINARY_DIR:-$(pwd)}
export WINEPREFIX="${K524_WINEPREFIX:-$build/wineprefix}"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
loc="$build/locale"
if [ ! -d "$loc/ja_JP.UTF-8" ]; then
  mkdir -p "$loc"
  localedef -i ja_JP -f UTF-8 "$loc/ja_JP.UTF-8" >/dev/null 2>&1 || true
fi
export LOCPATH="$loc" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
exec wine "$@"
