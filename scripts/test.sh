#!/usr/bin/env bash
# Installs, builds and runs every test; then the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer. Non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$top/scripts/install-deps.sh"

bash "$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure -j"$jobs")

# Build-time tools draw text too, so the suppressions apply to the build.
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
ORVELLA_SANITIZE=ON bash "$top/scripts/build.sh" "$top/build-asan"
(cd "$top/build-asan" && ctest --output-on-failure -j"$jobs" -L unit)
