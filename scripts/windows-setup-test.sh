#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The setup program as an official meets it, in a fresh Wine prefix that says
# Windows 10: a silent install for the current user, the installed program's
# --version and --export (CSV and PDF), its window on an X virtual framebuffer with
# a click on "O", then the uninstaller, which removes everything but the data
# directory C:\vaultrix; then the same install and uninstall for all users.
#
#   scripts/windows-setup-test.sh BUILD_FOLDER SETUP_EXE
#
# Prints one line per check; exits non-zero at the first that fails.
set -uo pipefail

# Wine wants its prefix as an absolute path.
build=$(cd "$1" && pwd)
setup=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
wine=/usr/lib/wine/wine64
prefix=$build/setup-prefix
drive=$prefix/drive_c
# Wine names the Windows user after the Unix one.
user=${USER:-$(id -un)}
programs=$drive/users/$user/AppData/Local/Programs/Vaultrix
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Nothing of the build on the program's path: it must find its DLLs beside it.
unset WINEPATH

fail() { echo "setup test FAILED: $*"; "${wine%64}server64" -k 2>/dev/null; exit 1; }
ok() { echo "setup test: $*"; }

rm -rf "$prefix"
"$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot"
"$wine" winecfg -v win10 >/dev/null 2>&1 || fail "winecfg -v win10"
# Wine has none of Windows' fonts: the window's own sans face (Tahoma in Wine,
# Segoe UI on Windows) is taken by DejaVu Sans, as on Linux, not by a serif.
for face in Tahoma "Segoe UI" "MS Shell Dlg" "MS Shell Dlg 2"; do
    "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "DejaVu Sans" /f \
        >/dev/null 2>&1 || fail "the font replacement for $face"
done

# A meet in the data directory, which the uninstaller must leave alone.
mkdir -p "$drive/vaultrix"
printf 'Ann Lee>M37>12-6>381> 13-0.3>397>\r\nBob Hart>M30>12-6>381> 12-6>381>12-6\r\n' \
    > "$drive/vaultrix/2010-12-05.meet"

"$wine" "$setup" /S || fail "the setup program ended with $?"
[ -f "$programs/vaultrix.exe" ] && [ -f "$programs/uninstall.exe" ] &&
    [ -f "$programs/platforms/qwindows.dll" ] || fail "not installed in $programs"
"$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaultrix' /v UninstallString \
    >/dev/null 2>&1 || fail "no entry in Apps & features"
"$wine" reg query 'HKCU\Software\Classes\Vaultrix.Meet\shell\open\command' >/dev/null 2>&1 ||
    fail ".meet files are not Vaultrix's"
[ -f "$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vaultrix.lnk" ] ||
    fail "no Start menu entry"
ok "installed for the current user, with its Start menu entry, uninstaller entry and .meet files"

exe='C:\users\'$user'\AppData\Local\Programs\Vaultrix\vaultrix.exe'
version=$("$wine" "$exe" --version 2>&1 | tr -d '\r')
echo "$version" | grep -Eq "^vaultrix [0-9]+\.[0-9]+" || fail "--version said: $version"
ok "--version: $version"

"$wine" "$exe" --export 'C:\vaultrix\results.csv' 'C:\vaultrix\2010-12-05.meet' ||
    fail "--export to CSV ended with $?"
grep -q "Ann Lee" "$drive/vaultrix/results.csv" || fail "the CSV export lacks its vaulters"
# A PDF is drawn by Windows' own platform, which always has a screen on Windows;
# under Wine it needs an X server.
xvfb-run -a "$wine" "$exe" --export 'C:\vaultrix\results.pdf' 'C:\vaultrix\2010-12-05.meet' ||
    fail "--export to PDF ended with $?"
# Wine's server outlives its programs for a while, tied to that X server: the window
# below must meet a fresh one on its own screen.
"${wine%64}server64" -k 2>/dev/null
head -c 5 "$drive/vaultrix/results.pdf" | grep -q '%PDF-' || fail "the PDF export is no PDF"
ok "--export wrote the CSV and the PDF"

# The window on a virtual screen: it comes up showing the meet, and a click on "O"
# is in the day's meet file at once.
xvfb-run -a -s "-screen 0 1280x900x24" bash "$(dirname "$0")/windows-window-test.sh" \
    "$wine" "$exe" 'C:\vaultrix\2010-12-05.meet' "$drive/vaultrix" "(381) O" \
    ${VAULTRIX_SCREENSHOT:+"$VAULTRIX_SCREENSHOT"} || fail "the window under Wine"

# uninstall UNINSTALLER MODE FOLDER: runs the uninstaller silently and waits until
# FOLDER is gone (it runs from a copy of itself), or fails saying what it left.
uninstall() {
    "$wine" "$1" "/$2" /S || fail "the uninstaller ($2) ended with $?"
    for _ in $(seq 60); do
        [ -e "$3" ] || return 0
        sleep 1
    done
    fail "the uninstaller ($2) left $(find "$3" | head -5 | tr '\n' ' ')"
}

uninstall 'C:\users\'$user'\AppData\Local\Programs\Vaultrix\uninstall.exe' CurrentUser "$programs"
"$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaultrix' >/dev/null 2>&1 &&
    fail "the entry in Apps & features is still there"
"$wine" reg query 'HKCU\Software\Classes\Vaultrix.Meet' >/dev/null 2>&1 && fail "the .meet type is still there"
[ -f "$drive/vaultrix/2010-12-05.meet" ] && [ -f "$drive/vaultrix/results.csv" ] ||
    fail "the uninstaller touched C:\\vaultrix"
ok "uninstalled; C:\\vaultrix and its meets are still there"

# For all users: into Program Files, with its entries for every user. Wine runs
# everything as an administrator, so this needs no consent here; its netsh only
# pretends, so the firewall rule itself is Windows' to show.
"$wine" "$setup" /S /AllUsers || fail "the setup program for all users ended with $?"
everyone="$drive/Program Files/Vaultrix"
[ -f "$everyone/vaultrix.exe" ] && [ -f "$everyone/platforms/qwindows.dll" ] ||
    fail "not installed in $everyone"
"$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaultrix' /v UninstallString \
    >/dev/null 2>&1 || fail "no entry in Apps & features for all users"
"$wine" reg query 'HKLM\Software\Classes\Vaultrix.Meet\shell\open\command' >/dev/null 2>&1 ||
    fail ".meet files are not Vaultrix's for all users"
"$wine" 'C:\Program Files\Vaultrix\vaultrix.exe' --version 2>&1 | grep -Eq "^vaultrix [0-9]" ||
    fail "the program installed for all users does not start"
uninstall 'C:\Program Files\Vaultrix\uninstall.exe' AllUsers "$everyone"
"$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaultrix' >/dev/null 2>&1 &&
    fail "the entry in Apps & features for all users is still there"
[ -f "$drive/vaultrix/2010-12-05.meet" ] || fail "the uninstaller for all users touched C:\\vaultrix"
ok "installed and uninstalled for all users; C:\\vaultrix is still there"
"${wine%64}server64" -k 2>/dev/null
exit 0
