#!/usr/bin/env bash
# Configures and builds the Release tree in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
# Several work trees rebuild the same sources: share what was compiled when ccache is there.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build build -j "$(nproc)"
