#!/usr/bin/env bash
# Lets the Wine prefix of the environment show Japanese and Chinese text. Wine's edit
# control draws the characters its font lacks in the font Uniscribe falls back to for their
# script; for Han and kana Wine asks for SimSun, which a Linux machine does not have, and
# gets a Latin font and its boxes. This names WenQuanYi Micro Hei (Debian's
# fonts-wqy-microhei) as the fallback font of those two scripts, where the prefix names
# none. Changes nothing else; prints what it set.
set -euo pipefail

key='HKCU\Software\Wine\Uniscribe\Fallback'
font='WenQuanYi Micro Hei'
set=()
# Each value is named by the script's tag read as a little-endian number, in hexadecimal.
for script in hani:696e6168 kana:616e616b; do
  if ! wine reg query "$key" /v "${script#*:}" >/dev/null 2>&1; then
    wine reg add "$key" /v "${script#*:}" /t REG_SZ /d "$font" /f >/dev/null
    set+=("${script%%:*}")
  fi
done
[ ${#set[@]} -eq 0 ] || echo "set $font as the fallback font of ${set[*]} in the Wine prefix"
