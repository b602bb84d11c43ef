#!/usr/bin/env bash
# Installs the Debian packages the builds and tests need, only those missing.
# Run as root on Debian 12.
set -euo pipefail
# Usage: install-deps.sh [--linux]   (--linux: only what the Linux build and the demo need)
packages=(cmake ninja-build g++ git googletest libgtest-dev libgmock-dev libbenchmark-dev imagemagick
  librsvg2-bin fonts-ipafont-gothic)
if [ "${1:-}" != "--linux" ]; then
  packages+=(g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb xauth xdotool locales
    clang libclang-rt-14-dev clang-format zip procps)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # --no-upgrade: never upgrade what is already there (glibc among them).
  apt-get install -y -qq --no-install-recommends --no-upgrade "${missing[@]}" >/dev/null
fi
