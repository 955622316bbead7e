#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own prefix (made on first use),
# without installer prompts and, when there is no display, inside a virtual one.
set -euo pipefail

prefix=${VELMORA_WINEPREFIX:?set VELMORA_WINEPREFIX to the Wine prefix of the build}
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    [ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1
  ) 9>"$prefix.lock"
fi

exec wine "$@"
