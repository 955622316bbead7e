#!/usr/bin/env bash
# The committed skins, icon and button pictures are what resources/draw_artwork.py and
# resources/draw_buttons.py draw, byte for byte.
set -euo pipefail
root=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

status=0
# Runs a script into a directory of its own and compares what it wrote with the committed
# files of the expected names.
check() {
  local script=$1
  shift
  mkdir "$out/$script"
  python3 "$root/resources/$script" "$out/$script"
  for name in "$@"; do
    if ! cmp "$root/resources/$name" "$out/$script/$name"; then
      echo "resources/$name is not what $script draws: run it and commit the result"
      status=1
    fi
  done
  local drawn expected
  drawn=$(cd "$out/$script" && LC_ALL=C ls | tr '\n' ' ')
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort | tr '\n' ' ')
  [ "$drawn" = "$expected" ] || { echo "$script wrote: $drawn"; status=1; }
}

check draw_artwork.py skin_main.bmp skin_browser.bmp skin_about.bmp velmora.ico
buttons=()
for name in new undo about close; do
  buttons+=("button_$name.bmp" "button_${name}_disabled.bmp")
done
for name in save save_as test open; do
  buttons+=("button_$name.bmp")
done
check draw_buttons.py "${buttons[@]}"
exit $status
