#!/usr/bin/env bash
# Copies the source tree into DIR: the files that git tracks or would add (new files that are not
# ignored), as they are in the work tree, so that uncommitted changes come along and build output
# does not. Outside a git work tree (an unpacked source tarball) every file but build*/ output.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
dest=$1
cd "$(dirname "$0")/.."

list_sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A tracked file deleted in the work tree is left out, as a commit of the tree would.
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
      if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done
  else
    find . \( -path ./build -o -path './build-*' \) -prune -o ! -type d -printf '%P\0'
  fi
}

mkdir -p "$dest"
list_sources | tar --null --no-recursion -T - -cf - | tar -xf - -C "$dest"
