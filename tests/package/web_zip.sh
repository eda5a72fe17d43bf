#!/usr/bin/env bash
# The web page's archive of `make dist`: the page's six static files under roteval-web/, the
# same bytes as the page built in build-web/, with the licences and notices of the source tree,
# and the same archive twice from the same page.
# Skipped (77) when the page has not been built (no emscripten).
set -euo pipefail
source_dir=$(realpath "${1:-$(dirname "$0")/../..}")
cd "$source_dir"
web=${WEB_BUILD:-build-web}
if [ ! -f "$web/roteval.js" ]; then
  echo "web_zip: SKIPPED: no web page in $web (make web)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^project(roteval VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
archive=roteval-web_$version.zip
tools/make-web-zip.sh "$work/first" "$web" >/dev/null
tools/make-web-zip.sh "$work/again" "$web" >/dev/null
status=0
cmp -s "$work/first/$archive" "$work/again/$archive" || {
  echo "FAIL: two archives of the same page differ" >&2
  status=1
}
python3 - "$work/first/$archive" "$web" <<'PYTHON' || status=1
import sys, zipfile
archive, web = sys.argv[1], sys.argv[2]
wanted = {name: f"{web}/{name}" for name in
          ["index.html", "page.css", "page.js", "roteval-wasm.js", "roteval.js", "roteval.svg"]}
wanted.update({name: name for name in ["LICENSE", "NOTICE", "LICENSES/OFL-1.1.txt"]})
with zipfile.ZipFile(archive) as zip_file:
    names = sorted(zip_file.namelist())
    if names != sorted("roteval-web/" + name for name in wanted):
        sys.exit(f"FAIL: the archive holds {names}")
    for name, path in wanted.items():
        with open(path, "rb") as page_file:
            if zip_file.read("roteval-web/" + name) != page_file.read():
                sys.exit(f"FAIL: roteval-web/{name} differs from {path}")
PYTHON
[ $status -eq 0 ] && echo "web_zip: $archive holds the page as built"
exit $status
