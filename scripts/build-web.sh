#!/bin/sh
# Builds Busway as a web page: build-web/busway.html with busway.js, busway.wasm
# and busway.data beside it (serve the folder with scripts/serve-web.sh).
#
# Installs what is missing (emscripten and friends, through install-deps.sh),
# brings the sources of the libraries the page links from Debian's source
# packages into build-web/deps/src (never into the repository), builds them
# with emscripten into build-web/deps/prefix, then builds the game against them.
#   BUSWAY_WEB_BUILD=DIR   build somewhere else than build-web/
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
out=${BUSWAY_WEB_BUILD:-$root/build-web}
deps="$out/deps"
prefix="$deps/prefix"
jobs=${BUSWAY_JOBS:-$(nproc 2>/dev/null || echo 2)}
"$root/scripts/install-deps.sh" --web

# The link's JavaScript pass needs acorn, which Debian keeps in its own folder
# of node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$deps/src" "$prefix"

# Debian's source packages through an apt setup of our own (deb-src lines,
# lists and downloads under build-web/), so nothing on the machine changes.
apt_opts="-o Dir::Etc::SourceList=$deps/apt/sources.list -o Dir::Etc::SourceParts=/dev/null
-o Dir::State::Lists=$deps/apt/lists -o Dir::Cache=$deps/apt/cache -o Debug::NoLocking=1"
fetch_sources() {
  missing=""
  for pkg in "$@"; do
    ls -d "$deps/src/$pkg"-[0-9]* >/dev/null 2>&1 || missing="$missing $pkg"
  done
  [ -z "$missing" ] && return 0
  if [ ! -d "$deps/apt/lists" ]; then
    mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial"
    suites=$(sed -n 's/^Suites: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1 | cut -d' ' -f1)
    cat >"$deps/apt/sources.list" <<EOF
deb-src http://deb.debian.org/debian ${suites:-bookworm} main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
    # shellcheck disable=SC2086
    apt-get $apt_opts update -qq
  fi
  echo "busway-web: fetching the sources of$missing"
  # shellcheck disable=SC2086
  (cd "$deps/src" && apt-get $apt_opts source -qq $missing 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  for pkg in $missing; do
    ls -d "$deps/src/$pkg"-[0-9]* >/dev/null 2>&1 || { echo "busway-web: no source for $pkg" >&2; exit 1; }
  done
}

# dep NAME SOURCE-PACKAGE [SUBDIR] -- CMAKE-ARGS: configures, builds and installs
# one library into the prefix, once.
dep() {
  name=$1 pkg=$2
  shift 2
  sub=""
  if [ "$1" != "--" ]; then sub="/$1"; shift; fi
  shift
  [ -f "$deps/$name.done" ] && return 0
  src=$(ls -d "$deps/src/$pkg"-[0-9]* | head -n1)$sub
  echo "busway-web: building $name"
  emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-pthread" -DCMAKE_CXX_FLAGS="-pthread" "$@" >"$deps/$name.log" 2>&1 ||
    { tail -n 30 "$deps/$name.log"; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/$name.log" 2>&1 ||
    { tail -n 30 "$deps/$name.log"; exit 1; }
  touch "$deps/$name.done"
}

fetch_sources libsdl2 libsdl2-ttf freetype box2d libpng1.6 zlib libjpeg-turbo fmtlib nlohmann-json3 glm cli11 libstb

# patch_source NAME SOURCE-PACKAGE: the page's fixes to a library's source
# (app/web/patches/NAME-*.patch), each applied once; a newly applied one
# builds the library again.
patch_source() {
  src=$(ls -d "$deps/src/$2"-[0-9]* | head -n1)
  for p in "$root/app/web/patches/$1"-*.patch; do
    [ -f "$p" ] || continue
    patch -d "$src" -p1 -R --dry-run -s -f <"$p" >/dev/null 2>&1 && continue
    echo "busway-web: patching $2 with $(basename "$p")"
    patch -d "$src" -p1 -s -f <"$p" || { echo "busway-web: $(basename "$p") does not apply" >&2; exit 1; }
    rm -f "$deps/$1.done"
  done
}
patch_source sdl2 libsdl2

# Debian's zlib source lacks the files its CMake build names for Windows;
# its library is a handful of C files.
if [ ! -f "$deps/zlib.done" ]; then
  echo "busway-web: building zlib"
  zsrc=$(ls -d "$deps/src/zlib"-[0-9]* | head -n1)
  mkdir -p "$deps/build/zlib" "$prefix/include" "$prefix/lib"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -pthread -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zsrc/$c.c" -o "$deps/build/zlib/$c.o"
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "$deps/build/zlib"/*.o
  cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$prefix/include/"
  touch "$deps/zlib.done"
fi
dep sdl2 libsdl2 -- -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
dep freetype freetype -- -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_REQUIRE_ZLIB=ON
dep sdl2_ttf libsdl2-ttf -- -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
dep box2d box2d -- -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
dep png libpng1.6 -- -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# Node 20 cannot run what emscripten 3.1.6 links for node (its fetch is taken
# for a browser's), so the sizes libjpeg-turbo would measure are given.
dep jpeg libjpeg-turbo -- -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 \
  -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
dep fmt fmtlib -- -DFMT_TEST=OFF -DFMT_DOC=OFF
dep json nlohmann-json3 -- -DJSON_BuildTests=OFF
dep glm glm -- -DGLM_TEST_ENABLE=OFF -DBUILD_TESTING=OFF
dep cli11 cli11 -- -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
# stb is headers alone; the window's code includes them as <stb/...>.
mkdir -p "$prefix/include/stb"
cp "$(ls -d "$deps/src/libstb"-[0-9]* | head -n1)"/stb_*.h "$prefix/include/stb/"

emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUSWAY_WEB=ON -DBUSWAY_WEB_PREFIX="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >"$out/configure.log" 2>&1 ||
  { tail -n 40 "$out/configure.log"; exit 1; }
cmake --build "$out" -j "$jobs" --target busway_page
echo "busway-web: built $out/busway.html (serve it with scripts/serve-web.sh)"
