#!/usr/bin/env bash
# A save under Wine, looked at from the Unix side, where the file's mode, inode and links
# show. document_save_helper.exe saves a document to a Z: path; this script arranges the
# file first and checks it afterwards.
#
#   save_from_the_unix_side.sh identity|folder_without_new_files|disk_full <helper.exe>
#
# identity: a file of mode 640 with a hard link and a symbolic link to it keeps its mode,
#   inode and links, and the link's target is written.
# folder_without_new_files: in a folder that takes no new files (chattr +i) a file is still
#   saved; a new name there is refused with the reason.
# disk_full: on a full file system (a small tmpfs) the save fails with "Disk full" and
#   leaves the old file as it was, whether its copy fits beside it or not.
# The last two need root and exit 77 (skipped) where the system does not allow them.
set -euo pipefail

check=$1
helper=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export VELMORA_WINEPREFIX=${VELMORA_WINEPREFIX:?set VELMORA_WINEPREFIX to the build\'s prefix}

dir=$(mktemp -d /tmp/velmora-unix-side-XXXXXX)
cleanup() {
  chattr -i "$dir" 2>/dev/null || true
  if mountpoint -q "$dir/small" 2>/dev/null; then umount "$dir/small"; fi
  rm -rf "$dir"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The Windows path of a Unix one, on Wine's drive Z:.
windows_path() {
  local path=${1//\//\\}
  echo "Z:$path"
}

# Saves text (or, for "large <seed>", a 10 MB document) to a Unix path; the helper's exit
# code in $saved and what it printed in $said.
save() {
  local path=$1
  shift
  set +e
  said=$("$here/wine-run.sh" "$helper" "$(windows_path "$path")" "$@" | tr -d '\r')
  saved=${PIPESTATUS[0]}
  set -e
}

names() { (cd "$1" && ls -A | tr '\n' ' '); }

# What the helper writes for a text: its UTF-8 and a final CR LF.
expect_content() {
  local file=$1 text=$2
  if [ "$(cat "$file")" != "$(printf '%s\r\n' "$text")" ]; then
    fail "$file holds '$(cat "$file")', not '$text'"
  fi
}

# The message begins with the run-time's words, then, after an empty line, names the file
# and gives the cause.
expect_message() {
  local what=$1 first=$2 file=$3
  [ "$(sed -n 1p <<<"$said")" = "$first" ] || fail "$what: the message begins otherwise: $said"
  [ "$(sed -n 3p <<<"$said")" = "$(windows_path "$file")" ] ||
    fail "$what: the message does not name the file: $said"
  [ -n "$(sed -n 4p <<<"$said")" ] || fail "$what: the message gives no cause: $said"
}

expect_same() {
  local what=$1 before=$2 after=$3
  [ "$before" = "$after" ] || fail "$what was $before, is $after"
}

case $check in
  identity)
    printf 'the old content, longer than the new\r\n' >"$dir/page.html"
    chmod 640 "$dir/page.html"
    ln "$dir/page.html" "$dir/hard.html"
    ln -s page.html "$dir/link.html"
    inode=$(stat -c %i "$dir/page.html")

    save "$dir/page.html" text "<p>new</p>"
    [ "$saved" = 0 ] || fail "the save failed: $said"
    expect_content "$dir/page.html" "<p>new</p>"
    expect_content "$dir/hard.html" "<p>new</p>"
    expect_same "the mode" 640 "$(stat -c %a "$dir/page.html")"
    expect_same "the inode" "$inode" "$(stat -c %i "$dir/page.html")"
    expect_same "the link count" 2 "$(stat -c %h "$dir/page.html")"

    save "$dir/link.html" text "<p>through the link</p>"
    [ "$saved" = 0 ] || fail "the save through the link failed: $said"
    [ -L "$dir/link.html" ] || fail "link.html is no longer a symbolic link"
    expect_content "$dir/page.html" "<p>through the link</p>"
    expect_same "the mode" 640 "$(stat -c %a "$dir/page.html")"
    expect_same "the inode" "$inode" "$(stat -c %i "$dir/page.html")"
    expect_same "the names" "hard.html link.html page.html " "$(names "$dir")"
    ;;

  folder_without_new_files)
    printf 'old\r\n' >"$dir/page.html"
    if ! chattr +i "$dir" 2>/dev/null; then
      echo "chattr +i is not possible here: no folder can be made to take no new files"
      exit 77
    fi
    if touch "$dir/probe" 2>/dev/null; then
      echo "chattr +i did not keep new files out of the folder"
      exit 77
    fi
    # Its copy goes to Wine's temporary folder, and is gone again after the save.
    copies() { find "$VELMORA_WINEPREFIX/drive_c/users" -name '~page.html.*.velmora-backup'; }
    before=$(copies)
    save "$dir/page.html" text "<p>new</p>"
    [ "$saved" = 0 ] || fail "the save failed: $said"
    expect_content "$dir/page.html" "<p>new</p>"
    expect_same "the copies in the temporary folder" "$before" "$(copies)"

    save "$dir/new.html" text "<p>new</p>"
    [ "$saved" != 0 ] || fail "a new file was saved in a folder that takes none"
    expect_message "a new file" "File access denied" "$dir/new.html"
    expect_same "the names" "page.html " "$(names "$dir")"
    ;;

  disk_full)
    mkdir "$dir/small"
    if ! mount -t tmpfs -o size=1m tmpfs "$dir/small" 2>/dev/null; then
      echo "a small tmpfs cannot be mounted here: no file system can be made full"
      exit 77
    fi
    # 300 KB: its copy fits beside it. 600 KB: it does not, and goes to the temporary folder.
    for size in 300 600; do
      head -c $((size * 1024)) /dev/urandom | base64 -w 76 >"$dir/small/page.html"
      cp "$dir/small/page.html" "$dir/old.html"
      save "$dir/small/page.html" large 1
      [ "$saved" != 0 ] || fail "$size KB: the save of 10 MB on a 1 MB file system got through"
      expect_message "$size KB" "Disk full" "$dir/small/page.html"
      cmp -s "$dir/old.html" "$dir/small/page.html" || fail "$size KB: the old content was lost"
      expect_same "$size KB: the names" "page.html " "$(names "$dir/small")"
    done
    rm "$dir/small/page.html"
    save "$dir/small/page.html" large 1
    [ "$saved" != 0 ] || fail "the new file of 10 MB on a 1 MB file system got through"
    expect_message "a new file" "Disk full" "$dir/small/page.html"
    expect_same "a new file: the names" "" "$(names "$dir/small")"
    ;;

  *)
    echo "unknown check: $check"
    exit 2
    ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
