#!/usr/bin/env bash
# The symbol check on small libraries: a lower layer's call into a higher one fails it, also when
# the call goes through a weak declaration, and libraries that call only downwards pass.
# Usage: check_layer_symbols_test.sh CHECK CXX
set -uo pipefail
check=$1 cxx=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail=0
layers=(platform texts core model link tools windows program)

# The layers but core, built once: link defines Link_Up() and calls core's Core_Value().
base="$tmp/base"
mkdir -p "$base"
for l in "${layers[@]}"; do
  [[ $l == core ]] && continue
  if [[ $l == link ]]; then
    printf 'int Core_Value();\nint Link_Up() { return Core_Value() + 1; }\n' > "$base/$l.cpp"
  else
    printf 'int %s_Own() { return 0; }\n' "$l" > "$base/$l.cpp"
  fi
  "$cxx" -c -o "$base/$l.o" "$base/$l.cpp" && ar rcs "$base/libdrovan_$l.a" "$base/$l.o" || { echo "cannot build $l"; exit 2; }
done

# build NAME CORE_SOURCE: the libraries with core made from the given source.
build() {
  local d="$tmp/$1/src"
  mkdir -p "$d"
  cp "$base"/libdrovan_*.a "$d/"
  printf '%s\n' "$2" > "$d/core.cpp"
  "$cxx" -c -o "$d/core.o" "$d/core.cpp" && ar rcs "$d/libdrovan_core.a" "$d/core.o" || { echo "cannot build $1/core"; exit 2; }
  echo "$tmp/$1"
}

expect() {  # expect WANTED_STATUS NAME CORE_SOURCE
  local want=$1 name=$2 b got
  b=$(build "$name" "$3")
  bash "$check" "$b" > "$tmp/$name.out" 2>&1
  got=$?
  if (( (got == 0) != (want == 0) )); then
    echo "FAIL $name: status $got, wanted $([[ $want == 0 ]] && echo 0 || echo 'not 0')"; cat "$tmp/$name.out"; fail=1
  else
    echo "ok   $name"
  fi
}

expect 0 clean 'int Core_Value() { return 2; }'
expect 1 upward_call $'int Link_Up();\nint Core_Value() { return Link_Up(); }'
expect 1 weak_upward_call $'__attribute__((weak)) int Link_Up();\nint Core_Value() { return Link_Up ? Link_Up() : 2; }'
exit $fail
