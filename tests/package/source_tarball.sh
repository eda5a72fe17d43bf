#!/usr/bin/env bash
# The source tarball of `make dist`: every source file and no build output, the same tarball
# twice from the same tree, and, unpacked, `make build` and `make deb` that work without a
# network (in a network namespace of their own where the machine allows one) and outside git.
set -euo pipefail
source_dir=$(realpath "${1:-$(dirname "$0")/../..}")
cd "$source_dir"

# shellcheck source=../lib/scratch.sh
source "$source_dir/tests/lib/scratch.sh"
# shellcheck source=../lib/compiler_cache.sh
source "$source_dir/tests/lib/compiler_cache.sh"

version=$(sed -n 's/^project(roteval VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tarball=roteval-$version.tar.gz
tools/make-dist.sh "$work/dist" >/dev/null
tools/make-dist.sh "$work/again" >/dev/null
cmp -s "$work/dist/$tarball" "$work/again/$tarball" || fail "two tarballs of the same tree differ"

entries=$(tar -tzf "$work/dist/$tarball")
outside=$(grep -v "^roteval-$version/" <<<"$entries" | head -n 3 || true)
[ -z "$outside" ] || fail "entries outside roteval-$version/: $outside"
unwanted=$(grep -E "^roteval-$version/(build[^/]*|\.git)(/|$)" <<<"$entries" | head -n 3 || true)
[ -z "$unwanted" ] || fail "the tarball holds build output or git data: $unwanted"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  missing=$(git ls-files | while read -r file; do
    [ ! -e "$file" ] || grep -qxF "roteval-$version/$file" <<<"$entries" || echo "$file"
  done | head -n 5)
  [ -z "$missing" ] || fail "the tarball lacks $missing"
fi

# The unpacked tree builds without a network: the packages are installed, nothing is fetched.
offline=()
if unshare --net true 2>/dev/null; then
  offline=(unshare --net)
else
  echo "source_tarball: no network namespace here; the build below runs with the network"
fi
mkdir "$work/unpacked"
tar -xzf "$work/dist/$tarball" -C "$work/unpacked"
tree=$work/unpacked/roteval-$version
if "${offline[@]}" make -C "$tree" build JOBS="${JOBS:-2}" >"$work/build.log" 2>&1; then
  [ "$("$tree/build/roteval" --version)" = "roteval $version" ] ||
    fail "the unpacked tree's roteval --version"
else
  tail -n 30 "$work/build.log" >&2
  fail "make build in the unpacked tarball failed"
fi

# Outside git, make deb takes the unpacked files but not the build/ made just above.
if command -v dpkg-buildpackage >/dev/null 2>&1; then
  if "${offline[@]}" env JOBS="${JOBS:-2}" "$tree/tools/build-deb.sh" "$work/deb" \
    >"$work/deb.log" 2>&1; then
    packaged=$(tar -tJf "$work/deb/roteval_$version.tar.xz")
    grep -qxF "roteval-$version/CMakeLists.txt" <<<"$packaged" ||
      fail "the source package made outside git lacks CMakeLists.txt"
    if grep -q "^roteval-$version/build/" <<<"$packaged"; then
      fail "the source package made outside git holds build/"
    fi
  else
    tail -n 30 "$work/deb.log" >&2
    fail "make deb in the unpacked tarball failed"
  fi
else
  echo "source_tarball: make deb from the tarball not tried: dpkg-buildpackage is missing"
fi

if [ "$failures" -ne 0 ]; then
  echo "source_tarball: $failures failure(s)" >&2
  exit 1
fi
echo "source_tarball: $tarball is complete, reproducible, and builds offline"
