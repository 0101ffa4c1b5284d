#!/usr/bin/env bash
# Builds the static WebAssembly sysroot the web build links: SDL2, SDL2_ttf, FreeType, zlib,
# Bullet, libogg, libvorbis, SQLite and pugixml, from Debian's own source packages, with
# Debian's emscripten. Built once into a cache outside the clone, keyed by the source versions
# and this script (its flags); prints the sysroot's folder on its last line.
#   SKYRAMP_WEB_CACHE   cache folder (default ${XDG_CACHE_HOME:-~/.cache}/skyramp-web)
#   SKYRAMP_WEB_JOBS    parallel jobs (default: the number of cores)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${SKYRAMP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skyramp-web}
jobs=${SKYRAMP_WEB_JOBS:-$(nproc)}
packages=(zlib libsdl2 libsdl2-ttf freetype bullet libogg libvorbis sqlite3 pugixml)
log() { echo "web-sysroot: $*" >&2; }

# A deb-src list mirroring the system's deb entries (same archive, suites, components and key),
# kept in the cache so the system's own lists stay as they are.
apt_dir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list" 2>/dev/null || true
rm -f "$apt_dir"/parts/*
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] && sed 's/^Types:.*\bdeb\b.*/Types: deb-src/' "$f" >"$apt_dir/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >"$apt_dir/parts/$(basename "$f")"
done
versions() {
  for p in "${packages[@]}"; do
    apt-cache "${apt_opts[@]}" showsrc "$p" 2>/dev/null |
      awk -v p="$p" '$1 == "Package:" {ok = $2 == p} ok && $1 == "Version:" && !done {print p, $2; done = 1}'  || true
  done
}
count() { grep -c . <<<"$1" || true; }
listed=$(versions)
if [ "$(count "$listed")" -ne ${#packages[@]} ]; then
  apt-get "${apt_opts[@]}" update -qq
  listed=$(versions)
fi
if [ "$(count "$listed")" -ne ${#packages[@]} ]; then
  log "source packages not found in the archive: ${packages[*]}"
  exit 1
fi

key=$( (echo "$listed"; emcc --version | head -1; cat "$0" "$here"/web/*) | sha256sum | cut -c1-16)
sysroot=$cache/sysroot-$key
if [ -f "$sysroot/.done" ]; then
  echo "$sysroot"
  exit 0
fi
log "building the sysroot into $sysroot (once)"
started=$SECONDS
work=$cache/work-$key
rm -rf "$work" "$sysroot"
mkdir -p "$work/src" "$sysroot"
(cd "$work/src" && apt-get "${apt_opts[@]}" source -qq --download-only "${packages[@]}" >/dev/null)

# Each source tree as Debian ships it (its patches applied).
unpack() {
  local dsc
  dsc=$(ls "$work/src/$1"_*.dsc)
  (cd "$work" && dpkg-source --no-check -x "$dsc" "$1" >/dev/null)
  echo "$work/$1"
}

# emcc at -O2 runs its JS optimiser on node, which needs Debian's acorn; node 20 refuses
# emcmake's try-run emulator flag, so try-runs go through a plain wrapper.
export NODE_PATH=/usr/share/nodejs
printf '#!/bin/sh\nexec node --no-experimental-fetch "$@"\n' >"$work/node-run"
chmod +x "$work/node-run"
flags="-O2"
export CFLAGS=$flags CXXFLAGS=$flags
cmake_common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sysroot"
  -DCMAKE_PREFIX_PATH="$sysroot" -DCMAKE_FIND_ROOT_PATH="$sysroot"
  -DCMAKE_CROSSCOMPILING_EMULATOR="$work/node-run" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags")
export EM_PKG_CONFIG_PATH=$sysroot/lib/pkgconfig PKG_CONFIG_LIBDIR=$sysroot/lib/pkgconfig

cmake_package() {
  local name=$1 src=$2 from=$SECONDS
  shift 2
  emcmake cmake -S "$src" -B "$work/build-$name" "${cmake_common[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; return 1; }
  local configured=$((SECONDS - from))
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; return 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1
  log "$name: configured in ${configured} s, built in $((SECONDS - from - configured)) s"
}

build_zlib() {
  local src
  local from=$SECONDS
  src=$(unpack zlib)
  # Its configure script, not its CMake (which fails under emcmake).
  (cd "$src" && emconfigure ./configure --static --prefix="$sysroot" &&
    emmake make -j "$jobs" libz.a && make install) >"$work/zlib.log" 2>&1 ||
    { tail -30 "$work/zlib.log" >&2; return 1; }
  log "zlib: built in $((SECONDS - from)) s"
}

build_sdl2() {
  # Only the subsystems the game uses: video and events (with touch), joystick and game
  # controller, haptics, timers; sound goes through OpenAL. The answers of its configure
  # checks come from a cache file, so the configure step does not run them one by one.
  cmake_package sdl2 "$(unpack libsdl2)" -C "$here/web/sdl2-checks.cmake" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_AUDIO=OFF -DSDL_RENDER=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
}

build_freetype() {
  cmake_package freetype "$(unpack freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
}

build_sdl2_ttf() {
  cmake_package sdl2_ttf "$(unpack libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$sysroot/lib/cmake/SDL2" \
    -Dfreetype_DIR="$sysroot/lib/cmake/freetype"
  # It installs no .pc file; the game finds it by pkg-config.
  cat >"$sysroot/lib/pkgconfig/SDL2_ttf.pc" <<EOF
prefix=$sysroot
Name: SDL2_ttf
Description: TrueType fonts for SDL2 (WebAssembly)
Version: 2.20.1
Requires: sdl2 freetype2
Libs: -L\${prefix}/lib -lSDL2_ttf
Cflags: -I\${prefix}/include/SDL2
EOF
}

build_bullet() {
  # Float precision, the three libraries the game links, no demos, extras or tests.
  cmake_package bullet "$(unpack bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF
}

build_ogg_vorbis() {
  cmake_package ogg "$(unpack libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
  cmake_package vorbis "$(unpack libvorbis)" -DOGG_ROOT="$sysroot"
}

build_sqlite() {
  local src
  local from=$SECONDS
  src=$(unpack sqlite3)
  # The amalgamation is generated with the host's compiler, then compiled alone with emcc.
  (cd "$src" && mkdir -p bld && cd bld && ../configure >/dev/null && make -j "$jobs" sqlite3.c &&
    emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DQS=0 \
      -c sqlite3.c -o sqlite3.o && emar rcs "$sysroot/lib/libsqlite3.a" sqlite3.o &&
    cp sqlite3.h sqlite3ext.h "$sysroot/include/") >"$work/sqlite.log" 2>&1 ||
    { tail -30 "$work/sqlite.log" >&2; return 1; }
  log "sqlite: built in $((SECONDS - from)) s"
  cat >"$sysroot/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$sysroot
Name: SQLite
Description: SQL database engine (WebAssembly)
Version: 3.40.1
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
EOF
}

build_pugixml() {
  # The -dev package has headers only; the library comes from the source package.
  cmake_package pugixml "$(unpack pugixml)" -DPUGIXML_BUILD_TESTS=OFF
}

mkdir -p "$sysroot/include" "$sysroot/lib/pkgconfig"
# Independent chains run side by side: the configure steps are mostly serial.
pids=()
(build_zlib && build_freetype) &
pids+=($!)
(build_sdl2) &
pids+=($!)
(build_bullet) &
pids+=($!)
(build_ogg_vorbis && build_sqlite && build_pugixml) &
pids+=($!)
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed -eq 0 ] && build_sdl2_ttf || failed=1
if [ $failed -ne 0 ]; then
  log "failed; the logs are in $work"
  exit 1
fi
[ -n "${SKYRAMP_WEB_KEEP_WORK:-}" ] || rm -rf "$work"
touch "$sysroot/.done"
log "done in $((SECONDS - started)) s"
echo "$sysroot"
