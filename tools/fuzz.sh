#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ (libraries with coverage,
# AddressSanitizer and UndefinedBehaviorSanitizer), then:
#   bash tools/fuzz.sh                      builds only
#   bash tools/fuzz.sh --seeds              runs every target once over its seeds (CI)
#   bash tools/fuzz.sh --run NAME [SECONDS] fuzzes one target (default 60 s); a crash input is
#                                           written to build-fuzz/findings/NAME/
#   bash tools/fuzz.sh --list               names the targets
# Installs clang and libFuzzer's runtime when missing (Debian 12, as root).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=build
case "${1:-}" in
  --seeds) mode=seeds ;;
  --run) mode=run; target=${2:?"--run needs a target name (--list names them)"}; seconds=${3:-60} ;;
  --list) mode=list ;;
  "") ;;
  *) echo "usage: $0 [--seeds | --run NAME [SECONDS] | --list]" >&2; exit 2 ;;
esac

targets=()
for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
if [[ $mode == list ]]; then printf '%s\n' "${targets[@]}"; exit 0; fi

# clang-14 with its runtime libraries (libclang_rt.fuzzer, asan, ubsan) is Debian 12's clang.
bash tools/install-deps.sh
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

dir=build-fuzz
jobs=${FUZZ_JOBS:-$(nproc)}
# DROVAN_CMAKE_ARGS adds cmake arguments (.ci/run sets it).
read -r -a extra <<<"${DROVAN_CMAKE_ARGS:-}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DDROVAN_FUZZ=ON -DDROVAN_TESTS=OFF -DDROVAN_BENCH=OFF "${extra[@]}" >/dev/null
ninja -C "$dir" -j "$jobs" $(printf 'fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

case $mode in
  seeds)
    passed=0 failed=0
    for t in "${targets[@]}"; do
      seeds=fuzz/seeds/$t
      if [[ ! -d $seeds ]] || [[ -z $(ls -A "$seeds") ]]; then
        echo "fuzz $t: no seeds in $seeds"; failed=$((failed + 1)); continue
      fi
      if "$dir/fuzz/fuzz_$t" -runs=0 "$seeds" >"$dir/fuzz_$t.log" 2>&1; then
        echo "fuzz $t: $(ls "$seeds" | wc -l) seeds ok"; passed=$((passed + 1))
      else
        echo "fuzz $t: FAILED"; tail -n 40 "$dir/fuzz_$t.log"; failed=$((failed + 1))
      fi
    done
    echo "fuzz build and seed runs took ${SECONDS} s"
    echo "fuzz: $passed passed, $failed failed"
    ((failed == 0))
    ;;
  run)
    [[ -x $dir/fuzz/fuzz_$target ]] || { echo "no target $target (--list names them)" >&2; exit 2; }
    corpus=$dir/corpus/$target findings=$dir/findings/$target
    mkdir -p "$corpus" "$findings"
    # New inputs go to the scratch corpus; the seeds in the repository stay as they are.
    "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "fuzz/seeds/$target"
    ;;
esac
