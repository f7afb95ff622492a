#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what the last test run of a build directory tried and survived: the
# SIGKILLs of the crash test, the random steps of the soak, the window fault
# cases and the fuzz corpora replayed. Reads the log ctest keeps.
#
#   scripts/survival.sh build
set -euo pipefail

build=${1:?usage: $0 build-directory}
log="$build/Testing/Temporary/LastTest.log"
if [ ! -f "$log" ]; then
    echo "no test log in $build; run ctest there first" >&2
    exit 1
fi
echo "What the tests tried and survived ($build):"
grep -hE 'crash test: survived|soak: survived|window faults: survived|replay_[a-z]+: replayed' "$log" |
    sed -E 's/^QINFO +: +[A-Za-z]+::[A-Za-z_]+\(\) //; s/^/  /'
