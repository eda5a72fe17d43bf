#!/usr/bin/env bash
# Writes the source tarball roteval-VERSION.tar.gz into OUT (build-dist/ by default): the source
# tree as tools/source-tree.sh copies it, under roteval-VERSION/, with fixed owners, order and
# times (those of the last commit) so that the same tree gives the same tarball.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-dist}")
version=$(sed -n 's/^project(roteval VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tools/source-tree.sh "$work/roteval-$version"
mkdir -p "$out"
tar -C "$work" --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner \
  -cf - "roteval-$version" | gzip -9n >"$out/roteval-$version.tar.gz"
echo "roteval: $out/roteval-$version.tar.gz"
