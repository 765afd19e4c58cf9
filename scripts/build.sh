#!/usr/bin/env bash
# Configures and builds into the folder given (default: build/).
# ORVELLA_SANITIZE=ON builds with ASan and UBSan.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DORVELLA_SANITIZE="${ORVELLA_SANITIZE:-OFF}" >/dev/null
ninja -C "$build"
