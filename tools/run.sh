#!/usr/bin/env bash
# Starts a built program as tools/start.sh does: in run/ (DROVAN_START_FOLDER names another start
# folder), with the program's own pictures laid out there first, on a virtual X display when there
# is none. Usage: run.sh BUILD_FOLDER [program arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:?usage: run.sh BUILD_FOLDER [program arguments]}")
shift
# The program keeps its settings and data files in the folder it starts in.
folder=${DROVAN_START_FOLDER:-run}
mkdir -p "$folder"
cd "$folder"
# The option and injector pictures of the program's own making; pictures already there are kept.
"$build/src/Drovan_Pictures" . >/dev/null
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: starting on a virtual X display (xvfb-run)."
  exec xvfb-run -a "$build/src/Drovan" "$@"
fi
exec "$build/src/Drovan" "$@"
