#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it from the repository folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The program and its picture maker only: the tests and benches are tools/test.sh's.
DROVAN_BUILD_TARGETS="Drovan Drovan_Pictures" bash tools/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec bash tools/run.sh build "$@"
