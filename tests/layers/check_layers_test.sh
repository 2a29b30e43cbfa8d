#!/usr/bin/env bash
# The include check on small trees: an upward include fails it whether written with quotes or angle
# brackets, and a tree whose includes all point down passes. Usage: check_layers_test.sh [CHECK]
set -uo pipefail
check=${1:-$(dirname "$0")/../../tools/check_layers.sh}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail=0

# tree NAME: a clean tree with a header in every layer it needs.
tree() {
  local t="$tmp/$1/src"
  mkdir -p "$t/core" "$t/link" "$t/windows"
  printf '#pragma once\n' > "$t/core/Core_A.h"
  printf '#pragma once\n#include "core/Core_A.h"\n#include <vector>\n#include <sys/stat.h>\n' > "$t/link/Link_A.h"
  printf '#include "Core_A.h"\n#include <core/Core_A.h>\n#include <QString>\n' > "$t/core/Core_A.cpp"
  printf '#include "link/Link_A.h"\n#include <link/Link_A.h>\n#include "core/Core_A.h"\n' > "$t/windows/Page.cpp"
  echo "$t"
}

expect() {  # expect WANTED_STATUS NAME LINE_IN_CORE_FILE
  local want=$1 name=$2 line=$3 t
  t=$(tree "$name")
  [[ -n "$line" ]] && printf '%s\n' "$line" >> "$t/core/Core_A.cpp"
  bash "$check" "$t" > "$tmp/$name.out" 2>&1
  local got=$?
  if (( (got == 0) != (want == 0) )); then
    echo "FAIL $name: status $got, wanted $([[ $want == 0 ]] && echo 0 || echo 'not 0')"; cat "$tmp/$name.out"; fail=1
  else
    echo "ok   $name"
  fi
}

expect 0 clean ''
expect 1 quoted '#include "link/Link_A.h"'
expect 1 angle '#include <link/Link_A.h>'
expect 1 angle_spaced '  #  include   <windows/Page.h>'
expect 1 parent_folder '#include <../link/Link_A.h>'
# An upward include in a header of another extension counts as much as in a .h.
t=$(tree hpp_header)
printf '#include <link/Link_A.h>\n' > "$t/core/Core_B.hpp"
if bash "$check" "$t" > /dev/null 2>&1; then echo "FAIL hpp_header: passed"; fail=1; else echo "ok   hpp_header"; fi
# A subsystem's sub-folder is still its layer: an upward include from there fails, and an include of
# a lower layer's sub-folder passes.
t=$(tree sub_folder_up)
mkdir -p "$t/core/monitoring"
printf '#include "windows/Page.h"\n' > "$t/core/monitoring/Gauge.cpp"
if bash "$check" "$t" > /dev/null 2>&1; then echo "FAIL sub_folder_up: passed"; fail=1; else echo "ok   sub_folder_up"; fi
t=$(tree sub_folder_down)
mkdir -p "$t/link/monitoring" "$t/windows/monitoring"
printf '#pragma once\n#include "core/Core_A.h"\n' > "$t/link/monitoring/Gauge.h"
printf '#include "link/monitoring/Gauge.h"\n' > "$t/windows/monitoring/Page.cpp"
if bash "$check" "$t" > "$tmp/sub_folder_down.out" 2>&1; then echo "ok   sub_folder_down"; else echo "FAIL sub_folder_down"; cat "$tmp/sub_folder_down.out"; fail=1; fi
exit $fail
