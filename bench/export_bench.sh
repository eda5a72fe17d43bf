#!/usr/bin/env bash
# The cost of --export on the largest sweep (32,767 points a side, step 1, with its report),
# against the same run without it: wall time and peak memory over interleaved repetitions
# (median and spread), the sizes of the SVG and the HTML page, and the cost per point as N grows.
# A second build without libxlsxwriter shows what the spreadsheet alone costs.
#   bench/export_bench.sh BINARY      (run_benchmarks.sh passes build-bench/roteval)
# REPEAT=n sets the repetitions (default 7).
set -euo pipefail

binary=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
plain_build=${EXPORT_BENCH_BUILD:-$source_dir/build-bench-noxlsx}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake -S "$source_dir" -B "$plain_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROTEVAL_TESTS=OFF \
  -DROTEVAL_XLSX=OFF >/dev/null
cmake --build "$plain_build" -j "$jobs" --target roteval >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo
echo "== Export of the largest sweep, against the same run without --export"
python3 - "$binary" "$plain_build/roteval" "$work" "${REPEAT:-7}" <<'PY'
import os, shutil, statistics, subprocess, sys, time

binary, without_xlsx, work, repeat = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def run(program, n, export):
    """Wall seconds and peak resident kB of one headless run of the example with N = n."""
    keys = os.path.join(work, f"keys{n}")
    with open(keys, "w") as f:
        f.write(f" 0 0 -50 40 30 {n} 1\rNO NN ")
    out = os.path.join(work, "lesson")
    shutil.rmtree(out, ignore_errors=True)
    peak = os.path.join(work, "peak")
    command = [program, "--keys", keys] + (["--export", out] if export else [])
    # /usr/bin/time measures the program alone (a child of Python would count Python's pages).
    start = time.perf_counter()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak] + command, cwd=work, check=True,
                   stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    return elapsed, int(open(peak).read().split()[-1])

def measure(n):
    """For each variant, the lists of times and peaks, the repetitions interleaved."""
    variants = {"without --export": (binary, False), "--export": (binary, True),
                "--export, no spreadsheet": (without_xlsx, True)}
    results = {name: ([], []) for name in variants}
    for _ in range(repeat):
        for name, (program, export) in variants.items():
            t, rss = run(program, n, export)
            results[name][0].append(t)
            results[name][1].append(rss)
    return results

def spread(values):
    return f"{statistics.median(values):.3f} s ({min(values):.3f} to {max(values):.3f})"

largest = 32767
results = measure(largest)
base_time = statistics.median(results["without --export"][0])
print(f"{repeat} interleaved runs each, headless, N = {largest} (65,535 points), with the report")
print(f"{'run':<26} {'time: median (min to max)':<30} {'ratio':>6} {'peak RSS':>9}")
for name, (times, peaks) in results.items():
    ratio = statistics.median(times) / base_time
    print(f"{name:<26} {spread(times):<30} {ratio:>6.2f} {max(peaks) / 1024:>6.1f} MB")
for name in ("--export", "--export, no spreadsheet"):
    ratio = statistics.median(results[name][0]) / base_time
    peak = max(results[name][1])
    print(f"{name}: time {ratio:.2f}x (goal at most 1.5x: {'met' if ratio <= 1.5 else 'MISSED'}), "
          f"peak {peak / 1024:.1f} MB (goal at most 16 MB: {'met' if peak <= 16384 else 'MISSED'})")

run(binary, largest, True)
sizes = {name: os.path.getsize(os.path.join(work, "lesson", name))
         for name in sorted(os.listdir(os.path.join(work, "lesson")))}
for name, size in sizes.items():
    print(f"  {name}: {size / 1e6:.3f} MB")
svg = sizes["KIMVEL0-zoom1.00.svg"]
html = sizes["KIMVEL0.html"]
print(f"SVG {svg / 1e6:.3f} MB (goal at most 1 MB: {'met' if svg <= 1e6 else 'MISSED'}), "
      f"HTML {html / 1e6:.3f} MB (goal at most 2 MB: {'met' if html <= 2e6 else 'MISSED'})")

print()
print("Cost of --export per point as N grows (medians; export minus the run without)")
print(f"{'N':>6} {'points':>7} {'extra time':>11} {'per point':>10} {'extra RSS':>10} {'per point':>10}")
for n in (4095, 8191, 16383, largest):
    r = results if n == largest else measure(n)
    dt = statistics.median(r["--export"][0]) - statistics.median(r["without --export"][0])
    dm = statistics.median(r["--export"][1]) - statistics.median(r["without --export"][1])
    points = 2 * n + 1
    print(f"{n:>6} {points:>7} {dt * 1e3:>8.1f} ms {dt * 1e6 / points:>7.2f} µs "
          f"{dm / 1024:>7.2f} MB {dm * 1024 / points:>8.1f} B")
PY
