#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side, each on its seed corpus.
#   run_fuzzers.sh smoke  a short bounded run of each (part of `make test`)
#   run_fuzzers.sh long   FUZZ_TIME seconds of each (default 300; `make fuzz`)
#   run_fuzzers.sh build  only their build (`make test` builds every tree before any test runs)
# New inputs go to the build tree, never into the committed seeds; a crash leaves its input
# there and fails the run. Without clang++ and libFuzzer the run says it is skipped.
set -euo pipefail

mode=${1:-smoke}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD:-$source_dir/build-fuzz}
fuzz_time=${FUZZ_TIME:-300}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

skip() {
  echo "roteval: fuzzing SKIPPED: $*" >&2
  echo "roteval: (install Debian's clang and libclang-rt-dev to run the fuzzers)" >&2
  exit 0
}

command -v clang++ >/dev/null 2>&1 || skip "clang++ is not installed"
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe/probe.cpp"
clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null ||
  skip "clang++ cannot link libFuzzer with AddressSanitizer and UBSan"

# -O1 keeps the assertions of a debug build and runs the drawing ten times faster than -O0.
cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DROTEVAL_FUZZ=ON -DROTEVAL_TESTS=OFF >/dev/null
# Each tests/fuzz/fuzz_*.cpp is a fuzzer (tests/fuzz/CMakeLists.txt).
mapfile -t fuzzers < <(cd "$source_dir/tests/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
cmake --build "$build" -j "$jobs" --target "${fuzzers[@]}"

case "$mode" in
  build) exit 0 ;;
  smoke) limits=(-max_total_time=20) ;;
  long) limits=(-max_total_time="$fuzz_time") ;;
  *) echo "usage: $0 [smoke|long|build]" >&2; exit 2 ;;
esac

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
declare -A running=()
for fuzzer in "${fuzzers[@]}"; do
  found="$build/fuzz-found/$fuzzer"
  mkdir -p "$found"
  echo "roteval: fuzzing $fuzzer (${limits[*]})"
  "$build/tests/fuzz/$fuzzer" "${limits[@]}" -timeout=120 -rss_limit_mb=4096 -max_len=4096 \
    -artifact_prefix="$found/" -print_final_stats=1 \
    "$found" "$source_dir/tests/fuzz/corpus/$fuzzer" >"$found.log" 2>&1 &
  running[$fuzzer]=$!
done
failed=0
for fuzzer in "${fuzzers[@]}"; do
  found="$build/fuzz-found/$fuzzer"
  if wait "${running[$fuzzer]}"; then
    echo "roteval: $fuzzer: $(grep -E '^Done' "$found.log" || echo "no summary")"
  else
    tail -n 60 "$found.log" >&2
    echo "roteval: $fuzzer FAILED; its input is in $found (crash-*, timeout-*, leak-*)" >&2
    failed=1
  fi
done
exit "$failed"
