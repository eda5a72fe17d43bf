#!/usr/bin/env bash
# Builds the Debian package (source, binary and -dbgsym) with dpkg-buildpackage in a copy of the
# source tree in a temporary directory, so that the work tree and its build/ stay as they are.
# The packages and the build's .changes and .buildinfo go to OUT (build-deb/ by default).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-deb}")
jobs=${JOBS:-2}

version=$(sed -n 's/^project(roteval VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
packaged=$(dpkg-parsechangelog -S Version)
if [ "$version" != "$packaged" ]; then
  echo "roteval: CMakeLists.txt says version $version, debian/changelog $packaged" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tools/source-tree.sh "$work/roteval-$version"
(cd "$work/roteval-$version" && dpkg-buildpackage --unsigned-source --unsigned-changes -j"$jobs")

mkdir -p "$out"
rm -f "$out"/roteval[_-]*
find "$work" -maxdepth 1 -type f -name 'roteval*' -exec cp -t "$out" {} +
echo "roteval: packages in $out:"
ls -1 "$out"
