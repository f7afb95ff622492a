#!/usr/bin/env bash
# Sets up a Debian 12 (or Ubuntu) machine for Vaultrix, builds it, and then
# starts the program ("run"), runs every test headless ("test") or runs the
# benchmarks ("bench"). Installs only what is missing.
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VAULTRIX_BUILD_DIR:-$root/build}

packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libbenchmark-dev poppler-utils fonts-dejavu-core xvfb xauth locales
          clang libclang-rt-14-dev)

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
bench=OFF
if [ "$mode" = bench ]; then bench=ON; fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAULTRIX_BUILD_BENCH=$bench
cmake --build "$build" -j "$jobs"

case "$mode" in
run)
    exec "$build/vaultrix"
    ;;
test)
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" | tee "$build/test.log")
    "$root/scripts/survival.sh" "$build"
    # The same code under attack: fuzzing, then every test under the sanitizers.
    "$root/scripts/fuzz.sh"
    "$root/scripts/sanitize.sh"
    summary=$(grep -E '^[0-9]+% tests passed' "$build/test.log" | tail -1)
    total=$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')
    failed=$(echo "$summary" | sed -E 's/.*, ([0-9]+) tests? failed.*/\1/')
    echo "Vaultrix tests: $((total - failed)) passed, $failed failed"
    ;;
bench)
    exec "$root/scripts/bench.sh" "$build"
    ;;
*)
    echo "usage: $0 [run|test|bench]" >&2
    exit 2
    ;;
esac
