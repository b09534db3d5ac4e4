#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it
# with the repository's .clang-format, and names the files.
#   check-format.sh        check
#   check-format.sh --fix  format them in place
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format.sh: clang-format is not installed (scripts/setup.sh test installs it)" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o -path './build-*' -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi

if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi

# One clang-format for every file; it names each place that would change.
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1 >/dev/null) || true
mapfile -t unformatted < <(echo "$report" | grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' |
  cut -d: -f1 | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-format.sh: ${#unformatted[@]} files differ from their .clang-format form:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
if [ -n "$report" ]; then
  echo "$report" >&2
  exit 1
fi
echo "check-format.sh: ${#files[@]} files formatted"
