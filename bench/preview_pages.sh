#!/usr/bin/env bash
# Times the preview of a large record file and the pages it writes:
#
#   bench/preview_pages.sh [SECTIONS [RUNS]]   (defaults: 150000 sections, 3 runs)
#
# First kirvel --preview of a record file of SECTIONS cross-sections (the
# conversion of bench/survey_generator's survey): its time and peak resident
# memory beside those of a record file of no cross-section, and the targets
# (10 s, 64 MiB). Then headless Chromium loading each kind of page (the index,
# a part page, a one-page preview of 500 cross-sections and that of
# examples/) beside a trivial page, each the median of RUNS runs, and the
# time above the trivial page's beside the 2 s target. Loading is counted
# until Chromium has drawn the page's screenshot.
#
# Builds in build/bench (Release), works in a temporary folder removed at the
# end. Needs Chromium (on PATH or in KIRVEL_CHROMIUM).
set -euo pipefail
cd "$(dirname "$0")/.."

sections=${1:-150000}
runs=${2:-3}
browser=${KIRVEL_CHROMIUM:-$(command -v chromium || command -v chromium-browser || command -v google-chrome || true)}

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIRVEL_TESTS=OFF >/dev/null
cmake --build build/bench --target kirvel survey_generator measure >/dev/null
bin=$PWD/build/bench
examples=$PWD/examples

work=$(mktemp -d "${TMPDIR:-/tmp}/kirvel-preview-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# records NAME SECTIONS: the record file kirvel converts from a generated survey.
records() {
  "$bin/bench/survey_generator" "$2" 1 "c-$1.txt" "n-$1.txt"
  "$bin/kirvel" "c-$1.txt" "n-$1.txt" "$1.txt" "$2" >/dev/null
  rm -f "c-$1.txt" "n-$1.txt"
}
records large "$sections"
records five-hundred 500
records empty 0
cp "$examples/records.txt" examples.txt
echo "record file: $sections cross-sections, $(stat -c %s large.txt) bytes"

times=() peaks=() empty_peaks=()
for ((i = 1; i <= runs; i++)); do
  rm -f large*.html
  sync
  read -r seconds peak <<<"$("$bin/bench/measure" /dev/null "$bin/kirvel" --preview large.txt)"
  times+=("$seconds") peaks+=("$peak")
  read -r _ peak <<<"$("$bin/bench/measure" /dev/null "$bin/kirvel" --preview empty.txt)"
  empty_peaks+=("$peak")
done
"$bin/kirvel" --preview five-hundred.txt >/dev/null
"$bin/kirvel" --preview examples.txt >/dev/null
parts=$(find . -maxdepth 1 -name 'large-*.html' | wc -l)
echo "pages: large.html and $parts part pages, $(du -cb large*.html | tail -1 | cut -f1) bytes in all"
awk -v t="$(median "${times[@]}")" -v p="$(median "${peaks[@]}")" -v e="$(median "${empty_peaks[@]}")" -v n="$sections" \
  'BEGIN {printf "kirvel --preview of %d cross-sections: %.2f s (target under 10 s), peak %.1f MiB (no cross-section: %.1f MiB; target under 64 MiB)\n", n, t, p / 1024, e / 1024}'

if [[ -z $browser ]]; then
  echo "no Chromium on PATH and no KIRVEL_CHROMIUM: the pages' load times are not measured"
  exit 0
fi
printf '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>t</title></head><body><p>t</p></body></html>\n' >trivial.html
middle=$(printf 'large-%03d.html' $(((parts + 1) / 2)))
# load PAGE: seconds until Chromium has drawn the page, a fresh profile each time.
load() {
  local extra=()
  [[ $(id -u) == 0 ]] && extra+=(--no-sandbox)
  rm -rf profile
  "$bin/bench/measure" /dev/null "$browser" --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$work/profile" "${extra[@]}" \
    --window-size=1000,1400 --screenshot="$work/shot.png" "file://$work/$1" 2>/dev/null | cut -d' ' -f1
}
declare -A loads
for ((i = 1; i <= runs; i++)); do
  for page in trivial.html large.html "$middle" five-hundred.html examples.html; do loads[$page]+=" $(load "$page")"; done
done
# shellcheck disable=SC2086  # the runs are words
trivial=$(median ${loads[trivial.html]})
printf 'headless Chromium, median of %d loads: a trivial page %.2f s\n' "$runs" "$trivial"
for page in large.html "$middle" five-hundred.html examples.html; do
  case $page in
    large.html) what="the index of $sections cross-sections" ;;
    five-hundred.html) what="a one-page preview of 500 cross-sections" ;;
    examples.html) what="the one page of examples/" ;;
    *) what="a part page ($page)" ;;
  esac
  # shellcheck disable=SC2086
  awk -v s="$(median ${loads[$page]})" -v t="$trivial" -v w="$what" -v b="$(stat -c %s "$page")" \
    'BEGIN {printf "  %-48s %.2f s, %.2f s above the trivial page (target under 2 s), %.1f MB\n", w ":", s, s - t, b / 1e6}'
done
