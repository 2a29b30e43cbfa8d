#!/usr/bin/env bash
# Fails on a test named in another style than Capitalised_Words_Joined_By_Underscores
# (a unit such as ms or rpm may stay lower case); suites keep the names of the units they test.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-tests}
bad=$(grep -rnoE '^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*\w+\s*,\s*\w+' "$root" --include='*.cpp' |
  awk -F'[(,]' '{
    for (k = 3; k <= 3; ++k) {
      name = $k; gsub(/[[:space:]]/, "", name)
      n = split(name, part, "_")
      for (i = 1; i <= n; ++i) {
        p = part[i]
        if (p ~ /^(ms|rpm|us|s|mV|kHz|Hz|V|x|mm|kPa|bar)$/) continue
        if (p !~ /^[A-Z0-9]/ || p ~ /[a-z][A-Z]/) { print $1 ": " name; break }
      }
    }
  }')
if [[ -n "$bad" ]]; then
  echo "$bad"
  echo "Test and suite names: Capitalised_Words_Joined_By_Underscores."
  exit 1
fi
echo "Test names: one style."
