#!/usr/bin/env bash
# Configures and builds the fuzz targets in build/fuzz: clang, libFuzzer, address and
# undefined-behaviour checks.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/fuzz -DQDG_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF "${launcher[@]}"
cmake --build build/fuzz -j "$(nproc)"
