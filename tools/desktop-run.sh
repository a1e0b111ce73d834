#!/usr/bin/env bash
# A real windowed run under a virtual X server with a window manager, driven
# by real key and mouse events: at each window size the mech walks, jumps,
# aims and fires with the mouse, pauses, and the window is minimised and
# brought back (the battle waits paused). Screenshots of the whole screen go
# to OUT (default build/desktop-run). Needs Xvfb, xdotool, ImageMagick's
# import and a window manager (openbox); not part of the tests.
#
#   tools/desktop-run.sh [GAME_BINARY] [OUT]
set -euo pipefail

game="${1:-build/release/dunmarch}"
out="${2:-build/desktop-run}"
sizes=(640x360 1280x720 2560x1440 3840x2160)
display=":${DM_DISPLAY:-57}"

mkdir -p "$out"
data="$(mktemp -d)"
trap 'kill "${game_pid:-}" "${wm_pid:-}" "${x_pid:-}" 2>/dev/null || true; rm -rf "$data"' EXIT

Xvfb "$display" -screen 0 3840x2200x24 -nolisten tcp >/dev/null 2>&1 &
x_pid=$!
sleep 1
DISPLAY="$display" openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1
export DISPLAY="$display" SDL_AUDIODRIVER=dummy

# A returning player: no help pages over the first battle.
"$game" --headless --scene blank --frames 1 --data-dir "$data" >/dev/null
sqlite3 "$data/progress.db" "INSERT OR REPLACE INTO kv VALUES('RetardLookPlayTut', 1);"

shot() { import -window root -crop "$2" "$out/$1.png"; }

for size in "${sizes[@]}"; do
  w="${size%x*}"
  h="${size#*x}"
  "$game" --scene maingame --level 0 --seed 7 --size "$size" --data-dir "$data" \
    >"$out/$size.log" 2>&1 &
  game_pid=$!
  wid="$(xdotool search --sync --onlyvisible --name '^Dunmarch' | head -1)"
  xdotool windowmove --sync "$wid" 0 0
  xdotool windowactivate --sync "$wid"
  sleep 2
  geometry="$(xwininfo -id "$wid" | awk '/Width:/{w=$2}/Height:/{h=$2}/Absolute upper-left X:/{x=$4}/Absolute upper-left Y:/{y=$4}END{print w "x" h "+" x "+" y}')"
  shot "$size-0-start" "$geometry"
  # Walk right for a second, jump while walking.
  xdotool keydown d
  sleep 0.6
  xdotool key space
  sleep 0.6
  xdotool keyup d
  sleep 0.3
  shot "$size-1-walked" "$geometry"
  # Aim up and ahead with the pointer and hold the left button.
  xdotool mousemove --window "$wid" $((w * 3 / 4)) $((h / 4))
  xdotool mousedown 1
  sleep 0.8
  shot "$size-2-aim-fire" "$geometry"
  xdotool mouseup 1
  # P pauses.
  xdotool key p
  sleep 0.5
  shot "$size-3-paused" "$geometry"
  # Resume, then minimise and come back: the battle waits paused.
  xdotool key p
  sleep 0.3
  xdotool windowminimize --sync "$wid"
  sleep 1
  xdotool windowactivate --sync "$wid"
  sleep 1
  shot "$size-4-back-from-minimised" "$geometry"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
done
echo "screenshots in $out"
