#!/usr/bin/env bash
# The setup program, as a user meets it: in a Wine prefix of its own, a silent install
# (/S) for the current user puts the program under %LOCALAPPDATA%\Programs, a Start menu
# shortcut that starts it in a folder of the user's documents, and an Apps & features
# entry. Started through that shortcut, the editor writes its keyword file there. A
# silent uninstall takes the program, the shortcut and the entry away and leaves the
# keyword file, changed by the user, where it was. /ALLUSERS does the same for every user.
#
#   installer.sh SOURCE_DIR PROGRAM VERSION PRODUCT_NAME COMPANY_NAME STRIP
set -euo pipefail
root=$1 program=$2
shift 2
version_full=$1 product=$2 company=$3 strip=$4
version=$(cut -d. -f1,2 <<<"$version_full")

# A prefix of the test's own, made anew: a new prefix links the user's documents to
# $HOME, here a home of the test's own too.
own=$(mktemp -d)
export HOME=$own/home VELMORA_WINEPREFIX=$own/prefix
mkdir -p "$HOME"
. "$root/tests/e2e/lib.sh"
start_desktop
at_exit "stop_prefix_server; rm -rf '$own'"
cd "$work"

echo "making the packages..."
bash "$root/scripts/make-packages.sh" "$program" "$work/packages" "$@" >/dev/null
setup=$work/packages/velmora-html-$version-setup.exe
[ -f "$setup" ] || fail "no $(basename "$setup")"

user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public)
user=$(basename "$user_dir")
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\VelmoraHTML'

install() {  # the setup's options after /S
  echo "installing silently ($*)..."
  timeout 120 wine "$setup" /S "$@" || fail "the setup ended with $?"
  timeout 60 wineserver -w
}

# The Apps & features entry under $1 (HKCU or HKLM) for the program in the Windows folder
# $2, the folder on this side $3.
check_entry() {
  local root_key=$1 dir_w=$2 dir=$3 entry size_kb program_kb
  entry=$(wine reg query "$root_key\\$uninstall_key" 2>/dev/null | tr -d '\r') ||
    fail "no Apps & features entry under $root_key"
  echo "$entry"
  value() { sed -n "s/^ *$1 *REG_[A-Z]* *//p" <<<"$entry"; }
  [ "$(value DisplayName)" = "$product" ] || fail "DisplayName is '$(value DisplayName)'"
  [ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion is '$(value DisplayVersion)'"
  [ "$(value Publisher)" = "$company" ] || fail "Publisher is '$(value Publisher)'"
  [ "$(value DisplayIcon)" = "$dir_w\\velmora.exe,0" ] || fail "DisplayIcon is '$(value DisplayIcon)'"
  [ "$(value UninstallString)" = "\"$dir_w\\uninstall.exe\"" ] ||
    fail "UninstallString is '$(value UninstallString)'"
  [ "$(value QuietUninstallString)" = "\"$dir_w\\uninstall.exe\" /S" ] ||
    fail "QuietUninstallString is '$(value QuietUninstallString)'"
  size_kb=$(( $(value EstimatedSize) ))
  program_kb=$(( $(stat -c %s "$dir/velmora.exe") / 1024 ))
  [ "$size_kb" -ge "$program_kb" ] && [ "$size_kb" -lt $((program_kb + 1024)) ] ||
    fail "EstimatedSize is $size_kb KB for a program of $program_kb KB"
}

# The shortcut $1 starts the program in the Windows folder $2 and in the Windows folder
# $3, which the setup made; sets work_dir to that folder on this side.
check_shortcut() {
  local shortcut=$1 dir_w=$2 expected=$3 target working_dir
  [ -f "$shortcut" ] ||
    fail "no Start menu shortcut; .lnk files: $(find "$WINEPREFIX/drive_c" -name '*.lnk')"
  { read -r target; read -r working_dir; } < <(python3 "$root/tests/e2e/shell_link.py" "$shortcut")
  echo "shortcut: $target, started in $working_dir"
  [ "${target,,}" = "${dir_w,,}\\velmora.exe" ] || fail "the shortcut starts '$target'"
  [ "${working_dir,,}" = "${expected,,}" ] ||
    fail "the shortcut starts the program in '$working_dir', not in '$expected'"
  work_dir=$(winepath -u "$working_dir" 2>/dev/null)
  [ -d "$work_dir" ] || fail "the shortcut's working directory $work_dir was not made"
}

# Removes the program in $1 (this side) silently; its shortcut $2 and the entry under
# $3 must go with it.
uninstall() {
  local dir=$1 shortcut=$2 root_key=$3
  echo "uninstalling silently..."
  timeout 120 wine "$dir/uninstall.exe" /S || fail "the uninstaller ended with $?"
  # The uninstaller runs from a copy in the temporary folder and returns at once.
  within 60 test ! -e "$dir/uninstall.exe" || fail "uninstall.exe is still there"
  timeout 60 wineserver -w
  [ ! -e "$dir" ] || fail "the program's folder is still there: $(ls -A "$dir")"
  [ ! -e "$shortcut" ] || fail "the shortcut is still there"
  if wine reg query "$root_key\\$uninstall_key" >/dev/null 2>&1; then
    fail "the Apps & features entry is still there"
  fi
}

# For the user who runs it.
install
install_dir_w="C:\\users\\$user\\AppData\\Local\\Programs\\$product"
install_dir=$user_dir/AppData/Local/Programs/$product
[ -f "$install_dir/velmora.exe" ] || fail "velmora.exe is not in $install_dir"
[ -f "$install_dir/uninstall.exe" ] || fail "uninstall.exe is not in $install_dir"
cmp -s <(head -c 2 "$install_dir/velmora.exe") <(printf 'MZ') || fail "velmora.exe is no program"
if "${strip%strip}objdump" -h "$install_dir/velmora.exe" | grep -q '\.debug'; then
  fail "the installed velmora.exe still has its debugging information"
fi
check_entry HKCU "$install_dir_w" "$install_dir"
shortcut=$user_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/$product.lnk
check_shortcut "$shortcut" "$install_dir_w" "C:\\users\\$user\\Documents\\$product"

echo "starting the editor through the shortcut..."
wine start "$(winepath -w "$shortcut")" >/dev/null 2>&1 &
find_main_window 120 || fail "no editor window of the main window's size"
within 20 test -s "$work_dir/Tagloom.dat" || fail "no keyword file in $work_dir"
[ ! -e "$install_dir/Tagloom.dat" ] || fail "the keyword file was made in the program's folder"
[ "$(stat -c %s "$work_dir/Tagloom.dat")" -eq 185 ] || fail "the keyword file is not the default"

# The user adds a colour; the editor reads the file only at start-up and never writes it.
printf '<TABLE>;teal\r\n' >>"$work_dir/Tagloom.dat"
changed=$(md5sum <"$work_dir/Tagloom.dat")

echo "closing the editor..."
activate_and_keys "$main" key alt+F4
within 30 gone "Velmora HTML - V1.1" || fail "the editor did not close"
timeout 60 wineserver -w

uninstall "$install_dir" "$shortcut" HKCU
[ -f "$work_dir/Tagloom.dat" ] || fail "the uninstaller took the keyword file"
[ "$(md5sum <"$work_dir/Tagloom.dat")" = "$changed" ] || fail "the keyword file was changed"

# For all users (Wine's user is an administrator): Program Files, HKLM, the common Start
# menu, and a folder of the public documents to start in.
install /ALLUSERS
install_dir_w=$(wine reg query "HKLM\\$uninstall_key" /v InstallLocation 2>/dev/null |
  tr -d '\r' | sed -n 's/^ *InstallLocation *REG_SZ *//p')
[[ "${install_dir_w,,}" == "c:\\program files"*"\\${product,,}" ]] ||
  fail "installed for all users into '$install_dir_w'"
install_dir=$(winepath -u "$install_dir_w" 2>/dev/null)
check_entry HKLM "$install_dir_w" "$install_dir"
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/$product.lnk
check_shortcut "$shortcut" "$install_dir_w" "C:\\users\\Public\\Documents\\$product"
uninstall "$install_dir" "$shortcut" HKLM
echo "PASS"
