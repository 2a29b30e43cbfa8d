#!/usr/bin/env bash
# Fails when a layer's library uses a symbol of ours that only a higher layer defines: a call
# upwards that no include shows (a lower header declaring what a higher layer implements).
# Usage: tools/check_layer_symbols.sh [BUILD_DIR]   (default: build/ beside tools/)
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
layers=(platform texts core model link tools windows program)
level() { case $1 in platform|texts) echo 0;; core) echo 1;; model) echo 2;; link) echo 3;; tools) echo 4;; windows) echo 5;; program) echo 6;; esac; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
for l in "${layers[@]}"; do
  lib="$build/src/libdrovan_$l.a"
  [[ -f "$lib" ]] || { echo "missing $lib"; exit 2; }
  nm -C --defined-only "$lib" 2>/dev/null | awk 'NF>=3 && $2 ~ /[TDBRVWu]/ {$1="";$2=""; sub(/^  /,""); print}' | sort -u > "$tmp/def.$l"
  # Weak references (w, v) count too: a weak declaration must not hide a call upwards.
  nm -C -u "$lib" 2>/dev/null | awk '$1=="U" || $1=="w" || $1=="v" {$1=""; sub(/^ /,""); print}' | sort -u > "$tmp/und.$l"
done
bad=0
for l in "${layers[@]}"; do
  lv=$(level "$l")
  for h in "${layers[@]}"; do
    (( $(level "$h") > lv )) || continue
    # Symbols only the higher layer defines (not also some layer at or below this one).
    comm -12 "$tmp/und.$l" "$tmp/def.$h" > "$tmp/hit" || true
    while IFS= read -r sym; do
      low=0
      for k in "${layers[@]}"; do
        (( $(level "$k") <= lv )) && grep -qxF -- "$sym" "$tmp/def.$k" && { low=1; break; }
      done
      (( low )) || { echo "$l uses $h: $sym"; bad=1; }
    done < "$tmp/hit"
  done
done
if (( bad )); then echo "Upward calls found: bind them as hooks in src/program/wiring/."; exit 1; fi
echo "Layers: no library calls a higher one."
