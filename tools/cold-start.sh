#!/usr/bin/env bash
# Times a cold start to the first battle frame: the whole process, from exec
# to exit after one headless frame of level 0, pinned to two cores, as a
# returning player with music on. Prints the median of RUNS starts (default
# 7) with the music already kept in the cache, beside the same start with an
# empty cache (every track synthesised) and with music off.
#
# Usage: tools/cold-start.sh [BINARY] [RUNS]   (BINARY defaults to build/release/dunmarch)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/release/dunmarch}
runs=${2:-7}
cores=${DM_COLD_START_CORES:-2,3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prepare() {  # DIR MUSIC
  "$binary" --headless --scene blank --frames 1 --data-dir "$1" >/dev/null 2>&1
  sqlite3 "$1/progress.db" "INSERT OR REPLACE INTO kv VALUES('RetardLookPlayTut', 1);
                            INSERT OR REPLACE INTO kv VALUES('enableMusic', $2);"
}
start_ms() {  # DIR
  local s e
  s=$(date +%s%N)
  taskset -c "$cores" "$binary" --headless --scene maingame --level 0 --frames 1 --seed 7 \
    --data-dir "$1" >/dev/null 2>&1
  e=$(date +%s%N)
  echo $(((e - s) / 1000000))
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

prepare "$work/kept" 1
start_ms "$work/kept" >/dev/null  # fills the cache
prepare "$work/off" 0
kept=$(for _ in $(seq "$runs"); do start_ms "$work/kept"; done | median)
empty=$(for _ in $(seq "$runs"); do
  rm -rf "$work/kept/cache"
  start_ms "$work/kept"
done | median)
off=$(for _ in $(seq "$runs"); do start_ms "$work/off"; done | median)
echo "cold start to the first battle frame on cores $cores, median of $runs:"
echo "  music on, tracks kept:   $kept ms (target under 400)"
echo "  music on, empty cache:   $empty ms"
echo "  music off:               $off ms"
