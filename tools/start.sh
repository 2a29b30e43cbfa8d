#!/usr/bin/env bash
# Installs what is missing, builds and starts the program from the repository folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The program keeps its settings and data files in the folder it starts in.
mkdir -p run
cd run
# The option and injector pictures of the program's own making; pictures already there are kept.
../build/src/Drovan_Pictures . >/dev/null
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: starting on a virtual X display (xvfb-run)."
  exec xvfb-run -a ../build/src/Drovan "$@"
fi
exec ../build/src/Drovan "$@"
