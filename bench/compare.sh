#!/usr/bin/env bash
# Times a whole conversion by the kirvel program against the floor: a
# program that only reads the same inputs in large chunks and writes the
# same lines, one write(2) each. Runs the two alternately and prints the
# medians, their ratio, and kirvel's peak resident memory beside that of a
# run with no cross-sections.
#
#   bench/compare.sh [SECTIONS [RUNS]]      (defaults: 150000 sections, 5 runs)
#
# Builds in build/bench (Release) and works in a temporary folder that is
# removed at the end. Needs the packages .ci/run installs.
set -euo pipefail
cd "$(dirname "$0")/.."

sections=${1:-150000}
runs=${2:-5}
seed=1

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIRVEL_TESTS=OFF >/dev/null
cmake --build build/bench --target kirvel survey_generator floor measure check_bench >/dev/null
bin=$PWD/build/bench

work=$(mktemp -d "${TMPDIR:-/tmp}/kirvel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

"$bin/bench/survey_generator" "$sections" "$seed" coordinates.txt normals.txt
printf 'coordinates.txt normals.txt records.txt\n%s\n' "$sections" >answers.txt
# The run of no cross-sections reads empty inputs, so that it has nothing to
# warn about (a survey left over after N = 0 would be).
: >no-coordinates.txt
: >no-normals.txt
printf 'no-coordinates.txt no-normals.txt empty.txt\n0\n' >answers-0.txt
echo "survey: $sections cross-sections, $(stat -c %s coordinates.txt) + $(stat -c %s normals.txt) bytes"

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

# Each timed run starts alike: no output file to empty, and no pages of the
# previous run's still waiting to be written back, which otherwise make the
# runs after a large one slower by up to a quarter.
fresh() {
  rm -f "$1"
  sync
}

floor_times=() kirvel_times=() kirvel_peaks=() empty_peaks=()
for ((i = 1; i <= runs; i++)); do
  fresh floor.txt
  result=$(measured /dev/null "$bin/bench/floor" "$sections" "$seed" coordinates.txt normals.txt floor.txt)
  read -r seconds _ <<<"$result"
  floor_times+=("$seconds")
  fresh records.txt
  result=$(measured answers.txt "$bin/kirvel")
  read -r seconds peak <<<"$result"
  kirvel_times+=("$seconds") kirvel_peaks+=("$peak")
  result=$(measured answers-0.txt "$bin/kirvel")
  read -r _ peak <<<"$result"
  empty_peaks+=("$peak")
  echo "run $i: floor ${floor_times[-1]} s, kirvel ${kirvel_times[-1]} s"
done

# The floor stands for the conversion only if it wrote as many bytes.
if [[ $(stat -c %s floor.txt) != $(stat -c %s records.txt) ]]; then
  echo "compare.sh: the floor wrote $(stat -c %s floor.txt) bytes, kirvel $(stat -c %s records.txt)" >&2
  exit 1
fi

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
floor_median=$(median "${floor_times[@]}")
kirvel_median=$(median "${kirvel_times[@]}")
kirvel_peak=$(median "${kirvel_peaks[@]}")
empty_peak=$(median "${empty_peaks[@]}")
echo "lines: $(tr -cd '\n' <records.txt | wc -c) + ED, $(stat -c %s records.txt) bytes"
echo "median floor:  $floor_median s"
echo "median kirvel: $kirvel_median s"
awk -v k="$kirvel_median" -v f="$floor_median" 'BEGIN {printf "ratio:         %.3f (target at most 1.10)\n", k / f}'
echo "peak RSS:      $kirvel_peak KiB; with N = 0: $empty_peak KiB;" \
  "difference $((kirvel_peak - empty_peak)) KiB (target at most 1024)"

# What the survey checks cost of that conversion (target at most 2 %).
"$bin/bench/check_bench" coordinates.txt normals.txt "$runs"
awk -v k="$kirvel_median" -v n="$sections" 'BEGIN {printf "the whole kirvel run above: %.0f ns a cross-section\n", 1e9 * k / n}'
