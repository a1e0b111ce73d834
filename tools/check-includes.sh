#!/usr/bin/env bash
# Fails when an include points the wrong way. The folders below are in
# include order, lowest first: a file includes its own folder and the folders
# before its own, never one after it, except the few pairs in `tied`. So the
# engine (platform/) includes no game folder, game/ only the engine, no game
# folder includes scenes/, and only the autoplayer, scenes/, tests,
# benchmarks, fuzz targets and tools include battle/. Folders outside the
# order (tests/, bench/, fuzz/, tools/) may include anything.
#
# docs/architecture.md shows the same order (the check compares them), and
# every folder of DM_GAME_DIRS in CMakeLists.txt must have its place in it.
#
# Then it prints the include report (tools/include_report.py) beside its
# goals and fails when a figure is over its limit.
#
# Usage: check-includes.sh [ROOT]   (ROOT defaults to the repository)
set -euo pipefail
tools_dir=$(cd "$(dirname "$0")" && pwd)
root=${1:-"$tools_dir/.."}
cd "$root"

folder_order=(platform game presentation controls audio services player enemies spawning weapons
  world battle_ui screens battle autoplay scenes)
# The mech and its close partners reach each other through their class-wide
# references (the weapons' mech and the mech's weapons, the slopes' and the
# camera's controller, the HUD's mech and the controller's HUD): these
# upward includes stay.
tied=(player:weapons player:world player:battle_ui)
# The battle manager's header, and the goals: two-way folder pairs, folder
# cycles, and source files a change to that header recompiles. The limits
# fail the check and hold the goals: tests that drive a battle reach the
# manager through tests/support/battle_probe.h, not its header.
manager_header=battle/game_manager.h
goals=(3 10 30)
limits=(3 10 30)

declare -A rank
for i in "${!folder_order[@]}"; do rank[${folder_order[$i]}]=$i; done
order_line=$(printf ' < %s' "${folder_order[@]}")
order_line=${order_line:3}

status=0
read -r -a game_dirs < <(sed -n 's/^set(DM_GAME_DIRS \(.*\))$/\1/p' CMakeLists.txt) || true
if [ ${#game_dirs[@]} -eq 0 ]; then
  echo "check-includes: no set(DM_GAME_DIRS ...) line in CMakeLists.txt" >&2
  exit 1
fi
for d in "${game_dirs[@]}"; do
  if [ -z "${rank[$d]+set}" ]; then
    echo "check-includes: game folder $d has no place in the include order (folder_order in tools/check-includes.sh)" >&2
    status=1
  fi
done
if [ -f docs/architecture.md ] && ! grep -qxF "    $order_line" docs/architecture.md; then
  echo "check-includes: docs/architecture.md does not show the include order as" >&2
  echo "    $order_line" >&2
  status=1
fi

is_tied() {
  local t
  for t in "${tied[@]}"; do [ "$t" = "$1:$2" ] && return 0; done
  return 1
}

# Sets `to` to the project folder an include lands in: quoted includes are
# looked up next to the including file first, then from the root; "../" is
# followed.
target_folder() {
  local file=$1 path=$2 quoted=$3
  local resolved=$path
  local dir=${file%/*}
  if [ "$quoted" = 1 ] && { [ -e "$dir/$path" ] || [[ $path == *..* ]]; }; then
    resolved=$(realpath -m --relative-to=. "$dir/$path")
  elif [[ $path == *..* ]]; then
    resolved=$(realpath -m --relative-to=. "$path")
  fi
  to=${resolved%%/*}
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
while IFS= read -r -d '' file; do
  from=${file#./}
  from=${from%%/*}
  [ -n "${rank[$from]+set}" ] || continue
  line_no=0
  while IFS= read -r line; do
    line_no=$((line_no + 1))
    [[ $line =~ $include_re ]] || continue
    quoted=0
    [ "${BASH_REMATCH[1]}" = '"' ] && quoted=1
    included=${BASH_REMATCH[2]}
    target_folder "$file" "$included" "$quoted"
    [ -n "${rank[$to]+set}" ] || continue
    [ "${rank[$to]}" -gt "${rank[$from]}" ] || continue
    is_tied "$from" "$to" && continue
    if [ "$from" = platform ]; then
      bad="the engine includes no game folder"
    elif [ "$to" = scenes ]; then
      bad="no game folder includes scenes/"
    else
      bad="$to/ comes after $from/ in the include order"
    fi
    echo "${file#./}:$line_no: includes $included: $bad" >&2
    status=1
  done <"$file"
done < <(find . \( -name build -o -name .git \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

# How knotted the game folders are, and how far a change to the battle
# manager's header reaches.
python3 "$tools_dir/include_report.py" . "$manager_header" --goals "${goals[@]}" \
  --limits "${limits[@]}" || status=1
exit $status
