#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 or Ubuntu 24.04 machine for Vaultrix, builds it, and then
# starts the program ("run"), runs every test headless ("test"), runs the
# benchmarks ("bench"), builds the Debian package ("package") or builds the
# Windows program, its setup program and zip ("windows", Debian 12 only; see
# scripts/windows.sh). Installs only what is missing, and only what the mode needs.
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The Windows build brings its own packages and cross-built libraries.
if [ "$mode" = windows ]; then
    exec bash "$root/scripts/windows.sh"
fi
windows_cache=${VAULTRIX_WINDOWS_CACHE:-$HOME/.cache/vaultrix}
build=${VAULTRIX_BUILD_DIR:-$root/build}
bench_build=${VAULTRIX_BENCH_BUILD_DIR:-$root/build-bench}

# Names that resolve on both systems: unversioned ones where the versioned name
# follows the compiler (libclang-rt-dev goes with whatever clang is).
build_packages=(cmake g++ make pkg-config dpkg-dev qt6-base-dev qt6-base-dev-tools libgl-dev
                fonts-dejavu-core libmicrohttpd-dev libqrencode-dev)
packaging_packages=(file gzip)
case "$mode" in
run)     packages=("${build_packages[@]}") ;;
bench)   packages=("${build_packages[@]}" libbenchmark-dev nginx-light wrk) ;;
package) packages=("${build_packages[@]}" "${packaging_packages[@]}") ;;
test)    packages=("${build_packages[@]}" "${packaging_packages[@]}" libbenchmark-dev
                   poppler-utils locales clang libclang-rt-dev
                   desktop-file-utils appstream shared-mime-info lintian
                   chromium nodejs iproute2)
         # NodeSource's nodejs brings its own npm and conflicts with Debian's.
         command -v npm >/dev/null 2>&1 || packages+=(npm) ;;
*)
    echo "usage: $0 [run|test|bench|package|windows]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
started=$SECONDS
# step NAME: one line with the time since the start, so a slow step shows.
step() {
    echo "== $1 ($((SECONDS - started)) s since the start)"
}

# One build for running, testing and packaging, so that switching between them
# rebuilds nothing: optimised as Debian builds packages, with its hardening flags,
# installed under /usr, with the Debian copyright file. The package is made from
# this same build, so the tests run the very code that is packaged. No debug
# information: the package would strip it, and it makes the build a quarter slower.
#
# The benchmarks have a build of their own, with debug information for profilers
# and without the hardening, whose binding of every symbol at start-up would be
# measured as the program's own start-up time. The tests build them here too, in
# the same tree (only bench/ compiles on top), to run each case once.
if [ "$mode" = bench ]; then
    build=$bench_build
    configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAULTRIX_BUILD_TESTS=OFF
               -DVAULTRIX_BUILD_BENCH=ON)
else
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cxxflags=$(dpkg-buildflags --get CXXFLAGS | sed -E 's/(^| )-g( |$)/ /g')
    configure=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG
               -DCMAKE_INSTALL_PREFIX=/usr
               -DVAULTRIX_DEBIAN_PACKAGE=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
               -DCMAKE_CXX_FLAGS="$cxxflags $(dpkg-buildflags --get CPPFLAGS)"
               -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
               -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
    if [ "$mode" = test ]; then configure+=(-DVAULTRIX_BUILD_TESTS=ON -DVAULTRIX_BUILD_BENCH=ON); fi
fi
cmake -S "$root" -B "$build" "${configure[@]}"
case "$mode" in
# The program and what it installs beside it; the rest only when asked for.
run | package) cmake --build "$build" -j "$jobs" --target vaultrix vaultrix_desktop_files ;;
*)             cmake --build "$build" -j "$jobs" ;;
esac

case "$mode" in
run)
    exec "$build/vaultrix"
    ;;
bench)
    exec "$root/scripts/bench.sh" "$build"
    ;;
package)
    rm -f "$build"/vaultrix_*.deb
    (cd "$build" && cpack -G DEB)
    deb=$(ls "$build"/vaultrix_*.deb)
    cp "$deb" "$root/"
    echo "Package: $root/$(basename "$deb")"
    ;;
test)
    # Every step runs whatever the one before found; the last line counts them all.
    failed_steps=()
    set +e
    # puppeteer-core for the browser test, at the versions of the lock file.
    (cd "$root/tests/browser" && npm ci --no-audit --no-fund --loglevel=error) ||
        failed_steps+=("npm ci for the browser test")
    step "tests"
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs") |
        tee "$build/test.log"
    "$root/scripts/survival.sh" "$build"
    # Every benchmark case once, briefly, under a time limit: none may hang, fail
    # or skip. Only the bench mode measures.
    step "benchmarks, each case once"
    "$root/scripts/bench-check.sh" "$build" || failed_steps+=(benchmarks)
    # The same code under attack, in one clang build: every test under the
    # sanitizers, then fuzzing from fixed seeds for a fixed number of runs, so
    # that every run gives the same verdict. The load and browser tests judge no
    # times there; their answers are checked above.
    step "sanitizers"
    "$root/scripts/sanitize.sh" -E 'tst_liveload|browser_' || failed_steps+=(sanitizers)
    step "fuzzing"
    FUZZ_SEED=${FUZZ_SEED:-1} FUZZ_RUNS=${FUZZ_RUNS:-50000} "$root/scripts/fuzz.sh" ||
        failed_steps+=(fuzzing)
    step "package checks"
    # The installed files and the Debian package.
    "$root/scripts/package-check.sh" "$build" | tee "$build/package-check.log"
    # The Windows build and its tests under Wine, where the cross-built toolchain
    # is cached (it takes most of an hour to make, so it is never made here).
    windows_passed=0
    windows_failed=0
    if [ -f "$windows_cache/toolchain.stamp" ]; then
        step "windows"
        bash "$root/scripts/windows.sh" --test | tee "$build/windows.log"
        windows_summary=$(grep -E '^Windows: [0-9]+ passed' "$build/windows.log" | tail -1)
        windows_passed=$(echo "$windows_summary" | sed -nE 's/^Windows: ([0-9]+) passed.*/\1/p')
        windows_failed=$(echo "$windows_summary" | sed -nE 's/.*, ([0-9]+) failed.*/\1/p')
        if [ -z "$windows_passed" ]; then
            windows_passed=0
            windows_failed=0
            failed_steps+=("windows (no summary)")
        fi
    else
        echo "Windows build and tests skipped: no Windows toolchain cache (bash scripts/windows-toolchain.sh makes it)"
    fi
    set -e
    summary=$(grep -E '^[0-9]+% tests passed' "$build/test.log" | tail -1)
    total=$(echo "$summary" | sed -nE 's/.* out of ([0-9]+).*/\1/p')
    failed=$(echo "$summary" | sed -nE 's/.*, ([0-9]+) tests? failed.*/\1/p')
    total=${total:-0}
    failed=${failed:-1}
    checks=$(grep -E '^Package checks: ' "$build/package-check.log" | tail -1)
    checks_passed=$(echo "$checks" | sed -nE 's/^Package checks: ([0-9]+) passed.*/\1/p')
    checks_failed=$(echo "$checks" | sed -nE 's/.*, ([0-9]+) failed.*/\1/p')
    if [ -z "$checks_passed" ]; then
        checks_passed=0
        checks_failed=1
        failed_steps+=("package checks (no summary)")
    fi
    passed=$((total - failed + checks_passed + windows_passed))
    failed=$((failed + checks_failed + windows_failed))
    if [ ${#failed_steps[@]} -gt 0 ]; then
        echo "Failed besides: ${failed_steps[*]}"
        failed=$((failed + ${#failed_steps[@]}))
    fi
    step "end"
    echo "Vaultrix tests: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    ;;
esac
