#!/usr/bin/env bash
# A headless battle per weapon in the weapon showcase (maingame_weapons):
# each replay in tools/replays/weapon_*.txt picks the weapon and holds fire at
# the robots ahead; the screenshot (1280x720) is taken just after a shot.
# Usage: tools/weapon_shots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-weapon_shots}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The missile needs its lock (0.35 s) before it leaves; the rest fire at once.
declare -A frames=([shotgun]=112 [sniper]=112 [laser]=112 [gauss]=112 [machinegun]=112
                   [missile]=63 [saw]=112)
for weapon in shotgun sniper laser gauss machinegun missile saw; do
  rm -rf "${data:?}"/*
  "$build/dunmarch" --headless --scene maingame_weapons --size 1280x720 \
    --frames "${frames[$weapon]}" --seed 7 --data-dir "$data" \
    --replay "tools/replays/weapon_$weapon.txt" --screenshot "$out/$weapon.png" >/dev/null 2>&1
  echo "$out/$weapon.png"
done
