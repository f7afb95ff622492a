#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 or Ubuntu 24.04 machine for Vaultrix, builds it, and then
# starts the program ("run"), runs every test headless ("test"), runs the
# benchmarks ("bench") or builds the Debian package ("package"). Installs only
# what is missing, and only what the mode needs.
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VAULTRIX_BUILD_DIR:-$root/build}
package_build=${VAULTRIX_PACKAGE_BUILD_DIR:-$root/build-deb}

# Names that resolve on both systems: unversioned ones where the versioned name
# follows the compiler (libclang-rt-dev goes with whatever clang is).
build_packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
                fonts-dejavu-core libcpp-httplib-dev libqrencode-dev)
packaging_packages=(dpkg-dev file gzip)
case "$mode" in
run)     packages=("${build_packages[@]}") ;;
bench)   packages=("${build_packages[@]}" libbenchmark-dev) ;;
package) packages=("${build_packages[@]}" "${packaging_packages[@]}") ;;
test)    packages=("${build_packages[@]}" "${packaging_packages[@]}"
                   poppler-utils locales clang libclang-rt-dev
                   desktop-file-utils appstream shared-mime-info lintian
                   chromium nodejs)
         # NodeSource's nodejs brings its own npm and conflicts with Debian's.
         command -v npm >/dev/null 2>&1 || packages+=(npm) ;;
*)
    echo "usage: $0 [run|test|bench|package]" >&2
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

if [ "$mode" = package ]; then
    # A build of its own: Release, with Debian's hardening flags, installed
    # under /usr, with the Debian copyright file.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cmake -S "$root" -B "$package_build" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_INSTALL_PREFIX=/usr -DVAULTRIX_BUILD_TESTS=OFF -DVAULTRIX_DEBIAN_PACKAGE=ON \
          -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
          -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    cmake --build "$package_build" -j "$jobs"
    rm -f "$package_build"/vaultrix_*.deb
    (cd "$package_build" && cpack -G DEB)
    deb=$(ls "$package_build"/vaultrix_*.deb)
    cp "$deb" "$root/"
    echo "Package: $root/$(basename "$deb")"
    exit 0
fi

bench=OFF
if [ "$mode" = bench ]; then bench=ON; fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAULTRIX_BUILD_BENCH=$bench
cmake --build "$build" -j "$jobs"

case "$mode" in
run)
    exec "$build/vaultrix"
    ;;
bench)
    exec "$root/scripts/bench.sh" "$build"
    ;;
test)
    # Every step runs whatever the one before found; the last line counts them all.
    failed_steps=()
    set +e
    # puppeteer-core for the browser test, at the versions of the lock file.
    (cd "$root/tests/browser" && npm ci --no-audit --no-fund --loglevel=error) ||
        failed_steps+=("npm ci for the browser test")
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs") |
        tee "$build/test.log"
    "$root/scripts/survival.sh" "$build"
    # The same code under attack: fuzzing from fixed seeds for a fixed number of
    # runs, so that every run gives the same verdict; then every test under the
    # sanitizers.
    FUZZ_SEED=${FUZZ_SEED:-1} FUZZ_RUNS=${FUZZ_RUNS:-50000} "$root/scripts/fuzz.sh" ||
        failed_steps+=(fuzzing)
    # The load test judges no times under the sanitizers; its answers are checked above.
    "$root/scripts/sanitize.sh" -E 'tst_liveload|browser_liveresults' || failed_steps+=(sanitizers)
    # The installed files and the Debian package.
    "$root/scripts/package-check.sh" "$build" | tee "$build/package-check.log"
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
    passed=$((total - failed + checks_passed))
    failed=$((failed + checks_failed))
    if [ ${#failed_steps[@]} -gt 0 ]; then
        echo "Failed besides: ${failed_steps[*]}"
        failed=$((failed + ${#failed_steps[@]}))
    fi
    echo "Vaultrix tests: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    ;;
esac
