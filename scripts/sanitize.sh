#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and every test with AddressSanitizer and UndefinedBehavior-
# Sanitizer (clang) in a build directory of their own (the one scripts/fuzz.sh
# uses too) and runs the whole test suite once. Any report of either sanitizer stops the test that ran into it, so
# a clean run means no memory fault, leak or undefined behaviour was met.
#
#   scripts/sanitize.sh                 build and run everything
#   scripts/sanitize.sh -R tst_meetfile extra arguments go to ctest
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
. "$root/scripts/sanitized-build.sh"
build=$sanitized_build

configure_sanitized_build
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The crash test kills for half as long here: each start of the saver is slower.
export VAULTRIX_CRASH_SECONDS=${VAULTRIX_CRASH_SECONDS:-5}

cd "$build"
set +e
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "$@" | tee "$build/sanitize.log"
rc=${PIPESTATUS[0]}
set -e
echo
summary=$(grep -E '^[0-9]+% tests passed' "$build/sanitize.log" | tail -1)
"$root/scripts/survival.sh" "$build" || true
if [ "$rc" -eq 0 ]; then
    echo "Sanitizers (ASan + UBSan + LeakSanitizer): ${summary:-no tests ran}, no report"
else
    echo "Sanitizers (ASan + UBSan + LeakSanitizer): ${summary:-tests failed}; see the output above"
fi
exit "$rc"
