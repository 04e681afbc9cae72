#!/usr/bin/env bash
# Formats the C++ of src/, tests/, bench/ and tools/ with the committed
# .clang-format (Debian 12's clang-format, version 14); with --check it
# changes nothing and fails, naming each file and line, when one is not
# formatted. ./do format runs it; the test run runs the check.
#   format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case ${1:-} in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: format.sh [--check]" >&2; exit 2 ;;
esac
if ! command -v clang-format >/dev/null; then
  echo "format.sh: clang-format is not installed (./do installs it)" >&2
  exit 1
fi

mapfile -t files < <(find src tests bench tools -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
if ((check)); then
  clang-format --dry-run -Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
