#!/bin/bash
# Runs the Windows installer under Wine as a player would: an install into a
# folder that cannot be made, which must stop, then a silent install into
# Program Files, the Start-menu entry started, the player's files made,
# a second install over the first, a move to a folder given with /D, one more
# install into the remembered folder, and a silent uninstall. Every step
# checks what lies on the disk and in the registry after it.
# Usage: packaging/check-installer.sh SETUP.exe BUILD_FOLDER [SCREENSHOT.bmp]
# WINEPREFIX and DISPLAY must name a started Wine and X server, as
# tools/check-windows.sh sets them; the Windows in WINEPREFIX gets Velmora.
set -euo pipefail
setup=$1
build=$2
screenshot=${3:-}
start_check="$build/bin/velmora-start-check.exe"
drive="$WINEPREFIX/drive_c"
program_files='C:\Program Files\Velmora'
own_folder='C:\Games\Velmora'
menu='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Velmora'
shipped=(velmora.exe velmora-inspect.exe Uninstall.exe manual.html pack/letters.txt
  defaults/mps.txt defaults/questions.txt)
# The player's own: made by velmora, or edited by hand.
players=(Korvalen.ini questions.learned.txt mps.txt)

fail() {
    echo "check-installer: FAIL: $*" >&2
    exit 1
}
step() {
    echo "check-installer: $*"
}

# The Unix path of a path on Wine's drive C:.
on_disk() {
    local path=${1#C:\\}
    echo "$drive/${path//\\//}"
}

run_setup() {
    timeout 180 wine "$setup" /S "$@" </dev/null || fail "the installer ($*) exited with $?"
}

registry_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# Whose install: HKLM for every user, HKCU for the player alone.
root=HKLM
uninstall_key() {
    echo "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora"
}

expect_installed() {
    local folder=$1 file
    for file in "${shipped[@]}"; do
        [ -f "$(on_disk "$folder")/$file" ] || fail "$folder lacks $file"
    done
    [ ! -e "$(on_disk "$folder")/bin" ] || fail "$folder has a bin folder"
    [ "$(registry_value "$root\\Software\\Velmora" InstallDir)" = "$folder" ] ||
        fail "$root does not remember $folder"
    [ "$(registry_value "$(uninstall_key)" InstallLocation)" = "$folder" ] ||
        fail "the Add/Remove entry in $root does not name $folder"
}

expect_shortcut_starts() {
    local folder=$1
    shift
    [ -f "$(on_disk "$menu")/Velmora.lnk" ] || fail "no Start-menu entry in $menu"
    timeout 180 wine "$start_check" --shortcut "$menu\\Velmora.lnk" "$folder" "$@" </dev/null ||
        fail "the Start-menu entry does not start velmora.exe in $folder"
}

# Uninstalls silently with the Add/Remove entry's command and waits for it.
uninstall() {
    local folder=$1 uninstaller uninstaller_exe
    uninstaller=$(registry_value "$(uninstall_key)" QuietUninstallString)
    [ -n "$uninstaller" ] || fail "the Add/Remove entry in $root has no uninstall command"
    uninstaller_exe=${uninstaller#\"}
    uninstaller_exe=${uninstaller_exe%%\"*}
    [ "$uninstaller" = "\"$uninstaller_exe\" /S" ] ||
        fail "the uninstall command $uninstaller is not silent"
    # The uninstaller runs from a copy in the temporary folder and returns
    # at once: wait for its last step, the Add/Remove entry going.
    timeout 60 wine "$uninstaller_exe" /S </dev/null || fail "the uninstaller exited with $?"
    for _ in $(seq 60); do
        [ -n "$(registry_value "$(uninstall_key)" DisplayName)" ] || break
        sleep 0.5
    done
    [ -z "$(registry_value "$(uninstall_key)" DisplayName)" ] ||
        fail "the uninstall left the Add/Remove entry in $root"
    expect_no_program "$folder"
    [ ! -e "$(on_disk "$menu")" ] || fail "the uninstall left the Start-menu folder $menu"
}

expect_no_program() {
    local folder file
    folder=$(on_disk "$1")
    for file in "${shipped[@]}"; do
        [ ! -e "$folder/$file" ] || fail "$1 still holds $file"
    done
}

# The player's files, as the player left them in `folder`; kept in $saved.
saved=$(mktemp -d)
trap 'rm -rf "$saved"' EXIT
make_players_files() {
    local folder
    folder=$(on_disk "$1")
    printf '[GENERAL]\r\nPlaySpeed:=4\r\n' >"$folder/Korvalen.ini"
    printf 'a question the player taught\r\n' >"$folder/questions.learned.txt"
    printf 'a scene the player added\r\n' >>"$folder/mps.txt"
    # A question file the player never touched, as an older version shipped
    # it: a new install brings the new one.
    printf 'an older question file\r\n' |
        tee "$folder/questions.txt" "$folder/defaults/questions.txt" >/dev/null
    local file
    for file in "${players[@]}"; do
        cp "$folder/$file" "$saved/$file"
    done
}
expect_players_files() {
    local folder file
    folder=$(on_disk "$1")
    for file in "${players[@]}"; do
        cmp -s "$saved/$file" "$folder/$file" || fail "$2 lost the player's $file in $1"
    done
}

objdump_tool=x86_64-w64-mingw32-objdump
"$objdump_tool" -f "$setup" | grep -q 'file format pei-x86-64' ||
    fail "$(basename "$setup") is not a 64-bit program"
# Start from a Windows without Velmora: an earlier run leaves the player's
# files behind, as the uninstall should.
rm -rf "$(on_disk "$program_files")" "$(on_disk "$own_folder")" "$(on_disk "$menu")"
for root_key in HKLM HKCU; do
    for key in Software\\Velmora Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora; do
        wine reg delete "$root_key\\$key" /f >/dev/null 2>&1 || true
    done
done

step "an install into a folder that cannot be made stops with code 2 and installs nothing"
code=0
# /proc takes no new folder, even from root, who may write anywhere else.
timeout 180 wine "$setup" /S '/D=Z:\proc\Velmora' </dev/null || code=$?
[ "$code" -eq 2 ] || fail "the install into a folder that cannot be made ended with code $code"
[ -z "$(registry_value 'HKLM\Software\Velmora' InstallDir)" ] ||
    fail "the failed install was written to the registry"
[ ! -e "$(on_disk "$menu")" ] || fail "the failed install made the Start-menu folder"

step "a silent install into Program Files"
run_setup
expect_installed "$program_files"
shot_args=()
if [ -n "$screenshot" ]; then
    shot_args=(--screenshot "$screenshot")
fi
expect_shortcut_starts "$program_files" "${shot_args[@]}"

step "installing again keeps the player's files"
make_players_files "$program_files"
run_setup
expect_installed "$program_files"
expect_players_files "$program_files" "the second install"
cmp -s "$build/bin/questions.txt" "$(on_disk "$program_files")/questions.txt" ||
    fail "the second install left the old question file the player never changed"

step "an install into a folder given with /D moves the program there"
run_setup "/D=$own_folder"
expect_installed "$own_folder"
expect_no_program "$program_files"
expect_players_files "$program_files" "the move"
expect_shortcut_starts "$own_folder"

step "the next install goes into the remembered folder"
make_players_files "$own_folder"
run_setup
expect_installed "$own_folder"
expect_no_program "$program_files"
expect_players_files "$own_folder" "the install into the remembered folder"

step "a silent uninstall through the Add/Remove entry"
uninstall "$own_folder"
expect_players_files "$own_folder" "the uninstall"
[ ! -e "$(on_disk "$own_folder")/questions.txt" ] ||
    fail "the uninstall left the question file the player never changed"
step "a silent install and uninstall for the player alone"
root=HKCU
user_folder="$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')\\Programs\\Velmora"
menu="$(wine cmd /c echo %APPDATA% | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs\\Velmora"
rm -rf "$(on_disk "$user_folder")" "$(on_disk "$menu")"
run_setup /CurrentUser
expect_installed "$user_folder"
[ -f "$(on_disk "$menu")/Velmora.lnk" ] || fail "no Start-menu entry in the player's $menu"
[ -z "$(registry_value 'HKLM\Software\Velmora' InstallDir)" ] ||
    fail "the install for the player alone wrote to HKLM"
uninstall "$user_folder"
step "ok"
