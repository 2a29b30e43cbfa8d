#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer. The first folder under src/ is the
# layer: platform and texts 0, core 1, model 2, link 3, tools 4, windows 5, program 6.
# Tests, benchmarks and support code may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-src}
declare -A level=([platform]=0 [texts]=0 [core]=1 [model]=2 [link]=3 [tools]=4 [windows]=5 [program]=6)
bad=0
files=()
while IFS= read -r file; do
  rel=${file#"$root"/}
  from=${rel%%/*}
  if [[ -z "${level[$from]+x}" ]]; then
    echo "$file: folder '$from' is not a layer"; bad=1; continue
  fi
  files+=("$file")
done < <(find "$root" -mindepth 2 -type f \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.inc' \) | sort)
# One pass over every file's include lines (a grep and a sed a file took most of a minute on a busy
# machine).
levels=$(for k in "${!level[@]}"; do printf '%s=%s ' "$k" "${level[$k]}"; done)
if (( ${#files[@]} )) && ! awk -v root="$root" -v levels="$levels" '
  BEGIN { n = split(levels, kv, " "); for (i = 1; i <= n; ++i) { split(kv[i], p, "="); level[p[1]] = p[2] } }
  FNR == 1 { rel = substr(FILENAME, length(root) + 2); from = rel; sub(/\/.*/, "", from) }
  # Quoted and angle-bracket includes alike: every library has src/ on its include path, so
  # <link/X.h> reaches the link as surely as "link/X.h" does.
  /^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/ {
    target = $0; sub(/^[^<"]*[<"]/, "", target); angle = ($0 ~ /^[^<"]*</)
    sub(/[>"].*/, "", target)
    if (index(target, "/") == 0) next            # same-folder or system include
    to = target; sub(/\/.*/, "", to)
    if (angle && !(to in level) && to != "." && to != ".." && to != "src") next   # a system header (<sys/stat.h>)
    if (!(to in level)) { print FILENAME ":" FNR ": includes '"'"'" target "'"'"' outside the layers"; bad = 1 }
    else if (level[to] + 0 > level[from] + 0) {
      print FILENAME ":" FNR ": " from " (layer " level[from] ") includes " target " (layer " level[to] ")"; bad = 1
    }
  }
  END { exit bad }' "${files[@]}"; then
  bad=1
fi
if (( bad )); then
  echo "Upward includes found: a lower layer reaches a higher one only through a hook bound in src/program/wiring/."
  exit 1
fi
echo "Layers: every include points downwards."
