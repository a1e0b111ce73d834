#!/usr/bin/env bash
# Fails when an include points the wrong way. Includes may point
#   platform/  <-  game folders  <-  scenes/
# so the engine (platform/) includes no game folder and no scene, and no game
# folder includes scenes/. The game folders are the ones CMakeLists.txt lists
# in DM_GAME_DIRS. Tests and benchmarks may include anything.
#
# Usage: check-includes.sh [ROOT]   (ROOT defaults to the repository)
set -euo pipefail
tools_dir=$(cd "$(dirname "$0")" && pwd)
root=${1:-"$tools_dir/.."}
cd "$root"

read -r -a game_dirs < <(sed -n 's/^set(DM_GAME_DIRS \(.*\))$/\1/p' CMakeLists.txt) || true
if [ ${#game_dirs[@]} -eq 0 ]; then
  echo "check-includes: no set(DM_GAME_DIRS ...) line in CMakeLists.txt" >&2
  exit 1
fi

is_game_dir() {
  local d
  for d in "${game_dirs[@]}"; do [ "$d" = "$1" ] && return 0; done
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
status=0
while IFS= read -r -d '' file; do
  from=${file#./}
  from=${from%%/*}
  [ "$from" = platform ] || is_game_dir "$from" || continue
  line_no=0
  while IFS= read -r line; do
    line_no=$((line_no + 1))
    [[ $line =~ $include_re ]] || continue
    quoted=0
    [ "${BASH_REMATCH[1]}" = '"' ] && quoted=1
    included=${BASH_REMATCH[2]}
    target_folder "$file" "$included" "$quoted"
    bad=""
    if [ "$from" = platform ] && { is_game_dir "$to" || [ "$to" = scenes ]; }; then
      bad="the engine includes no game folder"
    elif is_game_dir "$from" && [ "$to" = scenes ]; then
      bad="no game folder includes scenes/"
    fi
    if [ -n "$bad" ]; then
      echo "${file#./}:$line_no: includes $included: $bad" >&2
      status=1
    fi
  done <"$file"
done < <(find . \( -name build -o -name .git \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

# How knotted the game folders are, and how far a change to the battle
# manager's header reaches (tools/include_report.py).
python3 "$tools_dir/include_report.py" . game/game_manager.h || status=1
exit $status
