#!/usr/bin/env bash
# Times `kirvel --import` of a point table against the conversion of the same
# survey, side by side: the survey generator writes the survey once as the
# two input files and once as a table (about 140 MB at the default size), the
# two runs alternate, and the medians, their ratio (target at most 1.00) and
# the import's peak resident memory beside that of a table of one
# cross-section (bounded: the same at any size) are printed. The imported
# files are checked to convert to the very record file the survey gives.
#
#   bench/import_compare.sh [SECTIONS [RUNS]]     (defaults: 127000 sections, 5 runs)
#
# Builds in build/bench (Release) and works in a temporary folder that is
# removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

sections=${1:-127000}
runs=${2:-5}
seed=1

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIRVEL_TESTS=OFF >/dev/null
cmake --build build/bench --target kirvel survey_generator measure >/dev/null
bin=$PWD/build/bench

work=$(mktemp -d "${TMPDIR:-/tmp}/kirvel-import-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

"$bin/bench/survey_generator" "$sections" "$seed" coordinates.txt normals.txt table.csv
"$bin/bench/survey_generator" 1 "$seed" small-c.txt small-n.txt small.csv
echo "survey: $sections cross-sections; table $(stat -c %s table.csv) bytes," \
  "coordinate data $(stat -c %s coordinates.txt) + $(stat -c %s normals.txt) bytes"
: >no-input.txt

measured() {
  local result
  if ! result=$("$bin/bench/measure" /dev/null "$@"); then
    echo "import_compare.sh: ${*} failed" >&2
    exit 1
  fi
  echo "$result"
}

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

import_times=() convert_times=() import_peaks=() small_peaks=()
for ((i = 1; i <= runs; i++)); do
  rm -f c.txt n.txt && sync
  read -r seconds peak <<<"$(measured "$bin/kirvel" --import table.csv c.txt n.txt)"
  import_times+=("$seconds") import_peaks+=("$peak")
  rm -f records.txt && sync
  read -r seconds _ <<<"$(measured "$bin/kirvel" coordinates.txt normals.txt records.txt)"
  convert_times+=("$seconds")
  rm -f small-ic.txt small-in.txt
  read -r _ peak <<<"$(measured "$bin/kirvel" --import small.csv small-ic.txt small-in.txt)"
  small_peaks+=("$peak")
  echo "run $i: import ${import_times[-1]} s, conversion ${convert_times[-1]} s"
done
"$bin/kirvel" c.txt n.txt imported-records.txt
cmp -s imported-records.txt records.txt || { echo "import_compare.sh: the imported survey converts otherwise" >&2; exit 1; }

i=$(median "${import_times[@]}") c=$(median "${convert_times[@]}")
awk -v n="$sections" -v i="$i" -v c="$c" \
  'BEGIN {printf "%d cross-sections: conversion %.2f s, import %.2f s, ratio %.3f (target at most 1.00)\n", n, c, i, i / c}'
echo "import peak RSS: $(median "${import_peaks[@]}") KiB; of one cross-section: $(median "${small_peaks[@]}") KiB"
