#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# With --sanitize the suite is built and run under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-asan
  bash tools/build.sh "$dir" -DCMAKE_BUILD_TYPE=Debug -DDROVAN_SANITIZE=ON -DDROVAN_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=build
  bash tools/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
