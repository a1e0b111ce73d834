#!/usr/bin/env bash
# Builds Dunmarch for the browser: installs what is missing, builds the
# libraries the game links (from Debian's source packages, with Debian's
# Emscripten) once into a cache folder outside the tree, then the game into
# build/web/site (index.html, dunmarch.js, dunmarch.wasm, dunmarch.data).
#
#   tools/web.sh            build
#   tools/web.sh --serve    build, then serve build/web/site on port 8080
#   tools/web.sh --tests    also build the engine tests as WebAssembly and run them under Node,
#                           then drive the built page in headless Chromium (web/test/)
#
# The cache is ${DUNMARCH_WEB_CACHE:-~/.cache/dunmarch-web}; each set of library
# versions gets its own folder there, so a second build reuses it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

serve=0
tests=0
port=${DUNMARCH_WEB_PORT:-8080}
for arg in "$@"; do
  case "$arg" in
    --serve) serve=1 ;;
    --tests) tests=1 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $arg (see --help)" >&2; exit 2 ;;
  esac
done

jobs=$(nproc 2>/dev/null || echo 2)
# (At most four: the machine this is built on is usually shared.)
[ "$jobs" -gt 4 ] && jobs=4
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# --- what the build needs from Debian -------------------------------------
packages=(emscripten node-acorn nodejs dpkg-dev tcl cmake ninja-build make pkg-config
  libglm-dev nlohmann-json3-dev googletest librsvg2-bin fonts-dejavu-core fonts-wqy-microhei
  python3 python3-fonttools gzip)
# The browser test: Debian's Chromium, driven through playwright-core (npm,
# no browser download), and sqlite3 to read the saves it finds in IndexedDB.
if [ "$tests" = 1 ]; then packages+=(chromium sqlite3); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Emscripten's JavaScript optimiser loads acorn, which Debian keeps here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cache=${DUNMARCH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dunmarch-web}
mkdir -p "$cache"

# --- Debian's source packages, through apt's own configuration here --------
# A private sources list with deb-src twins of the system's deb entries, and
# private lists and archive folders: the system's apt setup is never touched.
aptdir=$cache/apt
mkdir -p "$aptdir/sources.d" "$aptdir/lists/partial" "$aptdir/archives/partial"
: >"$aptdir/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$aptdir/sources.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$aptdir/sources.list"
fi
apt_opts=(-o "Dir::Etc::SourceList=$aptdir/sources.list" -o "Dir::Etc::SourceParts=$aptdir/sources.d"
  -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache::Archives=$aptdir/archives"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
if [ ! -f "$aptdir/lists/.updated" ] || [ -n "$(find "$aptdir/lists/.updated" -mmin +1440)" ]; then
  apt-get "${apt_opts[@]}" update -qq
  touch "$aptdir/lists/.updated"
fi

# The source packages the game's libraries come from (the source package of
# each Debian -dev package the desktop build uses).
sources=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d sqlite3 tinyxml2)
# Bump when the way the libraries are built changes, so the cache is rebuilt.
recipe=1
# (sed reads the whole of emcc's answer: head would close the pipe early
# and emcc, writing on, fails with a broken pipe.)
key="recipe $recipe; $(emcc --version | sed -n 1p)"
declare -A version
for s in "${sources[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$s" | sed -n 's/^Version: //p' | sort -V | tail -n1)
  [ -n "$v" ] || { echo "web.sh: no source package $s in the configured Debian sources" >&2; exit 1; }
  version[$s]=$v
  key="$key; $s $v"
done
deps=$cache/deps-$(printf '%s' "$key" | sha256sum | cut -c1-16)
prefix=$deps/prefix

build_deps() {
  local src=$deps/src bld=$deps/build
  rm -rf "$bld" "$prefix" && mkdir -p "$src" "$bld" "$prefix/include" "$prefix/lib"
  if [ ! -f "$src/.fetched" ]; then
    rm -rf "$src" && mkdir -p "$src"
    for s in "${sources[@]}"; do
      (cd "$src" && apt-get "${apt_opts[@]}" source -qq "$s=${version[$s]}" >/dev/null)
    done
    touch "$src/.fetched"
  fi
  dir_of() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | sed -n 1p; }
  local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Wno-dev)
  cm() {  # cm NAME SOURCE_DIR cmake-args...
    local name=$1 dir=$2; shift 2
    echo "Building $name for the web"
    emcmake cmake -S "$dir" -B "$bld/$name" "${common[@]}" "$@" >"$bld/$name.log" 2>&1 &&
      cmake --build "$bld/$name" -j "$jobs" >>"$bld/$name.log" 2>&1 &&
      cmake --install "$bld/$name" >>"$bld/$name.log" 2>&1 ||
      { tail -n 40 "$bld/$name.log" >&2; echo "web.sh: building $name failed ($bld/$name.log)" >&2; return 1; }
  }
  build_zlib "$(dir_of zlib)"
  cm libpng "$(dir_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  cm freetype "$(dir_of freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  cm sdl2 "$(dir_of libsdl2)" -DSDL_TEST=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON
  cm sdl2_image "$(dir_of libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  cm sdl2_ttf "$(dir_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  # The game hands the mixer raw samples it makes itself: no decoders.
  cm sdl2_mixer "$(dir_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
  cm box2d "$(dir_of box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  cm tinyxml2 "$(dir_of tinyxml2)" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
  cm googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
  build_sqlite "$(dir_of sqlite3)"
  # Header-only libraries come from their Debian packages.
  ln -s /usr/include/glm "$prefix/include/glm"
  ln -s /usr/include/nlohmann "$prefix/include/nlohmann"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  rm -rf "$src" "$bld"
  echo "$key" >"$deps/ready"
}

build_zlib() {  # Debian's zlib source has no Windows folder, which its CMake file wants
  local dir=$1 out=$deps/build/zlib f
  echo "Building zlib for the web"
  mkdir -p "$out"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$dir/$f.c" -o "$out/$f.o"
  done
  emar rcs "$prefix/lib/libz.a" "$out"/*.o
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
}

build_sqlite() {  # the amalgamation is made on the host, then compiled for the web
  local dir=$1 out=$deps/build/sqlite
  echo "Building sqlite3 for the web"
  mkdir -p "$out"
  (cd "$out" && "$dir/configure" --disable-tcl >configure.log 2>&1 && make -j "$jobs" sqlite3.c >make.log 2>&1) ||
    { tail -n 40 "$out"/*.log >&2; echo "web.sh: making the sqlite3 amalgamation failed" >&2; return 1; }
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$out/sqlite3.h" "$prefix/include/"
}

if [ ! -f "$deps/ready" ]; then
  echo "Building the web libraries into $deps (once for these versions)"
  build_deps
fi
echo "Web libraries: $deps"

# --- the game --------------------------------------------------------------
out=$root/build/web
test_flag=OFF
[ "$tests" = 1 ] && test_flag=ON
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_TESTS=$test_flag \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -Dnlohmann_json_DIR="$prefix/share/cmake/nlohmann_json" >/dev/null
cmake --build "$out" -j "$jobs"
site=$out/site
echo "The game for the browser: $site"

if [ "$tests" = 1 ]; then
  # Node's own fetch cannot read a local file: Emscripten's loader reads it instead.
  # (A test that needs a pipe, a child process or its standard error caught
  # says it is skipped there; tests/support/host_limits.h.)
  (cd "$out" && node --no-experimental-fetch dm_web_tests.js --gtest_brief=1)
  # The font cut stops on a text with a character its face cannot draw.
  probe=$(mktemp -d)
  printf '{"text": ["Probe", "\xe9\xbf\xaf"]}\n' >"$probe/probe.json"  # U+9FEF, newer than the face
  if /usr/bin/python3 tools/web_font_subset.py /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$probe/cut.ttf" \
    content "$probe/probe.json" 2>"$probe/said"; then
    echo "web.sh: the font cut took a character its face cannot draw" >&2; rm -rf "$probe"; exit 1
  fi
  grep -q "probe.json has .* (U+9FEF)" "$probe/said" ||
    { echo "web.sh: the font cut did not name the missing character:" >&2; cat "$probe/said" >&2; rm -rf "$probe"; exit 1; }
  rm -rf "$probe"
  echo "The font cut names a character its face cannot draw: ok"
  if [ ! -d web/test/node_modules/playwright-core ]; then
    (cd web/test && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --no-package-lock)
  fi
  # Each case has its own time limit; this one is for the browser itself
  # (one that never starts or never closes).
  timeout --kill-after=20 1200 node web/test/browser_test.mjs "$site" ||
    { echo "web.sh: the browser test failed (screenshots in build/web/browser_test)" >&2; exit 1; }
fi

if [ "$serve" = 1 ]; then
  echo "Serving on http://localhost:$port/ (this machine) and port $port of its address on the network; Ctrl-C stops"
  exec python3 "$root/web/serve.py" "$site" "$port"
fi
