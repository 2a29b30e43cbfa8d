#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# With --sanitize the suite is built and run under AddressSanitizer + UndefinedBehaviorSanitizer.
# Each build makes the test programs and what they run (the program and its picture maker), not the
# benches and screenshot programs: tools/build.sh builds those.
# DROVAN_CMAKE_ARGS adds cmake arguments to the build, DROVAN_TEST_JOBS sets how many tests run at
# once (default: four a core, at most 32: most tests wait on a paced serial line or a timer nine
# tenths of their time; under the sanitizers one a core of the busy ones and two of the paced ones,
# see below; the journeys and the layout check, which run longest, start first, see
# tests/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
read -r -a extra <<<"${DROVAN_CMAKE_ARGS:-}"
start=$SECONDS
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-asan
  # Optimised a little: the reports keep file and line, and the suite runs far faster than at -O0.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" \
        -DDROVAN_SANITIZE=ON -DDROVAN_BENCH=OFF "${extra[@]}" >/dev/null
  ninja -C "$dir" drovan_tests
  # Shorter allocation stacks, no fill of new blocks and a smaller quarantine: 29 % less CPU for
  # the suite; a report still names the faulting line with its whole stack, and a block freed within
  # the last 32 MB of frees is still caught when used.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:malloc_context_size=5:max_malloc_fill_size=0:quarantine_size_mb=32
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=build
  DROVAN_BUILD_TARGETS=drovan_tests bash tools/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
fi
echo "build took $((SECONDS - start)) s"
start=$SECONDS
export QT_QPA_PLATFORM=offscreen
slots=$((4 * jobs > 32 ? 32 : 4 * jobs))
shares=()
# At eight a core a few paced exchanges missed their time-outs on a loaded machine. Under the
# sanitizers every test costs several times the CPU: at three a core of any kind, link-ups were
# missed on two cores, and at two a core the suite waited on the end-to-end tests, which spend
# four fifths of their time waiting on the paced line. There the machine is shared out by what a
# test needs (see Test_Chunks_Add.cmake): one test a core of those that keep it busy, and beside
# them two a core of those that wait on the line.
if [[ $dir == build-asan ]]; then
  busy=$((jobs > 10 ? 10 : jobs)) paced=$((2 * jobs > 20 ? 20 : 2 * jobs))
  slots=$((busy + paced))
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}], "line": [{"id": "0", "slots": %d}]}]}\n' \
    "$busy" "$paced" >"$dir/test_shares.json"
  shares=(--resource-spec-file "$PWD/$dir/test_shares.json")
fi
rm -rf "$dir/gtest-results"
ctest --test-dir "$dir" --output-on-failure -j "${DROVAN_TEST_JOBS:-$slots}" "${shares[@]}" --timeout 300
echo "suite took $((SECONDS - start)) s"
# ctest runs a few cases of a suite in one process; the cases themselves are counted here.
count() { cat "$dir"/gtest-results/*.json | grep -c "\"result\": \"$1\"" || true; }
echo "GoogleTest cases: $(count COMPLETED) passed, $(count SKIPPED) skipped"
# A process whose filter names no case passes with nothing tested.
if grep -l '^  "tests": 0,' "$dir"/gtest-results/*.json; then
  echo "these test processes ran no case" >&2
  exit 1
fi
