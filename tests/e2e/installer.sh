#!/usr/bin/env bash
# The setup program, as a user meets it: in a Wine prefix of its own, a silent install
# (/S) for the current user puts the program under %LOCALAPPDATA%\Programs, a Start menu
# shortcut that starts it in a folder of the user's documents, and an Apps & features
# entry. Started through that shortcut, the editor writes its keyword file there. A
# silent uninstall takes the program, the shortcut and the entry away and leaves the
# keyword file, changed by the user, where it was.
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

echo "installing silently..."
timeout 120 wine "$setup" /S || fail "the setup ended with $?"
timeout 60 wineserver -w

install_dir=$user_dir/AppData/Local/Programs/$product
[ -f "$install_dir/velmora.exe" ] || fail "velmora.exe is not in $install_dir"
[ -f "$install_dir/uninstall.exe" ] || fail "uninstall.exe is not in $install_dir"
cmp -s <(head -c 2 "$install_dir/velmora.exe") <(printf 'MZ') || fail "velmora.exe is no program"
if "${strip%strip}objdump" -h "$install_dir/velmora.exe" | grep -q '\.debug'; then
  fail "the installed velmora.exe still has its debugging information"
fi

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VelmoraHTML'
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r') || fail "no Apps & features entry"
echo "$entry"
install_dir_w="C:\\users\\$user\\AppData\\Local\\Programs\\$product"
value() {  # a value of the entry, as reg prints it
  sed -n "s/^ *$1 *REG_[A-Z]* *//p" <<<"$entry"
}
[ "$(value DisplayName)" = "$product" ] || fail "DisplayName is '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion is '$(value DisplayVersion)'"
[ "$(value Publisher)" = "$company" ] || fail "Publisher is '$(value Publisher)'"
[ "$(value DisplayIcon)" = "$install_dir_w\\velmora.exe,0" ] ||
  fail "DisplayIcon is '$(value DisplayIcon)'"
[ "$(value UninstallString)" = "\"$install_dir_w\\uninstall.exe\"" ] ||
  fail "UninstallString is '$(value UninstallString)'"
[ "$(value QuietUninstallString)" = "\"$install_dir_w\\uninstall.exe\" /S" ] ||
  fail "QuietUninstallString is '$(value QuietUninstallString)'"
size_kb=$(( $(value EstimatedSize) ))
program_kb=$(( $(stat -c %s "$install_dir/velmora.exe") / 1024 ))
[ "$size_kb" -ge "$program_kb" ] && [ "$size_kb" -lt $((program_kb + 1024)) ] ||
  fail "EstimatedSize is $size_kb KB for a program of $program_kb KB"

shortcut=$user_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/$product.lnk
[ -f "$shortcut" ] || fail "no Start menu shortcut; .lnk files: $(find "$WINEPREFIX/drive_c" -name '*.lnk')"
read_link() {  # the shortcut's target and working directory, one a line
  python3 "$root/tests/e2e/shell_link.py" "$shortcut"
}
{ read -r target; read -r working_dir; } < <(read_link)
echo "shortcut: $target, started in $working_dir"
[ "${target,,}" = "${install_dir_w,,}\\velmora.exe" ] || fail "the shortcut starts '$target'"
[ "${working_dir,,}" = "c:\\users\\${user,,}\\documents\\${product,,}" ] ||
  fail "the shortcut starts the program in '$working_dir', not in the documents"
work_dir=$(winepath -u "$working_dir" 2>/dev/null)
[ -d "$work_dir" ] || fail "the shortcut's working directory $work_dir was not made"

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

echo "uninstalling silently..."
timeout 120 wine "$install_dir/uninstall.exe" /S || fail "the uninstaller ended with $?"
# The uninstaller runs from a copy in the temporary folder and returns at once.
within 60 test ! -e "$install_dir/uninstall.exe" || fail "uninstall.exe is still there"
timeout 60 wineserver -w
[ ! -e "$install_dir" ] || fail "the program's folder is still there: $(ls -A "$install_dir")"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
if wine reg query "$key" >/dev/null 2>&1; then fail "the Apps & features entry is still there"; fi
[ -f "$work_dir/Tagloom.dat" ] || fail "the uninstaller took the keyword file"
[ "$(md5sum <"$work_dir/Tagloom.dat")" = "$changed" ] || fail "the keyword file was changed"
echo "PASS"
