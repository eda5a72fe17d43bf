#!/usr/bin/env bash
# Include rules that the layers' include paths cannot hold by themselves: every include of the
# project's own headers names its folder ("platform/screen.h", never "screen.h", which would be
# found beside the including file whatever its layer), and no display includes the program's
# ending (a display reports what happened; the program decides how the run ends).
set -uo pipefail
root="${1:?usage: check_includes.sh SOURCE_ROOT}"
cd "$root" || exit 1
folders="app|console|torsor|draw|report|platform|displays|export|tests|bench"
status=0

unqualified=$(git ls-files -co --exclude-standard '*.cpp' '*.h' |
  xargs grep -nE '^#include "[^"/]+"' 2>/dev/null)
if [ -n "$unqualified" ]; then
  echo "includes without their folder:"; echo "$unqualified"; status=1
fi
unknown=$(git ls-files -co --exclude-standard '*.cpp' '*.h' |
  xargs grep -nE '^#include "[^"]+/' 2>/dev/null | grep -vE "^[^:]+:[0-9]+:#include \"($folders)/")
if [ -n "$unknown" ]; then
  echo "includes of no layer's folder:"; echo "$unknown"; status=1
fi
ending=$(grep -nE '#include "platform/program_end.h"|endProgram\(' displays/* 2>/dev/null)
if [ -n "$ending" ]; then
  echo "displays that end the run themselves:"; echo "$ending"; status=1
fi
exit $status
