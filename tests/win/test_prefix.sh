# Sourced by the scripts that run Windows programs in tests: the build's own Wine prefix,
# without installer prompts, made on first use.
export WINEPREFIX=${VELMORA_WINEPREFIX:?set VELMORA_WINEPREFIX to the Wine prefix of the build}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The prefix also gets winebrowser for .html and .htm and the fallback font for Japanese and
# Chinese text, as ./run.sh gives the user's; a stand-in xdg-open first on PATH then sees
# what the shell was asked to open. A program that crashes ends with its backtrace on
# stderr instead of waiting in Wine's crash dialog. Needs the display already.
prepare_test_prefix() {
  local scripts done_mark=$WINEPREFIX/.test-prefix-ready-cjk
  scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
  [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$done_mark" ] || return 0
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
    if [ ! -f "$done_mark" ]; then
      "$scripts/wine-html-browser.sh" >/dev/null
      "$scripts/wine-cjk-fonts.sh" >/dev/null
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1
      touch "$done_mark"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# Stops the prefix's server and waits until it is gone, so that the next program does not
# meet a server on its way out (or one whose windows are on another display).
stop_prefix_server() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}
