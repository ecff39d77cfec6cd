#!/usr/bin/env bash
# Times builds of kirvel against each other and the floor on one survey, the
# runs alternated, and prints each one's median: how a change to the start
# or end of a run is measured (see doc/performance.md).
#
#   bench/alternate.sh SECTIONS RUNS KIRVEL...
#
# Needs build/bench (bench/compare.sh builds it): its survey generator,
# floor and measure.
set -euo pipefail
sections=$1 runs=$2
shift 2
bin=$(cd "$(dirname "$0")/.." && pwd)/build/bench
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done

work=$(mktemp -d "${TMPDIR:-/tmp}/kirvel-alternate.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
"$bin/bench/survey_generator" "$sections" 1 coordinates.txt normals.txt
printf 'coordinates.txt normals.txt records.txt\n%s\n' "$sections" >answers.txt
sync

# A large survey's runs each start with no pages of the previous run's still
# to be written back (as in compare.sh); a small one's leave too few to matter.
fresh() {
  rm -f "$1"
  if ((sections >= 10000)); then sync; fi
}

declare -a times
for ((i = 1; i <= runs; i++)); do
  fresh floor.txt
  read -r seconds _ < <("$bin/bench/measure" /dev/null "$bin/bench/floor" "$sections" 1 coordinates.txt normals.txt floor.txt)
  times[0]+=" $seconds"
  for ((p = 0; p < ${#programs[@]}; p++)); do
    fresh records.txt
    read -r seconds _ < <("$bin/bench/measure" answers.txt "${programs[p]}")
    times[p + 1]+=" $seconds"
  done
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# shellcheck disable=SC2086  # the runs are words
floor=$(median ${times[0]})
awk -v f="$floor" -v n="$sections" -v r="$runs" 'BEGIN {printf "%d cross-sections, medians of %d runs alternated: floor %.3f ms\n", n, r, 1e3 * f}'
for ((p = 0; p < ${#programs[@]}; p++)); do
  # shellcheck disable=SC2086
  k=$(median ${times[p + 1]})
  awk -v f="$floor" -v k="$k" -v name="${programs[p]}" 'BEGIN {printf "  %.3f ms  %.3f  %s\n", 1e3 * k, k / f, name}'
done
