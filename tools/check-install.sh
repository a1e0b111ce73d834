#!/usr/bin/env bash
# Installs a build tree into a fresh prefix and checks the installed game:
# it starts from another folder and finds its content and art there, a
# missing content folder is one clear line and exit status 1, and the
# desktop entry and AppStream metainfo pass their validators.
# Usage: tools/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: tools/check-install.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.dunmarch.Dunmarch
for f in bin/dunmarch share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/dunmarch/content/levels/levels.json \
         share/dunmarch/art/icon/dunmarch.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  file "$icon" | grep -q "$size x $size" || fail "the ${size}px icon is $(file -b "$icon")"
done

# Run from an unrelated folder, with nothing pointing at the source tree.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
run() {
  env -u DUNMARCH_CONTENT -u DUNMARCH_ART SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/dunmarch" "$@"
}
run --headless --frames 90 --seed 7 --data-dir "$work/data" --screenshot "$work/title.png" \
  >"$work/out.txt" 2>&1 || fail "the installed game did not start: $(cat "$work/out.txt")"
log="$work/data/dunmarch.log"
grep -q "info: content folder: $prefix/share/dunmarch/content " "$log" ||
  fail "content not taken from the prefix: $(grep 'folder:' "$log")"
grep -q "info: art folder: $prefix/share/dunmarch/art " "$log" ||
  fail "art not taken from the prefix: $(grep 'folder:' "$log")"
if grep -q "cannot load the picture" "$log"; then
  fail "pictures missing: $(grep -m3 'cannot load' "$log")"
fi
[ -s "$work/title.png" ] || fail "no screenshot of the title screen"

# Without its content the game says where it looked, in one line.
mv "$prefix/share/dunmarch/content" "$work/moved"
status=0
run --headless --frames 5 --data-dir "$work/data" >"$work/out.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a missing content folder exited with $status"
[ "$(wc -l <"$work/out.txt")" -eq 1 ] || fail "more than one line: $(cat "$work/out.txt")"
grep -q "cannot find the game's content folder (looked in: .*$prefix/share/dunmarch/content" \
  "$work/out.txt" || fail "unclear message: $(cat "$work/out.txt")"
# ...and an override brings it back.
DUNMARCH_CONTENT="$work/moved" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/dunmarch" --headless --frames 5 \
  --data-dir "$work/data" >"$work/out.txt" 2>&1 || fail "DUNMARCH_CONTENT ignored: $(cat "$work/out.txt")"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop"
else
  echo "check-install: desktop-file-validate not installed; skipped (desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" >"$work/as.txt" ||
    fail "appstreamcli: $(cat "$work/as.txt")"
else
  echo "check-install: appstreamcli not installed; skipped (appstream)"
fi
echo "check-install: ok"
