#!/usr/bin/env bash
# Times whole conversions by the kirvel program against the floor: a bare C
# program (bench/floor.c, linked statically) that only reads the same inputs
# in large chunks and writes the same lines, one write(2) each. Runs the two
# alternately and prints the medians, their ratio and the target.
#
#   bench/compare.sh [SECTIONS [RUNS]]      (defaults: 150000 sections, 5 runs)
#
# First the sizes of real surveys, 100 and 1000 cross-sections, where the
# cost of starting and ending a run shows: SMALL_RUNS runs of each program at
# each size (default 201), the sizes and the programs alternated. Then
# SECTIONS cross-sections, RUNS runs of each, with kirvel's peak resident
# memory beside that of a run with no cross-sections, and the share of the
# survey checks. SECTIONS=0 leaves the large size out.
#
# Beside the small sizes, the same number of runs of bench/second_processor
# with and without its thread on another processor: what a second processor
# costs a short process on this machine at that time. It is about 0.3 ms on a
# quiet one; on a virtual machine whose host is busy it reaches 2 ms, and the
# figure at 100 cross-sections, whose lines are made on a second processor,
# rises with it.
#
# Builds in build/bench (Release) and works in a temporary folder that is
# removed at the end. Needs the packages .ci/run installs.
set -euo pipefail
cd "$(dirname "$0")/.."

sections=${1:-150000}
runs=${2:-5}
small_runs=${SMALL_RUNS:-201}
seed=1

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIRVEL_TESTS=OFF >/dev/null
cmake --build build/bench --target kirvel survey_generator floor measure check_bench second_processor >/dev/null
bin=$PWD/build/bench

work=$(mktemp -d "${TMPDIR:-/tmp}/kirvel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# survey SECTIONS: coordinates-SECTIONS.txt, normals-SECTIONS.txt and the
# answers of the dialogue, answers-SECTIONS.txt.
survey() {
  "$bin/bench/survey_generator" "$1" "$seed" "coordinates-$1.txt" "normals-$1.txt"
  printf 'coordinates-%s.txt normals-%s.txt records-%s.txt\n%s\n' "$1" "$1" "$1" "$1" >"answers-$1.txt"
  echo "survey: $1 cross-sections, $(stat -c %s "coordinates-$1.txt") + $(stat -c %s "normals-$1.txt") bytes"
}

# One run: "seconds peak-KiB". A run that fails (kirvel reporting a problem,
# say) makes the figures meaningless.
measured() {
  local result
  if ! result=$("$bin/bench/measure" "$@"); then
    echo "compare.sh: ${*:2} failed" >&2
    exit 1
  fi
  echo "$result"
}

floor_run() { measured /dev/null "$bin/bench/floor" "$1" "$seed" "coordinates-$1.txt" "normals-$1.txt" "floor-$1.txt"; }
kirvel_run() { measured "answers-$1.txt" "$bin/kirvel"; }

# The floor stands for the conversion only if it wrote as many bytes.
same_bytes() {
  if [[ $(stat -c %s "floor-$1.txt") != $(stat -c %s "records-$1.txt") ]]; then
    echo "compare.sh: at $1 cross-sections the floor wrote $(stat -c %s "floor-$1.txt") bytes," \
      "kirvel $(stat -c %s "records-$1.txt")" >&2
    exit 1
  fi
}

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# report SECTIONS TARGET FLOOR-MEDIAN KIRVEL-MEDIAN
report() {
  awk -v n="$1" -v t="$2" -v f="$3" -v k="$4" \
    'BEGIN {printf "%7d cross-sections: floor %.2f ms, kirvel %.2f ms, ratio %.3f (target at most %.2f)\n", n, 1e3 * f, 1e3 * k, k / f, t}'
}

# The sizes of real surveys. Their outputs are small, so they are only
# removed before each run; sync once, so that no earlier writing is pending.
small_sizes=(100 1000)
for n in "${small_sizes[@]}"; do survey "$n"; done
sync
declare -A small_floor small_kirvel second
for ((i = 1; i <= small_runs; i++)); do
  for mode in none other; do
    # Its own line on standard error (the time in main) is not needed here.
    if ! result=$("$bin/bench/measure" /dev/null "$bin/bench/second_processor" "$mode" 2>/dev/null); then
      echo "compare.sh: second_processor $mode failed" >&2
      exit 1
    fi
    read -r seconds _ <<<"$result"
    second[$mode]+=" $seconds"
  done
  for n in "${small_sizes[@]}"; do
    rm -f "floor-$n.txt"
    result=$(floor_run "$n")
    read -r seconds _ <<<"$result"
    small_floor[$n]+=" $seconds"
    rm -f "records-$n.txt"
    result=$(kirvel_run "$n")
    read -r seconds _ <<<"$result"
    small_kirvel[$n]+=" $seconds"
  done
done
echo "medians of $small_runs runs of each, alternated:"
for n in "${small_sizes[@]}"; do
  same_bytes "$n"
  # shellcheck disable=SC2086  # the runs are words
  f=$(median ${small_floor[$n]}) k=$(median ${small_kirvel[$n]})
  if [[ $n == 100 ]]; then target=1.25; else target=1.10; fi
  report "$n" "$target" "$f" "$k"
done
# shellcheck disable=SC2086
awk -v none="$(median ${second[none]})" -v other="$(median ${second[other]})" \
  'BEGIN {printf "a thread on another processor: a process %.2f ms, without it %.2f ms, %.2f ms more (about 0.3 on a quiet machine)\n", 1e3 * other, 1e3 * none, 1e3 * (other - none)}'
(( sections > 0 )) || exit 0

survey "$sections"
# The run of no cross-sections reads empty inputs, so that it has nothing to
# warn about (a survey left over after N = 0 would be).
: >no-coordinates.txt
: >no-normals.txt
printf 'no-coordinates.txt no-normals.txt empty.txt\n0\n' >answers-0.txt

# Each timed run starts alike: no output file to empty, and no pages of the
# previous run's still waiting to be written back, which otherwise make the
# runs after a large one slower by up to a quarter.
fresh() {
  rm -f "$1"
  sync
}

floor_times=() kirvel_times=() kirvel_peaks=() empty_peaks=()
for ((i = 1; i <= runs; i++)); do
  fresh "floor-$sections.txt"
  result=$(floor_run "$sections")
  read -r seconds _ <<<"$result"
  floor_times+=("$seconds")
  fresh "records-$sections.txt"
  result=$(kirvel_run "$sections")
  read -r seconds peak <<<"$result"
  kirvel_times+=("$seconds") kirvel_peaks+=("$peak")
  result=$(kirvel_run 0)
  read -r _ peak <<<"$result"
  empty_peaks+=("$peak")
  echo "run $i: floor ${floor_times[-1]} s, kirvel ${kirvel_times[-1]} s"
done
same_bytes "$sections"

floor_median=$(median "${floor_times[@]}")
kirvel_median=$(median "${kirvel_times[@]}")
kirvel_peak=$(median "${kirvel_peaks[@]}")
empty_peak=$(median "${empty_peaks[@]}")
echo "lines: $(tr -cd '\n' <"records-$sections.txt" | wc -c) + ED, $(stat -c %s "records-$sections.txt") bytes"
echo "median floor:  $floor_median s"
echo "median kirvel: $kirvel_median s"
report "$sections" 1.10 "$floor_median" "$kirvel_median"
echo "peak RSS:      $kirvel_peak KiB; with N = 0: $empty_peak KiB;" \
  "difference $((kirvel_peak - empty_peak)) KiB (target at most 1024)"

# What the survey checks cost of that conversion (target at most 2 %).
"$bin/bench/check_bench" "coordinates-$sections.txt" "normals-$sections.txt" "$runs"
awk -v k="$kirvel_median" -v n="$sections" 'BEGIN {printf "the whole kirvel run above: %.0f ns a cross-section\n", 1e9 * k / n}'
