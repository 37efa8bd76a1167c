#!/usr/bin/env bash
# Lays out every C++ file of the tree as .clang-format says. With --check it
# changes nothing and fails when a file is laid out otherwise: that is the
# style.format test.
#   scripts/format.sh [--check] [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
command -v clang-format >/dev/null || { echo "format: clang-format missing (scripts/setup.sh)" >&2; exit 1; }
if (($# > 0)); then
  files=("$@")
else
  mapfile -d '' files < <(find core engines shell iconmenu tools tests -type f \
    \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi
if ((check == 0)); then
  clang-format -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run -Werror "${files[@]}" 2>"$report"; then
  bad=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' "$report" | cut -d: -f1 | sort -u)
  head -60 "$report" >&2
  echo "format: $(wc -l <<<"$bad") of ${#files[@]} files are not laid out as .clang-format says" \
       "(scripts/format.sh lays them out):" >&2
  echo "$bad" >&2
  exit 1
fi
echo "format: ${#files[@]} files laid out as .clang-format says"
