#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Vaultrix for Windows, built on Debian: the toolchain (scripts/windows-toolchain.sh,
# once), then vaultrix.exe with every feature, its folder with only the DLLs and
# plugins it needs, the setup program and a zip of the same folder.
#
#   scripts/windows.sh          build, lay out, package
#   scripts/windows.sh --test   the same, then every Windows test under Wine
#
# The last line says what was made, or "N passed, N failed" with --test.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VAULTRIX_WINDOWS_BUILD_DIR:-$root/build-windows}
cache=${VAULTRIX_WINDOWS_CACHE:-$HOME/.cache/vaultrix}
qt=$cache/qt-6.4.2-mingw
deps=$cache/mingw-deps
jobs=${VAULTRIX_WINDOWS_JOBS:-2}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
runtime_dirs=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
run_tests=0
[ "${1:-}" = --test ] && run_tests=1

started=$SECONDS
step() { echo "== windows: $1 ($((SECONDS - started)) s since the start)"; }

step "toolchain"
VAULTRIX_WINDOWS_CACHE=$cache bash "$root/scripts/windows-toolchain.sh"

# Wine for what runs at build time (the icon) and for the tests: its own prefix
# in the build folder, saying Windows 10, Qt's minimum, and quiet.
mkdir -p "$build"
prefix=$build/wineprefix
windows_path() { echo "Z:${1//\//\\}"; }
cat > "$build/wine-run" <<WRAPPER
#!/bin/sh
# Runs a Windows program of this build under Wine, with Qt's and MinGW's DLLs on its path.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "${runtime_dirs[0]}");$(windows_path "${runtime_dirs[1]}")"
# The tests' offscreen platform finds no fonts in a Qt of its own: Debian's DejaVu,
# as on Linux.
export WINEQT_QPA_FONTDIR="Z:/usr/share/fonts/truetype/dejavu"
# Wine keeps QT_ variables (QT_QPA_PLATFORM of the tests) from Windows programs
# unless their names begin with WINE. Qt Test writes to the debugger rather than to
# a pipe unless told otherwise.
for name in \$(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE\$name=\"\\\$\$name\""
done
export WINEQT_FORCE_STDERR_LOGGING=1
exec "$wine" "\$@"
WRAPPER
chmod +x "$build/wine-run"

# new_prefix FOLDER: a fresh Wine prefix that says Windows 10.
new_prefix() {
    rm -rf "$1"
    WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot -i >/dev/null 2>&1
    WINEPREFIX=$1 WINEDEBUG=-all "$wine" winecfg -v win10 >/dev/null 2>&1
}
if [ ! -f "$prefix/system.reg" ]; then
    step "Wine prefix"
    new_prefix "$prefix"
fi

step "configure"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
PKG_CONFIG_LIBDIR=$deps/lib/pkgconfig PKG_CONFIG_PATH='' \
cmake -G Ninja -S "$root" -B "$build/cmake" \
    -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DVAULTRIX_BUILD_TESTS=$([ $run_tests = 1 ] && echo ON || echo OFF) \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$build/wine-run" "${launcher[@]}" >/dev/null

step "build"
if [ $run_tests = 1 ]; then
    nice cmake --build "$build/cmake" -j "$jobs"
else
    nice cmake --build "$build/cmake" -j "$jobs" --target vaultrix vaultrix_liveshare
fi

step "folder"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/cmake/CMakeCache.txt")
dist=$build/Vaultrix
rm -rf "$dist"
mkdir -p "$dist/platforms" "$dist/styles"
cp "$build/cmake/vaultrix.exe" "$build/cmake/lib/vaultrix-live.dll" \
   "$build/cmake/packaging/windows/vaultrix.ico" "$dist/"
sed 's/$/\r/' "$root/LICENSE" > "$dist/LICENSE.txt"
cp "$root/README.md" "$dist/"
cp "$qt/plugins/platforms/qwindows.dll" "$dist/platforms/"
if [ -f "$qt/plugins/styles/qwindowsvistastyle.dll" ]; then
    cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
fi
# Only the DLLs something in the folder imports, followed to the end.
copy_imports() {
    local name dir
    for name in $(x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ {print $3}'); do
        [ -f "$dist/$name" ] && continue
        for dir in "$qt/bin" "${runtime_dirs[@]}"; do
            if [ -f "$dir/$name" ]; then
                cp "$dir/$name" "$dist/"
                copy_imports "$dist/$name"
                break
            fi
        done
    done
}
for file in "$dist"/vaultrix.exe "$dist"/vaultrix-live.dll "$dist"/platforms/*.dll "$dist"/styles/*.dll; do
    [ -f "$file" ] && copy_imports "$file"
done
find "$dist" -name '*.dll' -o -name '*.exe' | xargs x86_64-w64-mingw32-strip --strip-unneeded

step "setup program and zip"
setup=$build/vaultrix-$version-setup.exe
zipfile=$build/vaultrix-$version-windows.zip
makensis -V2 -DVERSION="$version" -DSOURCE="$dist" -DLICENSE="$dist/LICENSE.txt" \
    -DOUTFILE="$setup" "$root/packaging/windows/vaultrix.nsi"
rm -f "$zipfile"
(cd "$build" && zip -qr "$zipfile" Vaultrix)

if [ $run_tests = 0 ]; then
    echo "Windows: $setup and $zipfile"
    exit 0
fi

step "tests under Wine"
# Every test of the Windows build through the emulator, then the setup program in
# a fresh prefix, each counted.
passed=0
failed=0
(cd "$build/cmake" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 300) |
    tee "$build/test.log" || true
read -r ok all < <(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\2 \1/p' "$build/test.log" |
                   awk '{print $1 - $2, $1}') || true
passed=$((passed + ${ok:-0}))
failed=$((failed + ${all:-1} - ${ok:-0}))

step "setup program under Wine"
if bash "$root/scripts/windows-setup-test.sh" "$build" "$setup"; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
fi
WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
step "done"
echo "Windows: $passed passed, $failed failed"
[ $failed -eq 0 ]
