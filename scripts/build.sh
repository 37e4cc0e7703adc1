#!/usr/bin/env bash
# Configures and builds the Release tree in build/: the reader, or with --tests the tests and
# benchmarks as well (they need what scripts/setup-tests.sh installs).
set -euo pipefail
cd "$(dirname "$0")/.."
testing=OFF
[ "${1:-}" = "--tests" ] && testing=ON
launcher=()
# Several work trees rebuild the same sources: share what was compiled when ccache is there.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$testing" "${launcher[@]}"
cmake --build build -j "$(nproc)"
