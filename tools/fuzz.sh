#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a set time, all at once.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]     default: 600 seconds, every target
#   targets: replay store content xml shop
#
# Corpora live in build/fuzz/corpus/<target>, seeded from the real files
# (content/, fuzz/seeds/, a store the game writes) and fuzz/regressions/,
# and kept between runs. A crash is written to build/fuzz/crashes/<target>-*;
# the script then fails. Every crash fixed goes into fuzz/regressions/ and a test.
# Reproduce one with: build/fuzz/fuzz/<target>_fuzz build/fuzz/crashes/<file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(replay store content xml shop)

tools/install-deps.sh --fuzz
out=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDM_SANITIZE=ON -DDM_FUZZ=ON -DDM_BUILD_TESTS=OFF -DDM_WERROR=OFF >/dev/null
names=()
for t in "${targets[@]}"; do names+=("${t}_fuzz"); done
cmake --build "$out" -j "${DM_JOBS:-6}" --target "${names[@]}" dunmarch

mkdir -p "$out/crashes"
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  mkdir -p "$corpus"
  # Inputs that once crashed a target stay in its corpus for good.
  find fuzz/regressions -name "$t-*" -exec cp {} "$corpus/" \;
  case "$t" in
    replay) cp fuzz/seeds/replay/* "$corpus/" ;;
    content)
      # Each seed: the file's path under content/, a newline, its text.
      (cd content && find . -name '*.json' | sed 's|^\./||') | while read -r rel; do
        { printf '%s\n' "$rel"; cat "content/$rel"; } >"$corpus/seed-${rel//\//_}"
      done
      ;;
    xml)
      # The file as the game writes it (the xmltest panel's first save), a
      # line of it alone, and a file cut short.
      data=$(mktemp -d)
      SDL_AUDIODRIVER=dummy "$out/dunmarch" --headless --scene xmltest --frames 2 --seed 1 \
        --data-dir "$data" >/dev/null 2>&1 || true
      if [ -f "$data/TestData.xml" ]; then
        cp "$data/TestData.xml" "$corpus/seed-file"
        head -n 1 "$data/TestData.xml" >"$corpus/seed-line"
        head -c 300 "$data/TestData.xml" >"$corpus/seed-cut"
      fi
      rm -rf "$data"
      ;;
    shop)
      # Money and gems as whole numbers near the limits, then presses of
      # every button and turns of the wheel (see fuzz/shop_fuzz.cpp).
      cp fuzz/seeds/shop/* "$corpus/"
      ;;
    store)
      # A store as the game leaves it after a first start, as the store
      # file, as its good copy, and as both (the first byte says where).
      data=$(mktemp -d)
      SDL_AUDIODRIVER=dummy "$out/dunmarch" --headless --scene blank --frames 2 --seed 1 \
        --data-dir "$data" >/dev/null 2>&1 || true
      for layout in 01 02 03 05; do
        { printf "\\x$layout"; cat "$data/progress.db"; } >"$corpus/seed-$layout"
      done
      rm -rf "$data"
      ;;
  esac
done

# The store target syncs files: on a memory file system that costs nothing.
fuzz_tmp="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && fuzz_tmp=/dev/shm
pids=()
for t in "${targets[@]}"; do
  # The content target reads every file of the game each run: give it room.
  TMPDIR="$fuzz_tmp" "$out/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" \
    >"$out/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if ! wait "${pids[$i]}"; then status=1; fi
  runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$out/$t.log" | grep -Eo '[0-9]+$' || echo "?")
  speed=$(grep -Eo 'stat::average_exec_per_sec: *[0-9]+' "$out/$t.log" | grep -Eo '[0-9]+$' || echo "?")
  cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$out/$t.log" | tail -1 || true)
  crashes=$(find "$out/crashes" -name "$t-*" | wc -l)
  echo "$t: ${seconds}s, $runs runs ($speed/s), $cov, crash files: $crashes (log $out/$t.log)"
  [ "$crashes" -eq 0 ] || status=1
done
exit $status
