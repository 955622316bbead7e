#!/usr/bin/env bash
# A save under Wine, looked at from the Unix side, where the file's mode, inode and links
# show. document_save_helper.exe saves a document to a Z: path; this script arranges the
# file first and checks it afterwards.
#
#   save_from_the_unix_side.sh identity|folder_without_new_files|disk_full|as_another_user \
#     <helper.exe>
#
# identity: a file of mode 640 with a hard link and a symbolic link to it keeps its mode,
#   inode and links, and the link's target is written; one of mode 444 is not written.
# folder_without_new_files: in a folder that takes no new files (chattr +i) a file is still
#   saved; a new name there is refused with the reason. A save there killed while its copy
#   is in the temporary folder leaves the old or the new content whole, and the next save
#   removes the copy.
# disk_full: on a full file system (a small tmpfs, mapped as a drive of the prefix) the save
#   fails with "Disk full" and leaves the old file as it was (its content, mode, inode and
#   links), whether its copy fits beside it or not.
# as_another_user: a file of mode 000 cannot be read nor saved over ("File access denied",
#   the file as it was), and one of mode 444 is read but not saved over. Root may do all of
#   that, so as root the helper runs as nobody, with a Wine prefix of its own.
# folder_without_new_files and disk_full need root and exit 77 (skipped) where the system
# does not allow them; as_another_user, as root, needs setpriv and the user nobody.
set -euo pipefail

check=$1
helper=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export VELMORA_WINEPREFIX=${VELMORA_WINEPREFIX:?set VELMORA_WINEPREFIX to the build\'s prefix}

dir=$(mktemp -d /tmp/velmora-unix-side-XXXXXX)
drive_link=""
cleanup() {
  [ -z "$drive_link" ] || rm -f "$drive_link"
  chattr -i "$dir" 2>/dev/null || true
  if mountpoint -q "$dir/small" 2>/dev/null; then umount "$dir/small"; fi
  rm -rf "$dir" "$dir.kept"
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
  save_to "$(windows_path "$path")" "$@"
}

# The same for a Windows path.
save_to() {
  local path=$1
  shift
  set +e
  said=$("$here/wine-run.sh" "$helper" "$path" "$@" | tr -d '\r')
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
# (by its Windows path) and gives the cause.
expect_message() {
  local what=$1 first=$2 file=$3
  [ "$(sed -n 1p <<<"$said")" = "$first" ] || fail "$what: the message begins otherwise: $said"
  [ "$(sed -n 3p <<<"$said")" = "$file" ] ||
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

    # Made read-only on the Unix side (which root could still write): refused, and kept as it
    # was, mode and all.
    chmod 444 "$dir/page.html"
    save "$dir/page.html" text "<p>not written</p>"
    [ "$saved" != 0 ] || fail "a file of mode 444 was written"
    expect_message "a file of mode 444" "File access denied" "$(windows_path "$dir/page.html")"
    expect_content "$dir/page.html" "<p>through the link</p>"
    expect_same "the mode of a read-only file" 444 "$(stat -c %a "$dir/page.html")"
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
    expect_message "a new file" "File access denied" "$(windows_path "$dir/new.html")"
    expect_same "the names" "page.html " "$(names "$dir")"

    # 10 MB over 10 MB, killed as soon as its copy shows in the temporary folder (a save takes
    # some tens of ms; a try that ends before its copy is seen is made again).
    mkdir "$dir.kept"
    save "$dir/page.html" large 1
    cp "$dir/page.html" "$dir.kept/old.html"
    temporary=$(dirname "$(find "$VELMORA_WINEPREFIX/drive_c/users" -maxdepth 3 -iname temp \
      -type d | head -1)/x")
    killed=""
    for try in 1 2 3 4 5; do
      "$here/wine-run.sh" "$helper" "$(windows_path "$dir/page.html")" large 2 >/dev/null &
      saver=$!
      while kill -0 "$saver" 2>/dev/null; do
        if compgen -G "$temporary/~page.html.*.velmora-backup" >/dev/null; then
          kill -9 "$saver"
          killed=$try
          break
        fi
      done
      wait "$saver" 2>/dev/null || true
      [ -z "$killed" ] || break
      save "$dir/page.html" large 1
    done
    if [ -z "$killed" ]; then
      fail "no save was seen with its copy in the temporary folder"
    else
      echo "killed in try $killed with its copy in $temporary"
      copy=$(compgen -G "$temporary/~page.html.*.velmora-backup" | head -1 || true)
      [ -n "$copy" ] || fail "the killed save left no copy in the temporary folder"
      cp "$dir/page.html" "$dir.kept/killed.html"
      [ -z "$copy" ] || cp "$copy" "$dir.kept/copy.html"
      save "$dir/page.html" large 2
      [ "$saved" = 0 ] || fail "the save after the killed one failed: $said"
      if ! cmp -s "$dir.kept/killed.html" "$dir.kept/old.html" &&
        ! cmp -s "$dir.kept/killed.html" "$dir/page.html" &&
        ! cmp -s "$dir.kept/copy.html" "$dir.kept/old.html"; then
        fail "the killed save left neither the old nor the new content whole"
      fi
      expect_same "the copies in the temporary folder after the next save" "$before" "$(copies)"
      expect_same "the names after the next save" "page.html " "$(names "$dir")"
    fi
    ;;

  disk_full)
    mkdir "$dir/small"
    if ! mount -t tmpfs -o size=1m tmpfs "$dir/small" 2>/dev/null; then
      echo "a small tmpfs cannot be mounted here: no file system can be made full"
      exit 77
    fi
    # The first free drive letter from Y: down names it, as a user would map a small disk.
    for letter in y x w v u t s r q p o n m; do
      if [ ! -e "$VELMORA_WINEPREFIX/dosdevices/$letter:" ]; then
        drive_link=$VELMORA_WINEPREFIX/dosdevices/$letter:
        ln -s "$dir/small" "$drive_link"
        break
      fi
    done
    [ -n "$drive_link" ] || fail "no drive letter is free in the prefix"
    drive=${letter^^}:
    echo "the 1 MB file system is drive $drive"
    # 300 KB: its copy fits beside it. 600 KB: it does not, and goes to the temporary folder.
    for size in 300 600; do
      rm -f "$dir/small/page.html" "$dir/small/hard.html"
      head -c $((size * 1024)) /dev/urandom | base64 -w 76 >"$dir/small/page.html"
      chmod 640 "$dir/small/page.html"
      ln "$dir/small/page.html" "$dir/small/hard.html"
      inode=$(stat -c %i "$dir/small/page.html")
      cp "$dir/small/page.html" "$dir/old.html"
      save_to "$drive\\page.html" large 1
      [ "$saved" != 0 ] || fail "$size KB: the save of 10 MB on a 1 MB file system got through"
      expect_message "$size KB" "Disk full" "$drive\\page.html"
      cmp -s "$dir/old.html" "$dir/small/page.html" || fail "$size KB: the old content was lost"
      expect_same "$size KB: the mode" 640 "$(stat -c %a "$dir/small/page.html")"
      expect_same "$size KB: the inode" "$inode" "$(stat -c %i "$dir/small/page.html")"
      expect_same "$size KB: the link count" 2 "$(stat -c %h "$dir/small/page.html")"
      expect_same "$size KB: the names" "hard.html page.html " "$(names "$dir/small")"
    done
    rm "$dir/small/page.html" "$dir/small/hard.html"
    save_to "$drive\\page.html" large 1
    [ "$saved" != 0 ] || fail "the new file of 10 MB on a 1 MB file system got through"
    expect_message "a new file" "Disk full" "$drive\\page.html"
    expect_same "a new file: the names" "" "$(names "$dir/small")"
    ;;

  as_another_user)
    if [ "$(id -u)" = 0 ]; then
      if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
        echo "root reads and writes any file, and there is no other user to run as"
        exit 77
      fi
      chmod 755 "$dir"
      mkdir "$dir/home"
      cp "$helper" "$dir/home/helper.exe"
      chown -R nobody "$dir/home"
      as_user() {
        setpriv --reuid=nobody --regid=nogroup --clear-groups \
          env HOME="$dir/home" WINEPREFIX="$dir/home/prefix" WINEDEBUG=-all \
          WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wine "$dir/home/helper.exe" "$@"
      }
    else
      as_user() { "$here/wine-run.sh" "$helper" "$@"; }
    fi
    run_as_user() {
      set +e
      said=$(as_user "$@" 2>/dev/null | tr -d '\r')
      saved=${PIPESTATUS[0]}
      set -e
    }
    printf 'locked\r\n' >"$dir/locked.html"
    chmod 000 "$dir/locked.html"
    printf 'read only\r\n' >"$dir/read-only.html"
    chmod 444 "$dir/read-only.html"
    locked=$(windows_path "$dir/locked.html")
    read_only=$(windows_path "$dir/read-only.html")

    run_as_user "$locked" read
    [ "$saved" != 0 ] || fail "a file of mode 000 was read: $said"
    expect_message "reading a file of mode 000" "File access denied" "$locked"
    run_as_user "$locked" text "<p>new</p>"
    [ "$saved" != 0 ] || fail "a file of mode 000 was saved over"
    expect_message "saving over a file of mode 000" "File access denied" "$locked"
    expect_same "the mode of the file of mode 000" 0 "$(stat -c %a "$dir/locked.html")"
    expect_content "$dir/locked.html" "locked"

    run_as_user "$read_only" read
    [ "$saved" = 0 ] || fail "a file of mode 444 was not read: $said"
    expect_same "what was read of the file of mode 444" "read 11 characters" "$said"
    run_as_user "$read_only" text "<p>new</p>"
    [ "$saved" != 0 ] || fail "a file of mode 444 was saved over"
    expect_message "saving over a file of mode 444" "File access denied" "$read_only"
    expect_content "$dir/read-only.html" "read only"
    expect_same "the names" "locked.html read-only.html " "$(names "$dir" | sed 's/^home //')"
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
