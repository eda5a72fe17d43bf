#!/usr/bin/env bash
# Writes roteval-web_VERSION.zip into OUT (build-dist/ by default): the static files of the web
# page built in WEB (build-web/ by default), under roteval-web/, ready to copy to any host or to
# open from a folder. Entries in a fixed order with the time of the last commit, so that the
# same page gives the same archive.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-dist}")
web=$(realpath -m "${2:-build-web}")
version=$(sed -n 's/^project(roteval VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
page_files=(index.html page.css page.js roteval.js roteval.svg)
for file in "${page_files[@]}"; do
  [ -f "$web/$file" ] || { echo "roteval: $web/$file is missing (run make web)" >&2; exit 1; }
done
mkdir -p "$out"
python3 - "$out/roteval-web_$version.zip" "$web" "$stamp" "${page_files[@]}" <<'PYTHON'
import sys, time, zipfile
archive, web, stamp, files = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
when = time.gmtime(max(stamp, 315532800))[:6]  # zip times start in 1980
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as zip_file:
    for name in files:
        entry = zipfile.ZipInfo("roteval-web/" + name, when)
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.external_attr = 0o644 << 16
        with open(f"{web}/{name}", "rb") as page_file:
            zip_file.writestr(entry, page_file.read())
PYTHON
echo "roteval: $out/roteval-web_$version.zip"
