#!/usr/bin/env bash
# The cost of --export on the largest sweep (32,767 points a side, step 1, with its report),
# against the same run without it, each figure beside its reference from the same rounds (the
# runs of a round one after the other): wall time, median and spread, the ratio of the medians
# with the smallest and largest ratio of one round, the goal, and met or MISSED; peak memory;
# the sizes of the SVG and the HTML page; and the cost per point as N grows. A second build
# without libxlsxwriter shows the export without the spreadsheet, against its own run without
# --export: the export's goal is that build's (the spreadsheet's is its line in process, against
# libxlsxwriter alone).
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

# Each export run and its reference: the same binary without --export, run just before it.
variants = {"without --export": (binary, False), "--export": (binary, True),
            "without --export, no-xlsx build": (without_xlsx, False),
            "--export, no spreadsheet": (without_xlsx, True)}
references = {"--export": "without --export",
              "--export, no spreadsheet": "without --export, no-xlsx build"}
# The export's goal is that of the build without the spreadsheet; the spreadsheet has its own,
# against libxlsxwriter alone (the in-process line "the spreadsheet vs libxlsxwriter alone").
goals = {"--export": None, "--export, no spreadsheet": 1.5}

def measure(n):
    """For each variant, the lists of times and peaks, the repetitions interleaved."""
    results = {name: ([], []) for name in variants}
    for _ in range(repeat):
        for name, (program, export) in variants.items():
            t, rss = run(program, n, export)
            results[name][0].append(t)
            results[name][1].append(rss)
    return results

def spread(values, scale, unit):
    v = [x * scale for x in values]
    return f"{statistics.median(v):8.1f} {unit} ({min(v):.1f} to {max(v):.1f})"

def ratios(results, name):
    """The ratio of the medians, and the smallest and largest ratio of one round."""
    ours, reference = results[name][0], results[references[name]][0]
    per_round = [a / b for a, b in zip(ours, reference)]
    return statistics.median(ours) / statistics.median(reference), min(per_round), max(per_round)

def verdict(value, goal):
    return "met" if value <= goal else "MISSED"

largest = 32767
results = measure(largest)
print(f"{repeat} rounds, each run in turn, headless, N = {largest} (65,535 points), "
      "with the report")
print(f"{'figure':<26} {'ours: median (min to max)':<31} {'reference: median (min to max)':<31} "
      f"{'ratio (min to max)':<22} goal")
for name, reference in references.items():
    ratio, low, high = ratios(results, name)
    ratio_text = f"{ratio:.2f} ({low:.2f} to {high:.2f})"
    goal = goals[name]
    goal_text = "none" if goal is None else f"{goal}  {verdict(ratio, goal)}"
    print(f"{name:<26} {spread(results[name][0], 1e3, 'ms'):<31} "
          f"{spread(results[reference][0], 1e3, 'ms'):<31} "
          f"{ratio_text:<22} {goal_text}")
print(f"(references: {', '.join(f'{r!r} for {n!r}' for n, r in references.items())})")
print()
print("Peak memory (maximum resident set, /usr/bin/time), median (min to max); the goal is "
      "checked on the largest of the rounds")
for name, (_, peaks) in results.items():
    line = f"{name:<32} {spread(peaks, 1 / 1024, 'MB')}"
    if name in references:
        line += f"  (goal at most 16 MB: {verdict(max(peaks), 16384)})"
    print(line)

run(binary, largest, True)
sizes = {name: os.path.getsize(os.path.join(work, "lesson", name))
         for name in sorted(os.listdir(os.path.join(work, "lesson")))}
print()
for name, size in sizes.items():
    print(f"  {name}: {size / 1e6:.3f} MB")
svg = sizes["KIMVEL0-zoom1.00.svg"]
html = sizes["KIMVEL0.html"]
print(f"SVG {svg / 1e6:.3f} MB (goal at most 1 MB: {verdict(svg, 1e6)}), "
      f"HTML {html / 1e6:.3f} MB (goal at most 2 MB: {verdict(html, 2e6)})")

print()
print("Cost of --export per point as N grows: medians of ours and of the reference (the run "
      "without), the extra time and memory")
print(f"{'build':<15} {'N':>6} {'points':>7} {'ours':>9} {'reference':>10} {'extra':>9} "
      f"{'per point':>10} {'extra RSS':>10} {'per point':>10}")
for n in (4095, 8191, 16383, largest):
    r = results if n == largest else measure(n)
    for build, name in (("with xlsx", "--export"), ("no spreadsheet", "--export, no spreadsheet")):
        ours, reference = r[name], r[references[name]]
        t, t0 = statistics.median(ours[0]), statistics.median(reference[0])
        dm = statistics.median(ours[1]) - statistics.median(reference[1])
        points = 2 * n + 1
        print(f"{build:<15} {n:>6} {points:>7} {t * 1e3:>6.1f} ms {t0 * 1e3:>7.1f} ms "
              f"{(t - t0) * 1e3:>6.1f} ms {(t - t0) * 1e6 / points:>7.2f} µs "
              f"{dm / 1024:>7.2f} MB {dm * 1024 / points:>8.1f} B")
PY
