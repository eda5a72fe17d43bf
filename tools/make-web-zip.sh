#!/usr/bin/env bash
# Writes roteval-web_VERSION.zip into OUT (build-dist/ by default): the static files of the web
# page built in WEB (build-web/ by default), under roteval-web/, ready to copy to any host or to
# open from a folder, with the licences and notices of what the page carries (its fonts and its
# spreadsheet library). Entries in a fixed order with the time of the last commit, so that the
# same page gives the same archive.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-dist}")
web=$(realpath -m "${2:-build-web}")
version=$(sed -n 's/^project(roteval VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
page_files=(index.html page.css page.js roteval.js roteval-wasm.js roteval.svg)
licence_files=(LICENSE NOTICE LICENSES/OFL-1.1.txt)
for file in "${page_files[@]}"; do
  [ -f "$web/$file" ] || { echo "roteval: $web/$file is missing (run make web)" >&2; exit 1; }
done
mkdir -p "$out"
# The page's files from the build, the licences from the source tree, each under its own name.
python3 - "$out/roteval-web_$version.zip" "$stamp" "$web" "${page_files[*]}" "${licence_files[*]}" \
  <<'PYTHON'
import sys, time, zipfile
archive, stamp, web, page_files, licence_files = sys.argv[1:]
when = time.gmtime(max(int(stamp), 315532800))[:6]  # zip times start in 1980
files = [(name, f"{web}/{name}") for name in page_files.split()]
files += [(name, name) for name in licence_files.split()]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as zip_file:
    for name, path in files:
        entry = zipfile.ZipInfo("roteval-web/" + name, when)
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.external_attr = 0o644 << 16
        with open(path, "rb") as page_file:
            zip_file.writestr(entry, page_file.read())
PYTHON
echo "roteval: $out/roteval-web_$version.zip"
