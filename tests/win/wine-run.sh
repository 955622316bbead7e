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

# The prefix also gets winebrowser for .html and .htm and the fallback font for Japanese and
# Chinese text, as ./run.sh gives the user's; a stand-in xdg-open first on PATH then sees
# what the shell was asked to open. A program that crashes ends with its backtrace on
# stderr instead of waiting in Wine's crash dialog.
prefix_done=$prefix/.test-prefix-ready-cjk
if [ ! -f "$prefix/system.reg" ] || [ ! -f "$prefix_done" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    [ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1
    if [ ! -f "$prefix_done" ]; then
      "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-html-browser.sh" >/dev/null
      "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-cjk-fonts.sh" >/dev/null
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1
      touch "$prefix_done"
    fi
  ) 9>"$prefix.lock"
fi

exec wine "$@"
