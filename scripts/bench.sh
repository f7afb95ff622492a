#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks of a build configured with -DVAULTRIX_BUILD_BENCH=ON and
# prints every case beside its floor, as ratios, with the targets; then the
# start-up of the program beside a bare window. Called by "scripts/vaultrix.sh
# bench", which builds first.
#
# Usage: scripts/bench.sh [build-directory] [options for Google Benchmark...]
# e.g.   scripts/bench.sh build --benchmark_filter='save|load'
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift $(($# > 0 ? 1 : 0))

for program in vaultrix_bench vaultrix_bench_startup vaultrix_bench_bare_window \
               vaultrix_bench_program_window vaultrix_bench_live_server; do
    if [ ! -x "$build/bench/$program" ]; then
        echo "No $build/bench/$program: configure with -DVAULTRIX_BUILD_BENCH=ON and build." >&2
        exit 1
    fi
done

# The meets go to a folder on the same disk as the build, so that every save is
# flushed to a real disk even where /tmp lives in memory.
scratch="$build/bench/scratch"
mkdir -p "$scratch"
export TMPDIR="$scratch"

echo "== Benchmarks (each case beside its floor)"
"$build/bench/vaultrix_bench" \
    --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    "$@"

echo
echo "== Start-up"
"$build/bench/vaultrix_bench_startup"

echo
echo "== Live results server beside nginx (answers per second, keep-alive)"
"$root/scripts/bench-live.sh" "$build"
