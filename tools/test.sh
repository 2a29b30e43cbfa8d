#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# With --sanitize the suite is built and run under AddressSanitizer + UndefinedBehaviorSanitizer;
# that build makes the test programs only (the benches and screenshot programs are the plain build's).
# DROVAN_CMAKE_ARGS adds cmake arguments to the build, DROVAN_TEST_JOBS sets how many tests run at
# once (default: one a core); .ci/run sets both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
read -r -a extra <<<"${DROVAN_CMAKE_ARGS:-}"
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-asan
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDROVAN_SANITIZE=ON -DDROVAN_BENCH=OFF "${extra[@]}" >/dev/null
  ninja -C "$dir" drovan_tests
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=build
  bash tools/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j "${DROVAN_TEST_JOBS:-$jobs}" --timeout 300
