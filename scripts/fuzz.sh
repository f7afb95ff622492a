#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UBSan) in the
# sanitizer build directory, the one scripts/sanitize.sh uses, and fuzzes each,
# starting from the seed corpus in tests/fuzz-corpus/. An input that breaks a
# check is saved in the build directory and named in the output, with the line
# that replays it.
#
# Two kinds of run:
# - a campaign (the default): FUZZ_SECONDS seconds per target (60 by default) from
#   a random seed; inputs that reach new code are kept in the build directory for
#   the next campaign, never in the seed corpus.
# - a fixed run, when FUZZ_RUNS is set: FUZZ_RUNS inputs per target from the seed
#   FUZZ_SEED (1 by default), starting from the seed corpus alone, so that every
#   such run tries the same inputs and gives the same verdict. The test command
#   runs this kind.
#
#   FUZZ_SECONDS=300 scripts/fuzz.sh            all targets, five minutes each
#   scripts/fuzz.sh meetfile factorfile         some targets only
#   FUZZ_RUNS=50000 FUZZ_SEED=7 scripts/fuzz.sh the same 50,000 inputs every time
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
runs=${FUZZ_RUNS:-}
seed=${FUZZ_SEED:-1}
jobs=$(nproc 2>/dev/null || echo 2)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(textnumber heighttext meetfile factorfile)
fi

. "$root/scripts/sanitized-build.sh"
build=$sanitized_build
configure_sanitized_build
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

# The file targets write a scratch file for every input: keep those in memory
# when the machine has /dev/shm, else inside the build directory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch=$(mktemp -d /dev/shm/vaultrix-fuzz.XXXXXX)
else
    scratch=$(mktemp -d "$build/tmp.XXXXXX")
fi
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# A fixed run tries the same inputs every time only when nothing else varies: Qt's
# hash seed, and the addresses that libFuzzer sees in compared values (so address
# space randomisation is off for it, where the system allows that).
fixed=()
if [ -n "$runs" ]; then
    export QT_HASH_SEED=0
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        fixed=(setarch "$(uname -m)" -R)
    fi
fi

failed=()
summary=()
for t in "${targets[@]}"; do
    artifacts="$build/artifacts/$t"
    if [ -n "$runs" ]; then
        # Only the seed corpus: what earlier runs found would change the inputs tried.
        corpus="$scratch/corpus-$t"
        limit=(-runs="$runs" -seed="$seed")
        what="$runs runs from seed $seed"
    else
        corpus="$build/corpus/$t"
        limit=(-max_total_time="$seconds")
        what="${seconds}s"
    fi
    mkdir -p "$corpus" "$artifacts"
    rm -f "$artifacts"/*
    log="$build/fuzz-$t.log"
    echo "fuzz $t: running $what ..."
    set +e
    "${fixed[@]}" "$build/fuzz/fuzz_$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
        -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$corpus" "$root/tests/fuzz-corpus/$t" >"$log" 2>&1
    rc=$?
    set -e
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    units=$(find "$corpus" -type f | wc -l)
    if [ $rc -eq 0 ]; then
        line="fuzz $t: ${executed:-?} executions ($what), $units corpus inputs, no failure"
    else
        failed+=("$t")
        line="fuzz $t: FAILED after ${executed:-?} executions (exit $rc); log $log"
        grep -E 'FUZZ CHECK FAILED|ERROR: AddressSanitizer|runtime error|ERROR: libFuzzer|deadly signal' \
            -A3 "$log" | head -20 || true
        for a in "$artifacts"/*; do
            [ -e "$a" ] || continue
            echo "  failing input: $a"
            echo "  replay it:     $build/fuzz/fuzz_$t $a"
        done
    fi
    echo "$line"
    summary+=("$line")
done

echo
echo "Fuzzing summary (libFuzzer + ASan + UBSan):"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found failures in: ${failed[*]}"
    exit 1
fi
