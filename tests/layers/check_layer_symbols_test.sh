#!/usr/bin/env bash
# The symbol check on small libraries: a lower layer's call into a higher one fails it, also when
# the call goes through a weak declaration, and libraries that call only downwards pass.
# Usage: check_layer_symbols_test.sh CHECK CXX
set -uo pipefail
check=$1 cxx=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail=0
layers=(platform texts core model link tools windows program)

# build NAME CORE_SOURCE: one library a layer; core's source is given, link defines Link_Up().
build() {
  local d="$tmp/$1/src" l
  mkdir -p "$d"
  for l in "${layers[@]}"; do
    case $l in
      core) printf '%s\n' "$2" > "$d/$l.cpp" ;;
      link) printf 'int Core_Value();\nint Link_Up() { return Core_Value() + 1; }\n' > "$d/$l.cpp" ;;
      *) printf 'int %s_Own() { return 0; }\n' "$l" > "$d/$l.cpp" ;;
    esac
    "$cxx" -c -o "$d/$l.o" "$d/$l.cpp" && ar rcs "$d/libdrovan_$l.a" "$d/$l.o" || { echo "cannot build $1/$l"; exit 2; }
  done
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
