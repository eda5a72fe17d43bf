# shellcheck shell=bash
# Shared by the benchmark scripts (sourced): the figures of repeated runs, as median and spread.

# stats FILE [COLUMN [SCALE]]: "median min max" of a column of the numbers in FILE (the first by
# default), each multiplied by SCALE (1 by default).
stats() {
  local column=${2:-1} scale=${3:-1}
  sort -g -k "$column,$column" "$1" | awk -v c="$column" -v s="$scale" '{ v[NR] = $c * s } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.6g %.6g %.6g\n", m, v[1], v[NR] }'
}

# round_ratios OURS-FILE REFERENCE-FILE: "smallest largest" of the ratios of one round, line by
# line (ours and the reference having run one after the other).
round_ratios() {
  paste "$1" "$2" | awk '{ print $1 / $2 }' | sort -g |
    awk 'NR == 1 { low = $1 } { high = $1 } END { print low, high }'
}

# compare_line NAME GOAL OURS-FILE REFERENCE-FILE [SCALE]: one line of a table of times, in
# milliseconds once multiplied by SCALE: ours, the reference, the ratio of the medians with the
# range of one round's, the goal ("-" when none is set) and met or MISSED.
compare_line() {
  local name=$1 goal=$2 scale=${5:-1} om olo ohi rm rlo rhi rlow rhigh
  read -r om olo ohi <<<"$(stats "$3" 1 "$scale")"
  read -r rm rlo rhi <<<"$(stats "$4" 1 "$scale")"
  read -r rlow rhigh <<<"$(round_ratios "$3" "$4")"
  awk -v n="$name" -v om="$om" -v olo="$olo" -v ohi="$ohi" -v rm="$rm" -v rlo="$rlo" \
    -v rhi="$rhi" -v low="$rlow" -v high="$rhigh" -v goal="$goal" 'BEGIN {
    ratio = om / rm
    verdict = goal == "-" ? "(no goal)" : (ratio <= goal ? "met" : "MISSED")
    printf "%-34s %8.2f ms (%.2f to %.2f) %8.2f ms (%.2f to %.2f) %6.2f (%.2f to %.2f) %5s %s\n",
      n, om, olo, ohi, rm, rlo, rhi, ratio, low, high, goal, verdict }'
}
