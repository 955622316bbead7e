#!/usr/bin/env bash
# Makes the two Windows packages from a built velmora.exe: the setup program
# (velmora-html-VERSION-setup.exe, by NSIS) and the portable zip
# (velmora-html-VERSION-portable.zip: the program and a read-me). The program is shipped
# stripped of its debugging information.
#
#   make-packages.sh PROGRAM OUTPUT_FOLDER VERSION PRODUCT_NAME COMPANY_NAME STRIP
#
# CMake's velmora_package target passes its project's version and names. VERSION is the
# full one (1.1.0.0); the packages are named by its first two numbers.
set -euo pipefail

program=$1 version_full=$3 product=$4 company=$5 strip=$6
out=$(mkdir -p "$2" && cd "$2" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$(cut -d. -f1,2 <<<"$version_full")
name=velmora-html-$version

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$program" "$stage/velmora.exe"
"$strip" --strip-all "$stage/velmora.exe"

makensis -V2 -NOCD \
  "-DPRODUCT_NAME=$product" "-DCOMPANY_NAME=$company" "-DVERSION=$version" \
  "-DVERSION_FULL=$version_full" "-DPROGRAM=$stage/velmora.exe" \
  "-DICON=$root/resources/velmora.ico" "-DOUTFILE=$out/$name-setup.exe" \
  "$root/installer/velmora.nsi"

# The read-me is for Notepad: CR LF line ends. The zip's entries carry the time of the
# last commit, or a fixed one outside a clone, so that the same sources make the same zip.
sed -e "s/@PRODUCT_NAME@/$product/" -e "s/@VERSION@/$version/" -e 's/$/\r/' \
  "$root/installer/portable-readme.txt" >"$stage/README.txt"
stamp=$(git -C "$root" log -1 --format=%cI 2>/dev/null || echo 2026-01-01T00:00:00Z)
touch -d "$stamp" "$stage/velmora.exe" "$stage/README.txt"
rm -f "$out/$name-portable.zip"
(cd "$stage" && TZ=UTC zip -q -X "$out/$name-portable.zip" velmora.exe README.txt)

echo "$out/$name-setup.exe"
echo "$out/$name-portable.zip"
