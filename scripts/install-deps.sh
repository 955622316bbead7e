#!/usr/bin/env bash
# Installs what building and testing Velmora HTML needs on Debian, and nothing that is
# already there. Safe to run again; runs as root or through sudo.
set -euo pipefail

packages=(
  cmake make g++ g++-mingw-w64-i686 googletest libgtest-dev libbenchmark-dev
  wine wine32 fonts-wine fonts-wqy-microhei xvfb xauth xdotool openbox imagemagick x11-utils
  python3 nsis zip clang libclang-rt-14-dev
)

missing=()
need_i386=0
for p in "${packages[@]}"; do
  arch_p=$p
  [ "$p" = wine32 ] && arch_p=wine32:i386
  if ! dpkg-query -W -f='${Status}' "$arch_p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$arch_p")
    [ "$p" = wine32 ] && need_i386=1
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
if [ $need_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (wine32 needs it)..."
  "${sudo[@]}" dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]} (the package lists are updated first)"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
