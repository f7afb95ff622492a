#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark case once, briefly, so that the benchmarks cannot rot
# unseen: each case must finish within the time limit, report no error and no
# skip, and appear in the output. Then one start-up of each window. The figures of
# so short a run mean nothing: they stay in the log; scripts/bench.sh measures.
# The live results server beside nginx needs nginx and wrk, which the tests do not
# install; "scripts/vaultrix.sh bench" runs it.
#
# Usage: scripts/bench-check.sh [build-directory] [seconds allowed for the cases]
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
limit=${2:-240}
bench="$build/bench"
log="$bench/check.log"
started=$SECONDS

for program in vaultrix_bench vaultrix_bench_startup vaultrix_bench_bare_window \
               vaultrix_bench_program_window vaultrix_bench_live_server; do
    if [ ! -x "$bench/$program" ]; then
        echo "Benchmarks: no $bench/$program (configure with -DVAULTRIX_BUILD_BENCH=ON)"
        exit 1
    fi
done
export QT_QPA_PLATFORM=offscreen

problems=()
brief=(--brief --benchmark_min_time=0 --benchmark_repetitions=1 --benchmark_color=false)
# The cases' names, as the run prints them; the summary after the list has blanks.
cases=$("$bench/vaultrix_bench" "${brief[@]}" --benchmark_list_tests=true 2>/dev/null |
        grep -v ' ') || problems+=("the cases could not be listed")
# A least time of 0 runs each case for one iteration.
timeout --kill-after=10 "$limit" "$bench/vaultrix_bench" "${brief[@]}" >"$log" 2>&1
status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    problems+=("still running after $limit s (the first case that did not run hung); last line:"
               "$(grep -v '^ *$' "$log" | tail -n 1)")
elif [ "$status" -ne 0 ]; then
    problems+=("vaultrix_bench ended with status $status")
fi
while IFS= read -r line; do
    problems+=("$line")
done < <(grep -E 'ERROR OCCURRED|SKIPPED' "$log")
ran=0
while IFS= read -r name; do
    [ -n "$name" ] || continue
    if grep -qF -- "$name " "$log"; then
        ran=$((ran + 1))
    else
        problems+=("$name did not run")
    fi
done <<<"$cases"

# One measured start of each window after the warm-ups.
echo "== Start-up" >>"$log"
timeout --kill-after=10 60 "$bench/vaultrix_bench_startup" 1 >>"$log" 2>&1 ||
    problems+=("the start-up benchmark failed or hung")

if [ ${#problems[@]} -gt 0 ]; then
    echo "Benchmarks FAILED ($((SECONDS - started)) s; the run is in $log):"
    printf '  %s\n' "${problems[@]}"
    exit 1
fi
echo "Benchmarks: $ran cases and the start-up each ran once in $((SECONDS - started)) s," \
     "none hung, failed or skipped (figures only in $log; the live server beside nginx" \
     "needs nginx and wrk and runs with scripts/vaultrix.sh bench)"
