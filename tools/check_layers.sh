#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer. The first folder under src/ is the
# layer: platform and texts 0, core 1, model 2, link 3, tools 4, windows 5, program 6.
# Tests, benchmarks and support code may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-src}
declare -A level=([platform]=0 [texts]=0 [core]=1 [model]=2 [link]=3 [tools]=4 [windows]=5 [program]=6)
bad=0
while IFS= read -r file; do
  rel=${file#"$root"/}
  from=${rel%%/*}
  if [[ -z "${level[$from]+x}" ]]; then
    echo "$file: folder '$from' is not a layer"; bad=1; continue
  fi
  while IFS=: read -r line target; do
    to=${target%%/*}
    [[ "$target" == */* ]] || continue          # same-folder include
    if [[ -z "${level[$to]+x}" ]]; then
      echo "$file:$line: includes '$target' outside the layers"; bad=1
    elif (( level[$to] > level[$from] )); then
      echo "$file:$line: $from (layer ${level[$from]}) includes $target (layer ${level[$to]})"; bad=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | \
           sed 's/^\([0-9]*\):.*"\([^"]*\)".*/\1:\2/' || true)
done < <(find "$root" -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | sort)
if (( bad )); then
  echo "Upward includes found: a lower layer reaches a higher one only through a hook bound in src/program/Wiring.cpp."
  exit 1
fi
echo "Layers: every include points downwards."
