#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what Vaultrix installs, as a desktop would see it:
# - "cmake --install" of a build into a temporary prefix holds every file, the
#   desktop entry and the metainfo pass their validators, the file type maps
#   *.meet, the icons have their sizes and the installed program answers;
# - the Debian package ("scripts/vaultrix.sh package") passes lintian without an
#   error, installs with apt, runs from /usr/bin and is removed again.
# Installing the package needs root: sudo is used when not root. Prints one line
# per check and ends with "Package checks: N passed, N failed".
#
#   scripts/package-check.sh [build-directory]
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
id=org.vaultrix.Vaultrix
sizes=(16 32 48 64 128 256)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

passed=0
failed=0
# check NAME COMMAND...: runs the command, output shown only when it fails.
# Runs in this shell, so that a check may set a variable for the later ones.
check() {
    local name=$1
    shift
    if "$@" >"$scratch/check.log" 2>&1; then
        echo "package check: $name: ok"
        passed=$((passed + 1))
    else
        echo "package check: $name: FAILED"
        sed 's/^/    /' "$scratch/check.log"
        failed=$((failed + 1))
    fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"

# --- The installed tree --------------------------------------------------------

expected=(
    bin/vaultrix
    "$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")/vaultrix/vaultrix-live.so"
    share/applications/$id.desktop
    share/mime/packages/$id.xml
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/man/man1/vaultrix.1.gz
)
# A build for the Debian package carries Debian's copyright file and changelog in
# place of the licence and the README.
if grep -q '^VAULTRIX_DEBIAN_PACKAGE:BOOL=ON$' "$build/CMakeCache.txt"; then
    expected+=(share/doc/vaultrix/copyright share/doc/vaultrix/changelog.gz)
else
    expected+=(share/doc/vaultrix/LICENSE share/doc/vaultrix/README.md)
fi
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

all_files_there() {
    local missing=0
    for f in "${expected[@]}"; do
        if [ ! -s "$prefix/$f" ]; then
            echo "missing: $f"
            missing=1
        fi
    done
    return $missing
}

icons_have_their_sizes() {
    local wrong=0 description
    for size in "${sizes[@]}"; do
        description=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
        if [[ "$description" != "PNG image data, $size x $size,"* ]]; then
            echo "${size}x${size}: $description"
            wrong=1
        fi
    done
    grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || wrong=1
    return $wrong
}

meet_files_have_their_type() {
    cp -r "$prefix/share/mime" "$scratch/mime" &&
        update-mime-database "$scratch/mime" &&
        grep -q ':application/x-vaultrix-meet:\*\.meet$' "$scratch/mime/globs2" &&
        grep -q '^application/x-vaultrix-meet text/plain$' "$scratch/mime/subclasses"
}

man_page_reads() {
    local text
    text=$(zcat "$prefix/share/man/man1/vaultrix.1.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou -ww 2>&1) &&
        ! grep -q 'warning' <<<"$text" &&
        grep -q -- '--version' <<<"$text" && grep -q 'gradeFactors.txt' <<<"$text" || {
        echo "$text"
        return 1
    }
}

answers_version() {
    local program=$1 answer
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) || return 1
    echo "$answer"
    [ "$answer" = "vaultrix $version" ]
}

# Sharing costs a start nothing: the program itself links none of the server's,
# the address list's or the QR codes' libraries; the sharing module does.
module="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")/vaultrix/vaultrix-live.so"
program_links_nothing_of_sharing() {
    local needed
    needed=$(readelf -d "$prefix/bin/vaultrix" | grep NEEDED) || return 1
    if grep -Eq 'microhttpd|gnutls|ssl|Qt6Network|qrencode|httplib' <<<"$needed"; then
        echo "$needed"
        return 1
    fi
    readelf -d "$prefix/$module" | grep NEEDED | grep -q microhttpd
}

check "cmake --install into a temporary prefix" cmake --install "$build" --prefix "$prefix"
check "the program links nothing of sharing; its module links the server" \
    program_links_nothing_of_sharing
check "the installed tree holds every file" all_files_there
check "icons at 16 to 256 pixels and scalable" icons_have_their_sizes
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/$id.desktop"
check "appstreamcli validate --no-net" \
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
check "*.meet is application/x-vaultrix-meet" meet_files_have_their_type
if command -v groff >/dev/null; then
    check "the man page reads without warnings" man_page_reads
fi
check "the installed program answers --version" answers_version "$prefix/bin/vaultrix"

# --- The Debian package --------------------------------------------------------

deb=""
build_package() {
    bash "$root/scripts/vaultrix.sh" package >"$scratch/package.log" 2>&1 || {
        tail -40 "$scratch/package.log"
        return 1
    }
    deb=$(sed -n 's/^Package: //p' "$scratch/package.log" | tail -1)
    [ -f "$deb" ] && [ "$(basename "$deb")" = "vaultrix_${version}_amd64.deb" ]
}

lintian_finds_no_error() {
    # lintian exits non-zero on errors only (--fail-on error); the rest is shown.
    lintian --fail-on error --display-info "$deb" >"$scratch/lintian.log" 2>&1
}

was_installed=no
if dpkg-query -W -f='${Status}' vaultrix 2>/dev/null | grep -q 'install ok installed'; then
    was_installed=yes
fi

installs_with_apt() {
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "$deb" &&
        dpkg-query -W -f='${Status}' vaultrix | grep -q 'install ok installed'
}

# The installed program writes the results of a small meet, without a display.
exports_results() {
    local meet="$scratch/2010-12-05.meet"
    printf 'Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\r\nBob Hart>M30>11-0>335.28> 11-0>335>11-0O\r\n' >"$meet"
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch" /usr/bin/vaultrix --export "$scratch/results.csv" "$meet" &&
        head -1 "$scratch/results.csv" | grep -q 'Place,Name,Age,Group' &&
        grep -q '^1,Ann Lee,M37,' "$scratch/results.csv" &&
        env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch" /usr/bin/vaultrix --export "$scratch/results.pdf" "$meet" &&
        [ -s "$scratch/results.pdf" ]
}

removes_with_apt() {
    DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -q vaultrix &&
        [ ! -e /usr/bin/vaultrix ] && [ ! -e /usr/share/applications/$id.desktop ]
}

check "scripts/vaultrix.sh package builds vaultrix_${version}_amd64.deb" build_package
if [ -n "$deb" ]; then
    echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
    dpkg-deb -f "$deb" Depends | sed 's/^/package depends: /'
    check "the package depends on the sharing module's libraries" \
        sh -c "dpkg-deb -f '$deb' Depends | grep -q libmicrohttpd12 && dpkg-deb -f '$deb' Depends | grep -q libqrencode4"
    check "lintian shows no error" lintian_finds_no_error
    sed 's/^/    lintian: /' "$scratch/lintian.log"
    check "apt-get install ./$(basename "$deb")" installs_with_apt
    check "/usr/bin/vaultrix --version" answers_version /usr/bin/vaultrix
    check "/usr/bin/vaultrix --export results.csv and results.pdf of a small meet" exports_results
    if [ "$was_installed" = no ]; then
        check "apt-get remove vaultrix" removes_with_apt
    else
        echo "package check: vaultrix was installed before this check; the new build stays installed"
    fi
fi

echo "Package checks: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
