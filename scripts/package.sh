#!/usr/bin/env bash
# Builds the Debian package: build/qingdengge_<version>_<arch>.deb.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
cd "$here/build"
cpack -G DEB
ls "$here"/build/qingdengge_*.deb
