#!/usr/bin/env bash
# Lets winebrowser open .html and .htm files in the Wine prefix of the environment where
# no program is registered for them (a prefix without Wine's Gecko has none), so that the
# editor's Test command can show a page. Changes nothing else; prints what it registered.
set -euo pipefail

# The class an extension names, or nothing for an extension without a key.
class_of() {
  { wine reg query "HKCR\\$1" /ve 2>/dev/null || true; } | tr -d '\r' |
    sed -n 's/^.*REG_SZ[[:space:]]*//p'
}

has_open_command() {
  wine reg query "HKCR\\$1\\shell\\open\\command" /ve >/dev/null 2>&1
}

missing=()
for extension in .html .htm; do
  class=$(class_of "$extension")
  { [ -n "$class" ] && has_open_command "$class"; } || missing+=("$extension")
done
[ ${#missing[@]} -gt 0 ] || exit 0

if ! has_open_command htmlfile; then
  wine reg add 'HKCR\htmlfile\shell\open\command' /ve /f \
    /d '"C:\windows\system32\winebrowser.exe" "%1"' >/dev/null
fi
for extension in "${missing[@]}"; do
  wine reg add "HKCR\\$extension" /ve /d htmlfile /f >/dev/null
done
echo "registered winebrowser for ${missing[*]} files in the Wine prefix (none was registered)"
