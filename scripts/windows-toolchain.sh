#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds, once, what the Windows build of Vaultrix links against, from Debian's
# own packages and source packages only: Qt 6.4.2 (qt6-base) for x86-64 Windows
# with the MinGW-w64 cross compiler, libqrencode, and the HTTP server library of
# the live results. Everything goes to a cache folder outside the work tree
# (default ~/.cache/vaultrix); a stamp per library makes a second run do nothing.
#
# To add a library: write a build_<name> function that installs into $deps and
# call it through "once" at the end of this file.
set -euo pipefail

cache=${VAULTRIX_WINDOWS_CACHE:-$HOME/.cache/vaultrix}
qt=$cache/qt-6.4.2-mingw
deps=$cache/mingw-deps
work=$cache/work
jobs=${VAULTRIX_WINDOWS_JOBS:-2}
toolchain=$cache/mingw-toolchain.cmake
stamp=$cache/toolchain.stamp

packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine64 nsis
          ninja-build cmake dpkg-dev pkg-config xvfb zip qt6-base-dev qt6-base-dev-tools
          imagemagick xdotool ccache fonts-dejavu-core)

log() { echo "== windows toolchain: $* ($(date +%H:%M:%S))"; }

install_packages() {
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    log "installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt with a deb-src entry of its own, for the archive and suite the machine
# already uses; the system's sources, lists and caches stay untouched.
apt_src=()
setup_sources() {
    local dir=$cache/apt
    mkdir -p "$dir/lists/partial"
    local system=/etc/apt/sources.list.d/debian.sources
    local uri suite
    if [ -f "$system" ]; then
        uri=$(awk '/^URIs:/ {print $2; exit}' "$system")
        suite=$(awk '/^Suites:/ {print $2; exit}' "$system")
    else
        uri=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list)
        suite=$(awk '$1 == "deb" {print $3; exit}' /etc/apt/sources.list)
    fi
    cat > "$dir/sources.list" <<SOURCES
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main
SOURCES
    apt_src=(apt-get -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$dir/lists" -o Dir::Cache::pkgcache=""
             -o Dir::Cache::srcpkgcache="" -o APT::Sandbox::User=root)
    "${apt_src[@]}" update -qq
}

# fetch_source PACKAGE: unpacks Debian's source package under $work, prints its folder.
fetch_source() {
    local package=$1
    [ ${#apt_src[@]} -gt 0 ] || setup_sources >&2
    mkdir -p "$work/$package"
    (cd "$work/$package" && find . -mindepth 1 -maxdepth 1 -exec rm -rf {} + &&
     "${apt_src[@]}" source -qq "$package" >&2) || true
    local folder
    folder=$(find "$work/$package" -mindepth 1 -maxdepth 1 -type d | head -n1)
    # A mirror that lacks the Debian part of a source package still serves its
    # upstream tarball; the libraries here need none of Debian's changes to it.
    if [ -z "$folder" ]; then
        local orig
        orig=$(find "$work/$package" -maxdepth 1 -name "${package}_*.orig.tar.*" | head -n1)
        [ -n "$orig" ] || { echo "could not fetch the source of $package" >&2; return 1; }
        echo "unpacking $(basename "$orig") without Debian's changes" >&2
        tar -xf "$orig" -C "$work/$package"
        folder=$(find "$work/$package" -mindepth 1 -maxdepth 1 -type d | head -n1)
    fi
    echo "$folder"
}

write_toolchain() {
    mkdir -p "$cache"
    cat > "$toolchain" <<TOOLCHAIN
# MinGW-w64 cross toolchain for x86-64 Windows, written by windows-toolchain.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "$qt" "$deps")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Qt 6.4.2 builds its DirectWrite font engine and font database only together with
# Direct2D, which is off here, yet the Windows print engine and platform plugin use
# them whenever DirectWrite is on, and so do not link. Both then take the GDI font
# path, as QtGui itself does.
patch_qt() {
    sed -i -E 's/^#if QT_CONFIG\((directwrite3?)\)$/#if QT_CONFIG(\1) \&\& QT_CONFIG(direct2d)/' \
        "$1/src/printsupport/platform/windows/qprintengine_win.cpp" \
        "$1/src/plugins/platforms/windows/qwindowsintegration.cpp"
}

build_qt() {
    local source build=$work/qt-build
    # A build that stopped half-way goes on where it stopped.
    if [ -f "$build/build.ninja" ] && [ -f "$build/qt-source" ]; then
        source=$(cat "$build/qt-source")
    else
        source=$(fetch_source qt6-base)
        rm -rf "$build" "$qt"
        configure_qt "$source" "$build"
        echo "$source" > "$build/qt-source"
    fi
    patch_qt "$source"
    log "building Qt"
    # QtCore and QtTest first: the platform tests need no more.
    cmake --build "$build" -j "$jobs" --target Core Test
    cmake --build "$build" -j "$jobs"
    cmake --install "$build"
}

configure_qt() {
    local source=$1 build=$2
    log "configuring Qt from $source"
    # Tablet events off: Debian's source leaves out the non-free Wintab header.
    # OpenGL stays on: the windows platform plugin does not build without it.
    # What Vaultrix does not use is off, to keep the build short.
    cmake -G Ninja -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_system_zlib=OFF -DINPUT_openssl=no -DFEATURE_tabletevent=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_direct2d=OFF \
        -DFEATURE_tuiotouch=OFF -DFEATURE_gif=OFF -DFEATURE_jpeg=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_schannel=OFF -DFEATURE_networklistmanager=OFF \
        "${launcher[@]}"
}

build_qrencode() {
    local source build=$work/qrencode-build
    source=$(fetch_source qrencode)
    rm -rf "$build"
    cmake -G Ninja -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF \
        -DWITH_TOOLS=NO -DWITH_TESTS=NO "${launcher[@]}"
    cmake --build "$build" -j "$jobs"
    cmake --install "$build"
}

# libmicrohttpd from its Debian source package, static, plain HTTP only: the
# live results serve the meet's own network, so no TLS library comes along.
build_microhttpd() {
    local source build=$work/microhttpd-build
    source=$(fetch_source libmicrohttpd)
    rm -rf "$build"
    mkdir -p "$build"
    (cd "$build" && "$source/configure" --host=x86_64-w64-mingw32 --prefix="$deps" \
        --enable-static --disable-shared --disable-https --without-gnutls \
        --disable-doc --disable-examples --disable-curl --disable-nls \
        CC=x86_64-w64-mingw32-gcc-posix >/dev/null)
    make -C "$build" -j "$jobs" install >/dev/null
}

# once NAME: runs build_NAME unless its stamp says it is done.
once() {
    local name=$1
    if [ -f "$cache/$name.stamp" ]; then return; fi
    log "building $name"
    local started=$SECONDS
    "build_$name"
    echo "$(date -u +%FT%TZ) $((SECONDS - started)) s" > "$cache/$name.stamp"
    log "$name done in $((SECONDS - started)) s"
}

libraries=(qt qrencode microhttpd)
ready=1
for name in "${libraries[@]}"; do [ -f "$cache/$name.stamp" ] || ready=0; done
if [ $ready = 1 ] && [ -f "$stamp" ]; then exit 0; fi
install_packages
write_toolchain
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
for name in "${libraries[@]}"; do once "$name"; done
date -u +%FT%TZ > "$stamp"
log "ready in $cache"
