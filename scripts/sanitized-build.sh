# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by sanitize.sh and fuzz.sh, which share one clang build: every object
# with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage, so
# that the tests and the fuzz targets come from the same compile. Line tables are
# all the debug information a sanitizer's report needs, and much quicker to make.
sanitized_build=${VAULTRIX_SANITIZE_BUILD_DIR:-$root/build-asan}

configure_sanitized_build() {
    cmake -S "$root" -B "$sanitized_build" -DCMAKE_BUILD_TYPE=Debug \
          -DCMAKE_CXX_COMPILER="${CXX_SANITIZE:-clang++}" -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" \
          -DVAULTRIX_SANITIZE=ON -DVAULTRIX_FUZZ=ON >/dev/null
}
