#!/usr/bin/env bash
# The committed skins and icon are what resources/draw_artwork.py draws, byte for byte.
set -euo pipefail
root=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

python3 "$root/resources/draw_artwork.py" "$out"
status=0
for name in skin_main.bmp skin_browser.bmp skin_about.bmp velmora.ico; do
  if ! cmp "$root/resources/$name" "$out/$name"; then
    echo "resources/$name is not what draw_artwork.py draws: run it and commit the result"
    status=1
  fi
done
drawn=$(cd "$out" && LC_ALL=C ls | tr '\n' ' ')
[ "$drawn" = "skin_about.bmp skin_browser.bmp skin_main.bmp velmora.ico " ] ||
  { echo "draw_artwork.py wrote: $drawn"; status=1; }
exit $status
