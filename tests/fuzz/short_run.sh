#!/usr/bin/env bash
# A short run of one fuzz target: every input of its seed corpus (the crashes found so far
# among them), then a few seconds of new ones. New inputs go to a folder of the run, never
# into the corpus; a crash is kept in crashes/ beside the target.
set -euo pipefail
fuzzer="$1" corpus="$2" seconds="${3:-4}"
if [ ! -x "$fuzzer" ]; then
    echo "SKIP: $fuzzer is not built (scripts/build-fuzz.sh builds the fuzz targets)"
    exit 77
fi
found="$(mktemp -d)"
trap 'rm -rf "$found"' EXIT
crashes="$(dirname "$fuzzer")/crashes"
mkdir -p "$crashes"
# A crash exits 1: libFuzzer's own 77 would read as a skip.
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -error_exitcode=1 \
    -artifact_prefix="$crashes/$(basename "$fuzzer")-" "$found" "$corpus"
