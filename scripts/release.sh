#!/usr/bin/env bash
# Builds the Windows program and packs build/release/k524-<version>-win64.zip:
# k524.exe, the four registration files, the Japanese read-me and the licence.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] && scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target k524 -j "$(nproc)"
version=$(sed -n 's/^project(k524 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="k524-$version-win64"
stage="build/release/$name"
rm -rf "$stage" "build/release/$name.zip" && mkdir -p "$stage"
cp build/windows/src/app/k524.exe dist/k524.bat dist/k524_ask.bat dist/k524_point.bat \
   dist/k524_settings.bat dist/README-ja.txt LICENSE "$stage/"
# The read-me (Shift-JIS) names the version: an ASCII placeholder, replaced byte-wise.
LC_ALL=C sed -i "s/@VERSION@/$version/" "$stage/README-ja.txt"
(cd build/release && zip -q -r "$name.zip" "$name")
echo "build/release/$name.zip"
