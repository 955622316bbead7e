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

# The prefix also gets winebrowser for .html and .htm, as ./run.sh gives the user's; a
# stand-in xdg-open first on PATH then sees what the shell was asked to open.
browser_done=$prefix/.html-browser-registered
if [ ! -f "$prefix/system.reg" ] || [ ! -f "$browser_done" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    [ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1
    if [ ! -f "$browser_done" ]; then
      "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-html-browser.sh" >/dev/null
      touch "$browser_done"
    fi
  ) 9>"$prefix.lock"
fi

exec wine "$@"
