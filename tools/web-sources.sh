#!/usr/bin/env bash
# Fetches the sources the web page's spreadsheet is built from: Debian's source packages of
# libxlsxwriter and of the zlib under it, unpacked into DIR/libxlsxwriter and DIR/zlib.
#   tools/web-sources.sh DIR          (make web: build-web/debian-sources)
# apt fetches them with a configuration of its own (in DIR.part, removed once done), so that the
# machine's sources are left alone: the archive's Release file is checked against Debian's archive key, the Sources
# index against the Release file and each downloaded file against the index; dpkg-source then
# checks the files against their .dsc and the .dsc's signature against Debian's developers'
# keys. Once unpacked they are kept until `make clean`. When they cannot be had, one line says so
# and the page is built without the spreadsheet: the status is 0 either way.
set -euo pipefail

dir=$(realpath -m "${1:?usage: $0 DIR}")
packages=(libxlsxwriter zlib)
suite=bookworm
archive_key=/usr/share/keyrings/debian-archive-keyring.gpg
versions=$dir/versions.txt

[ -f "$versions" ] && exit 0

without() {
  echo "roteval: the page is built without the spreadsheet: $1" >&2
  exit 0
}
for tool in apt-get dpkg-source gpgv; do
  command -v "$tool" >/dev/null 2>&1 || without "no $tool (tools/install-deps.sh web installs it)"
done
[ -f "$archive_key" ] || without "no $archive_key (debian-archive-keyring)"

work=$dir.part
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/download"
trap 'rm -rf "$work"' EXIT
cat >"$work/apt/sources.list" <<EOF
deb-src [signed-by=$archive_key] http://deb.debian.org/debian $suite main
EOF
apt=(apt-get -q -o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
     -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
     -o APT::Sandbox::User="$(id -un)" -o Acquire::Retries=1 -o Acquire::http::Timeout=30)

# apt's or dpkg-source's first complaint, as the reason on the one line.
reason() { grep -E '^(E|dpkg-source: error): ' "$work/log" | head -1 | sed 's/^E: //'; }

"${apt[@]}" --error-on=any update >"$work/log" 2>&1 ||
  without "Debian's archive cannot be reached ($(reason))"
(cd "$work/download" && "${apt[@]}" source --download-only "${packages[@]}") >>"$work/log" 2>&1 ||
  without "Debian's sources of ${packages[*]} cannot be fetched ($(reason))"

# Without the developers' keyring (debian-keyring) the archive's signature alone vouches for them.
signature=(--require-valid-signature)
[ -f /usr/share/keyrings/debian-keyring.gpg ] || signature=()
for package in "${packages[@]}"; do
  dsc=$(ls "$work/download/${package}_"*.dsc)
  dpkg-source "${signature[@]}" --require-strong-checksums -x "$dsc" "$work/$package" \
    >>"$work/log" 2>&1 || without "$(basename "$dsc") does not unpack as checked ($(reason))"
  printf '%s %s\n' "$package" "$(sed -n 's/^Version: //p' "$dsc")" >>"$work/versions.txt"
done

rm -rf "$dir"
mkdir -p "$dir"
mv "${packages[@]/#/$work/}" "$dir/"
mv "$work/versions.txt" "$versions"
echo "roteval: the page's spreadsheet is built from Debian's sources: $(paste -sd, "$versions" | sed 's/,/, /g')"
