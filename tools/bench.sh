#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them. Extra arguments go to
# Google Benchmark (for example --benchmark_filter=Physics).
#
# tools/bench.sh --window [FRAMES]: the battle played windowed instead, on
# SDL's OpenGL renderer under Xvfb with Mesa's software GL, beside the same
# battle headless: each run's mean frame work (the game's own frame timer),
# wall time a frame and cores used (processor time over wall time). Level 0,
# seed 7, 1280x720, vsync and the frame cap off, the first battle's help
# closed with Enter; FRAMES defaults to 1800. Then the frame pacing: the
# same battle windowed with vsync off and the frame cap at 60 and at 120,
# each on SDL's OpenGL renderer (software GL) and on SDL's software
# renderer, FRAMES / 3 frames each: the times between frames (median, the
# middle 90 %, the 99th percentile and the longest, from the game's own
# closing log lines).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_TESTS=OFF -DDM_BUILD_BENCHMARKS=ON >/dev/null

if [ "${1:-}" != "--window" ]; then
  cmake --build build/bench --target dm_bench
  exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build/bench/dm_bench "$@"
fi

frames="${2:-1800}"
cmake --build build/bench --target dunmarch >/dev/null
work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
printf '30 key return\n90 key return\n150 key return\n' >"$work/help.txt"

# One run: a name, the environment (space-separated), the game's own options.
runs=0
run() {
  local name="$1" environment="$2" options="$3"
  runs=$((runs + 1))
  local data="$work/run$runs"
  mkdir -p "$data"
  printf 'vsync off\nframe-cap 0\n' >"$data/display.txt"
  local out
  # shellcheck disable=SC2086 # the environment and options are word lists
  out="$( { /usr/bin/time -f 'time %e %U %S' env SDL_AUDIODRIVER=dummy $environment \
    ./build/bench/dunmarch $options --scene maingame --level 0 --seed 7 --size 1280x720 \
    --frames "$frames" --verbose --replay "$work/help.txt" --data-dir "$data" >/dev/null; } 2>&1)"
  local ms wall user sys
  ms="$(sed -n "s/.* frames, \([0-9.]*\) ms of the game's work.*/\1/p" <<<"$out")"
  read -r wall user sys < <(sed -n 's/^time //p' <<<"$out")
  awk -v n="$name" -v ms="$ms" -v w="$wall" -v u="$user" -v s="$sys" -v f="$frames" \
    'BEGIN { printf "%-40s %6.2f ms work  %6.2f ms wall  %4.1f cores\n", n, ms, 1000 * w / f, (u + s) / w }'
}

gl="DISPLAY=$display SDL_RENDER_DRIVER=opengl LIBGL_ALWAYS_SOFTWARE=1"
run "headless (software renderer)" "SDL_VIDEODRIVER=dummy" "--headless"
run "window (OpenGL on software GL)" "$gl" ""
run "window (OpenGL on software GL, 1 thread)" "$gl LP_NUM_THREADS=1" ""

# Pacing: one windowed run per renderer and cap. "beat" is the time between
# frames handed over to be shown (what the cap holds), "shown" the time
# between presents returning (adds the renderer's own presenting), "late"
# how far past its time each wait ended.
pace() {
  local name="$1" environment="$2" cap="$3"
  runs=$((runs + 1))
  local data="$work/run$runs"
  mkdir -p "$data"
  printf 'vsync off\nframe-cap %s\n' "$cap" >"$data/display.txt"
  local out
  # shellcheck disable=SC2086 # the environment is a word list
  out="$(env SDL_AUDIODRIVER=dummy $environment ./build/bench/dunmarch --scene maingame \
    --level 0 --seed 7 --size 1280x720 --frames "$((frames / 3))" --verbose \
    --replay "$work/help.txt" --data-dir "$data" 2>&1)"
  printf '%s, cap %s\n' "$name" "$cap"
  sed -n 's/.*frame cap: frames handed over to show every \(.*\); waits ended late by \(.*\)/  beat:  \1\n  late:  \2/p' <<<"$out"
  sed -n 's/.*frame intervals, each frame shown: /  shown: /p' <<<"$out"
}
for cap in 60 120; do
  pace "window (OpenGL on software GL)" "$gl" "$cap"
  pace "window (SDL software renderer)" "DISPLAY=$display SDL_RENDER_DRIVER=software" "$cap"
done
