#!/usr/bin/env bash
# The Debian package as `make deb` builds it: lintian without an error or a warning, the desktop
# entry, the metainfo and the manual page accepted by their validators, the package's fields,
# dependencies and files, a stripped binary whose symbols are in the -dbgsym package, and an
# install and a purge in a scratch root that leave nothing behind.
#
# The scratch install uses dpkg with its own --admindir and --instdir instead of a chroot: no
# base system is needed, nothing is installed on the machine, and the package has no maintainer
# scripts (checked below), which are the one part that dpkg would run chrooted into --instdir.
# The scratch database knows no other package, so the dependencies are forced there; they are
# checked instead against the libraries that the binary loads.
set -euo pipefail
source_dir=$(realpath "${1:-$(dirname "$0")/../..}")
cd "$source_dir"

needed_tools=(dpkg-buildpackage dh lintian appstreamcli desktop-file-validate mandoc man readelf)
[ "$(id -u)" -eq 0 ] || needed_tools+=(fakeroot)
for tool in "${needed_tools[@]}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "debian_package: skipped: $tool is missing (tools/install-deps.sh test installs it)"
    exit 77
  fi
done

# shellcheck source=../lib/scratch.sh
source "$source_dir/tests/lib/scratch.sh"
# shellcheck source=../lib/compiler_cache.sh
source "$source_dir/tests/lib/compiler_cache.sh"

version=$(sed -n 's/^project(roteval VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)

# The build happens in a copy: build/ stays as it was, no debhelper output lands in the tree,
# and none beside it, where dpkg-buildpackage puts its results: the files of those names alone
# are looked at there, since other programs may come and go beside the tree (in /tmp, say).
build_state() { find build -printf '%P %T@\n' 2>/dev/null | sort; }
dpkg_outputs=("roteval_$version.dsc" "roteval_$version.tar.xz" "roteval_${version}_$arch.buildinfo"
  "roteval_${version}_$arch.changes" "roteval_${version}_$arch.deb"
  "roteval-dbgsym_${version}_$arch.deb" "roteval-dbgsym_${version}_$arch.ddeb")
beside_state() { (cd .. && stat -c '%n %Y' "${dpkg_outputs[@]}" 2>/dev/null || true); }
build_before=$(build_state)
beside_before=$(beside_state)
JOBS=${JOBS:-2} tools/build-deb.sh "$work/out" >"$work/build.log" 2>&1 || {
  tail -n 40 "$work/build.log" >&2
  echo "FAIL: make deb failed" >&2
  exit 1
}
[ "$(build_state)" = "$build_before" ] || fail "building the package changed build/"
[ "$(beside_state)" = "$beside_before" ] || fail "building the package wrote beside the tree"
for output in debian/files debian/.debhelper debian/roteval debian/debhelper-build-stamp obj-*; do
  [ ! -e "$output" ] || fail "building the package left $output in the tree"
done

deb=$work/out/roteval_${version}_${arch}.deb
dbgsym=$work/out/roteval-dbgsym_${version}_${arch}.deb
[ -f "$dbgsym" ] || dbgsym=${dbgsym%.deb}.ddeb
for file in "$deb" "$dbgsym" "$work/out/roteval_${version}_${arch}.changes"; do
  [ -f "$file" ] || { echo "FAIL: no $(basename "$file"); built: $(ls "$work/out")" >&2; exit 1; }
done

# lintian on the whole upload (source, package, -dbgsym), at its default level.
if ! lintian --fail-on error,warning "$work/out/roteval_${version}_${arch}.changes" \
  >"$work/lintian.txt" 2>&1; then
  fail "lintian: $(grep -E '^[EW]: ' "$work/lintian.txt" || cat "$work/lintian.txt")"
fi

# The fields, and a package made of data alone.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = roteval ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | xargs)
[ "$control_files" = "control md5sums" ] ||
  fail "control archive holds '$control_files': maintainer scripts would need a chroot below"

# Depends names exactly the packages of the libraries that the binary loads; Recommends those
# that only its modules load, so that a minimal install pulls in no desktop stack.
dpkg-deb -x "$deb" "$work/tree"
binary=$work/tree/usr/bin/roteval
modules=("$work"/tree/usr/lib/roteval/roteval-*.so)
packages_of_field() { field "$1" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -v '^$' | sort -u; }
library_packages() {
  for object in "$@"; do readelf -d "$object"; done |
    sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u |
    while read -r library; do
      dpkg-query -S "*/$multiarch/$library" 2>/dev/null | sed -n '1s/[:,].*//p'
    done | sort -u
}
depends=$(packages_of_field Depends)
program_packages=$(library_packages "$binary")
[ "$depends" = "$program_packages" ] ||
  fail "Depends is '$(echo $depends)', the binary's libraries come from '$(echo $program_packages)'"
recommends=$(packages_of_field Recommends)
module_packages=$(comm -23 <(library_packages "${modules[@]}") <(echo "$program_packages"))
[ "$recommends" = "$module_packages" ] ||
  fail "Recommends is '$(echo $recommends)', the modules' own libraries come from '$(echo $module_packages)'"

# The files: the program and what goes with it, the documents, nothing else.
expected_files="./usr/bin/roteval
./usr/lib/roteval/roteval-spreadsheet.so
./usr/lib/roteval/roteval-terminal.so
./usr/lib/roteval/roteval-window.so
./usr/share/applications/roteval.desktop
./usr/share/doc/roteval/README.md.gz
./usr/share/doc/roteval/changelog.gz
./usr/share/doc/roteval/copyright
./usr/share/icons/hicolor/scalable/apps/roteval.svg
./usr/share/man/man1/roteval.1.gz
./usr/share/metainfo/roteval.metainfo.xml"
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$files" = "$expected_files" ] || fail "package files differ: $(diff <(echo "$expected_files") <(echo "$files") | grep '^[<>]' | xargs)"

# Stripped, with its symbols in the -dbgsym package under the binary's build id.
for object in "$binary" "${modules[@]}"; do
  if readelf -S "$object" | grep -qE '\.symtab|\.debug_'; then fail "${object#"$work/tree/"} is not stripped"; fi
done
build_id=$(readelf -n "$binary" | sed -n 's/.*Build ID: *//p')
[ -n "$build_id" ] || fail "usr/bin/roteval has no build id"
grep -qw "$build_id" <<<"$(dpkg-deb --field "$dbgsym" Build-Ids)" ||
  fail "-dbgsym is for build id '$(dpkg-deb --field "$dbgsym" Build-Ids)', not '$build_id'"
grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" <<<"$(dpkg-deb --contents "$dbgsym")" ||
  fail "-dbgsym lacks usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"

# The validators, each on the file as packaged; any remark at all counts as a failure.
# The metainfo's id is the desktop file's name, roteval: the project has no domain of its own
# to make the reverse-DNS id that AppStream asks of new programs.
check_quiet() {
  local what=$1 output status=0
  shift
  output=$("$@" 2>&1) || status=$?
  [ "$status" -eq 0 ] && [ -z "$output" ] || fail "$what (status $status): $output"
}
check_quiet "desktop-file-validate" desktop-file-validate "$work/tree/usr/share/applications/roteval.desktop"
check_quiet "mandoc -T lint" mandoc -T lint "$work/tree/usr/share/man/man1/roteval.1.gz"
if ! appstreamcli validate-tree --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$work/tree" >"$work/appstream.txt" 2>&1; then
  fail "appstreamcli validate-tree: $(cat "$work/appstream.txt")"
fi
grep -q 'xml:lang="fr"' "$work/tree/usr/share/metainfo/roteval.metainfo.xml" ||
  fail "the metainfo has no French text"
[ "$(grep -c '<caption xml:lang="fr">' "$work/tree/usr/share/metainfo/roteval.metainfo.xml")" = \
  "$(grep -cE '<screenshot[ >]' "$work/tree/usr/share/metainfo/roteval.metainfo.xml")" ] ||
  fail "a screenshot of the metainfo lacks its French caption"

# Install and purge in a scratch root.
root=$work/root
admin=$work/admin
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status"
# --path-include undoes any path-exclude of the machine's dpkg configuration (minimal images
# leave out manual pages and documents), which would make the scratch install differ.
scratch_dpkg() {
  local run=()
  [ "$(id -u)" -eq 0 ] || run=(fakeroot)
  "${run[@]}" dpkg --admindir="$admin" --instdir="$root" --force-depends --path-include='*' "$@"
}
scratch_dpkg --install "$deb" >"$work/install.log" 2>&1 || fail "dpkg --install: $(cat "$work/install.log")"
[ "$(dpkg-query --admindir="$admin" -W -f '${Status}' roteval 2>/dev/null)" = "install ok installed" ] ||
  fail "roteval is not installed in the scratch root"
installed=$(cd "$root" && find . ! -type d | sort)
[ "$installed" = "$expected_files" ] || fail "installed files differ from the package's"

[ "$("$root/usr/bin/roteval" --version)" = "roteval $version" ] || fail "installed roteval --version"
mkdir "$work/run"
printf 't0\r0\r-50\r40\r30\r2\r10\rNO NN ' |
  (cd "$work/run" && "$root/usr/bin/roteval" --keys - --export lesson) >/dev/null 2>"$work/run.err" ||
  fail "the installed program's complete example failed: $(cat "$work/run.err")"
[ ! -s "$work/run.err" ] || fail "the installed program's example said: $(cat "$work/run.err")"
cmp -s "$work/run/KIMVEL0.TXT" tests/golden/KIMVEL0.TXT ||
  fail "the installed program's report differs from tests/golden/KIMVEL0.TXT"
# Written by the spreadsheet module, found in /usr/lib/roteval.
[ -s "$work/run/lesson/KIMVEL0.xlsx" ] || fail "the installed program wrote no spreadsheet"

# Without the recommended packages (SDL2's library hidden from the program here), the program
# runs headless and says which module is missing for the window. Hiding a library needs a mount
# namespace of its own, which root has.
sdl=$(ldconfig -p | sed -n 's/.*libSDL2-2\.0\.so\.0 (.*=> //p' | head -n 1)
if [ "$(id -u)" -eq 0 ] && [ -n "$sdl" ] && unshare --mount true 2>/dev/null; then
  without_sdl() { unshare --mount sh -c 'mount --bind /dev/null "$0" && exec "$@"' "$sdl" "$@"; }
  printf 't0\r0\r-50\r40\r30\r2\r10\rNO NN ' |
    (cd "$work/run" && without_sdl "$root/usr/bin/roteval" --keys -) >/dev/null 2>"$work/run.err" ||
    fail "without SDL2, the headless example failed: $(cat "$work/run.err")"
  cmp -s "$work/run/KIMVEL0.TXT" tests/golden/KIMVEL0.TXT || fail "without SDL2, the report differs"
  status=0
  without_sdl "$root/usr/bin/roteval" --display=window </dev/null >/dev/null 2>"$work/run.err" || status=$?
  [ "$status" = 1 ] && [ "$(wc -l <"$work/run.err")" = 1 ] &&
    grep -q "^roteval: cannot load .*/usr/lib/roteval/roteval-window\.so: .*libSDL2" "$work/run.err" ||
    fail "without SDL2, the window: status $status, '$(cat "$work/run.err")'"
else
  echo "debian_package: the run without SDL2 skipped (needs root and a mount namespace)"
fi

page=$(MANPATH=$root/usr/share/man MANWIDTH=80 man --warnings roteval 2>"$work/man.err") ||
  fail "man roteval in the scratch root failed"
[ ! -s "$work/man.err" ] || fail "man --warnings roteval: $(cat "$work/man.err")"
grep -q "carry a torsor" <<<"$page" || fail "man roteval does not show the manual page"

desktop=$root/usr/share/applications/roteval.desktop
icon=$(sed -n 's/^Icon=//p' "$desktop")
# The entry and each of its actions start the installed program.
for command in $(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop"); do
  [ -x "$root/usr/bin/$command" ] || fail "the desktop entry starts '$command', which is not installed"
done
grep -q '^Exec=roteval .*--in-documents --export figures$' "$desktop" ||
  fail "the desktop entry has no action that exports the figures into the documents"
compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.*" >/dev/null ||
  fail "the desktop entry's icon '$icon' is not installed"

scratch_dpkg --purge roteval >"$work/purge.log" 2>&1 || fail "dpkg --purge: $(cat "$work/purge.log")"
left=$(cd "$root" && find . -mindepth 1 | head -n 5)
[ -z "$left" ] || fail "purging roteval left $left"

if [ "$failures" -ne 0 ]; then
  echo "debian_package: $failures failure(s)" >&2
  exit 1
fi
echo "debian_package: roteval_${version}_${arch}.deb and its -dbgsym pass lintian, the validators and the scratch install"
