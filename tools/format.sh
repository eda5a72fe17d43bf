#!/usr/bin/env bash
# Formats the C++ sources with the clang-format of Debian 12 (clang-format-14), or with --check
# lists the files that differ and fails. The generated font tables are left as their generator
# writes them.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
if ! command -v "$formatter" >/dev/null 2>&1; then
  echo "roteval: $formatter is missing (Debian package clang-format-14)" >&2
  exit 1
fi

mapfile -t sources < <(git ls-files -co --exclude-standard '*.cpp' '*.h' | grep -v '_tables\.cpp$')
[ ${#sources[@]} -eq 0 ] && exit 0
existing=()
for source in "${sources[@]}"; do [ -f "$source" ] && existing+=("$source"); done

case "${1:-}" in
  --check)
    # A few files to each of as many formatters at a time as there are processors.
    mapfile -t unformatted < <(printf '%s\0' "${existing[@]}" |
      xargs -0 -n 8 -P "$(nproc 2>/dev/null || echo 2)" sh -c '
        for source; do "$0" --style=file "$source" | cmp -s - "$source" || echo "$source"; done
      ' "$formatter" | sort)
    if [ ${#unformatted[@]} -gt 0 ]; then
      echo "roteval: not formatted (run make format): ${unformatted[*]}" >&2
      exit 1
    fi
    ;;
  "") "$formatter" --style=file -i "${existing[@]}" ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
