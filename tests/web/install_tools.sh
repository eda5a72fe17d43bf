#!/usr/bin/env bash
# The pinned test tools of tests/web (puppeteer-core, selenium-webdriver, axe-core), installed
# from package-lock.json when they are missing or older than it. The page tests, the print test
# and the web benchmark call it, maybe side by side: a lock keeps a second npm ci from rewriting
# node_modules under the first, or under a script already using it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec {lock}>"$here/.node_modules.lock"
flock "$lock"
if [ ! -f "$here/node_modules/.package-lock.json" ] ||
   [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
