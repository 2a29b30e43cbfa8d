#!/usr/bin/env bash
# Configures and builds into the given folder (default build/); extra arguments go to cmake.
# DROVAN_BUILD_TARGETS names the targets to build (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
read -r -a targets <<<"${DROVAN_BUILD_TARGETS:-}"
ninja -C "$dir" "${targets[@]}"
