#!/usr/bin/env bash
# What the start command does after its build, in an empty start folder: the picture maker writes
# every picture and keeps them on a second run, then the program starts as tools/run.sh starts it,
# shows its main window on an X display, and a SIGTERM ends it with its settings file written.
# Usage: start_command_test.sh BUILD_FOLDER
set -uo pipefail
build=$(realpath "${1:?usage: start_command_test.sh BUILD_FOLDER}")
repo=$(realpath "$(dirname "$0")/../..")
tmp=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [[ -n $program_pid ]] && kill -9 "$program_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

# The picture maker, twice.
folder=$tmp/start
mkdir -p "$folder"
(cd "$folder" && "$build/src/Drovan_Pictures" .) >"$tmp/first.txt" 2>&1 || { cat "$tmp/first.txt"; fail "picture maker exit $?"; }
grep -q "not written" "$tmp/first.txt" && { cat "$tmp/first.txt"; fail "a picture was not written"; }
options=$(find "$folder/Config_PNG" -name '*.png' | wc -l)
injectors=$(find "$folder/Injectors" -name '*.jpg' | wc -l)
[[ $options == 16 ]] || fail "$options option pictures, not 16"
[[ $injectors == 24 ]] || fail "$injectors injector pictures, not 24"
(cd "$folder" && find . -type f -exec md5sum {} + | sort) >"$tmp/sums1.txt"
# It names each picture it writes on its standard output: the second run names none.
(cd "$folder" && "$build/src/Drovan_Pictures" .) >"$tmp/second.txt" 2>"$tmp/second.err" || { cat "$tmp/second.txt" "$tmp/second.err"; fail "second picture maker run"; }
[[ -s $tmp/second.txt ]] && { cat "$tmp/second.txt"; fail "the second run wrote pictures again"; }
(cd "$folder" && find . -type f -exec md5sum {} + | sort) >"$tmp/sums2.txt"
cmp -s "$tmp/sums1.txt" "$tmp/sums2.txt" || fail "the second run changed the pictures"

# An X display of its own: Xvfb picks a free display number and writes it to the given descriptor.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 3>"$tmp/display" &
xvfb_pid=$!
for _ in $(seq 200); do [[ -s $tmp/display ]] && break; sleep 0.1; done
[[ -s $tmp/display ]] || { cat "$tmp/xvfb.log"; fail "no X display"; }
export DISPLAY=":$(head -n1 "$tmp/display")"
unset QT_QPA_PLATFORM

# The program as the start command starts it (run.sh ends in an exec: its process is the program's).
DROVAN_START_FOLDER=$folder bash "$repo/tools/run.sh" "$build" >"$tmp/program.log" 2>&1 &
program_pid=$!
# The start folder has no temperature table, so a warning comes first: the fitter answers it with
# Enter, as he would, and the main window follows.
main_window=""
answered=0
for _ in $(seq 600); do
  kill -0 "$program_pid" 2>/dev/null || { cat "$tmp/program.log"; fail "the program ended before its window showed"; }
  small=""
  for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    width=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    if ((width >= 600)); then main_window=$id; else small=$id; fi
  done
  [[ -n $main_window ]] && break
  if [[ -n $small ]] && ((answered < 5)); then
    xdotool windowfocus --sync "$small" key Return 2>/dev/null && answered=$((answered + 1))
  fi
  sleep 0.2
done
[[ -n $main_window ]] || { cat "$tmp/program.log"; fail "no main window shown"; }
kill -TERM "$program_pid"
wait "$program_pid"
status=$?
program_pid=""
[[ $status == 0 ]] || { cat "$tmp/program.log"; fail "exit $status after SIGTERM"; }
grep -q $'^PORT_NAME  *COM1 {' "$folder/Drovan.ini" || { cat "$folder/Drovan.ini"; fail "settings not written"; }
echo "start command: pictures written and kept, main window shown, settings written at SIGTERM"
