#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when some are missing.
# As root it runs apt-get itself, through sudo when that needs no password; otherwise it
# prints the one apt-get line that is needed and fails.
set -euo pipefail

build_packages=(cmake make g++ pkg-config libgtest-dev libpng-dev zlib1g-dev libsdl2-dev libx11-dev libncurses-dev
  libchafa-dev libxlsxwriter-dev libfmt-dev)
deb_packages=(build-essential debhelper dpkg-dev)
test_packages=(clang-format-14 locales tmux xvfb xdotool x11-utils openbox xterm imagemagick python3 chromium
               poppler-utils clang libclang-rt-dev
               "${deb_packages[@]}" lintian appstream desktop-file-utils mandoc man-db fakeroot ccache)
bench_packages=(libbenchmark-dev time tmux xvfb python3)
# The page of build-web/: emscripten (with Debian's clang and node), and what fetches and checks
# the Debian sources of its spreadsheet library (tools/web-sources.sh); its tests drive Debian's
# chromium and firefox-esr through npm's puppeteer-core, and WebKitGTK's MiniBrowser
# (libwebkit2gtk-4.1-0, which webkit2gtk-driver brings) through WebKitWebDriver and npm's
# selenium-webdriver under Xvfb, both pinned in tests/web/package-lock.json.
web_packages=(emscripten nodejs dpkg-dev debian-archive-keyring debian-keyring)
web_test_packages=(chromium firefox-esr webkit2gtk-driver xvfb npm)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  deb) wanted=("${build_packages[@]}" "${deb_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
                 "${web_test_packages[@]}") ;;
  bench) wanted=("${build_packages[@]}" "${bench_packages[@]}" "${web_packages[@]}"
                  "${web_test_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  *) echo "usage: $0 [build|deb|test|bench|web]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  # A Node.js installed from elsewhere brings its own npm, which Debian's npm would conflict with.
  [ "$package" = npm ] && command -v npm >/dev/null 2>&1 && continue
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
else
  echo "roteval: missing Debian packages; install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "roteval: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
