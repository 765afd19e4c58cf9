#!/usr/bin/env bash
# Installs, builds and runs every test; then the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer. Non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$top/scripts/install-deps.sh"

bash "$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure -j"$jobs")

ORVELLA_SANITIZE=ON bash "$top/scripts/build.sh" "$top/build-asan"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
(cd "$top/build-asan" && ctest --output-on-failure -j"$jobs" -L unit)
