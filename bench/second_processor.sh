#!/usr/bin/env bash
# Runs bench/second_processor.c's four modes alternately, RUNS times each
# (default 101), and prints each one's median time in all and in main: what
# a thread, and a thread on another processor, add to a process's start and
# end on this machine (doc/performance.md, "Under load on the machine
# itself"). Needs build/bench (bench/compare.sh builds it).
set -euo pipefail
runs=${1:-101}
bin=$(cd "$(dirname "$0")/.." && pwd)/build/bench/bench
cmake --build "$bin/../" --target second_processor measure >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/kirvel-second.XXXXXX")
trap 'rm -rf "$work"' EXIT
modes=(none same moved other)
for ((i = 0; i < runs; ++i)); do
  for mode in "${modes[@]}"; do
    "$bin/measure" /dev/null "$bin/second_processor" "$mode" >>"$work/$mode.all" 2>>"$work/$mode.main"
  done
done
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for mode in "${modes[@]}"; do
  all=$(cut -d' ' -f1 "$work/$mode.all" | median)
  printf '%-6s in all %.3f ms, in main %.3f ms\n' "$mode" "$(awk -v s="$all" 'BEGIN {print s * 1000}')" \
    "$(median <"$work/$mode.main")"
done
