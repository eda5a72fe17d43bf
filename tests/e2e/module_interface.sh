#!/usr/bin/env bash
# The program and its modules meet through each module's one entry and nothing else: the program
# exports no symbol of its own (only the C++ library's, which the linker exports from any
# program that the library's own code binds to), each module exports its entry alone, and no
# module takes a symbol from the program. Arguments: the binary, the source directory.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

defined() { nm -D --defined-only "$1" | awk '{ print $3 }' | sed 's/@.*//'; }
# The C++ library's symbols, and the sanitizers' runtime that the sanitizer build links in.
libraries='^(_Z(N|NK)?St|__(asan|ubsan|lsan|sanitizer)_)'

own=$(defined "$binary" | grep -vE "$libraries" | xargs)
[ -z "$own" ] || fail "the program exports symbols of its own: $own"

defined "$binary" >"$work/program_symbols"
for module in "$(dirname "$binary")"/roteval-*.so; do
  [ -e "$module" ] || continue
  name=$(basename "$module")
  exported=$(defined "$module" | xargs)
  [ "$exported" = rotevalModule ] || fail "$name exports '$exported', not its entry alone"
  taken=$(nm -D --undefined-only "$module" | awk '{ print $2 }' | sed 's/@.*//' |
    grep -Fxf "$work/program_symbols" | grep -vE "$libraries" | xargs)
  [ -z "$taken" ] || fail "$name takes from the program: $taken"
done

[ "$failures" = 0 ] && echo "module interface: the program exports nothing of its own, each module its entry alone"
[ "$failures" = 0 ]
