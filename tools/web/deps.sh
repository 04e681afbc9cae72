#!/usr/bin/env bash
# Builds the libraries the web build links, SDL2 and Bullet, for WebAssembly
# with emscripten, from Debian's own source packages, into DIR:
#
#   DIR/apt/       a private apt configuration with the deb-src lines of the
#                  machine's Debian sources (the machine's /etc/apt is left as
#                  it is); apt checks the downloads against Debian's signed
#                  indexes
#   DIR/src/       the unpacked source packages
#   DIR/prefix/    include/ and lib/ of the built libraries
#   DIR/built      what was built (versions, compiler, flags): a second run
#                  with the same recipe does nothing
#
# Only the Bullet libraries the game links are built (LinearMath,
# BulletCollision, BulletDynamics), and SDL2 without the parts the browser
# has no use for. With --bench, Google Benchmark too (Debian's source
# package "benchmark"), for the benchmarks' web build.
#   deps.sh DIR [--bench]
set -euo pipefail
dir=$(realpath -m "$1")
bench=0
if [[ ${2:-} == --bench ]]; then bench=1; fi
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir"

# The flags both libraries are compiled with; the game's own CMake sets the
# same maths flags (no fused multiply-add: the same fight on every build).
CFLAGS_WEB="-O3 -ffp-contract=off"
BULLET_FLAGS="$CFLAGS_WEB"
recipe="emcc $(emcc -dumpversion) | $CFLAGS_WEB | $(sha256sum "$here/deps.sh" | cut -c1-16)"
if [[ -f $dir/built && $(head -1 "$dir/built") == "$recipe" ]]; then
  if ((!bench)) || [[ -f $dir/prefix/lib/libbenchmark.a ]]; then exit 0; fi
  recipe_done=1
fi
recipe_done=${recipe_done:-0}
if ((!recipe_done)); then rm -f "$dir/built"; fi

# ---- the source packages, through a private apt configuration ----
apt=$dir/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$apt/preferences.d"
# deb-src twins of the machine's Debian entries (one-line and deb822 files);
# another vendor's repository may carry no sources, so only Debian's are taken.
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+(.*\/debian(-security)?\/?[[:space:]].*)$/deb-src \1/p' "$f"
  done
} >"$apt/sources.list.d/debian-src.list"
: >"$apt/sources.list.d/debian-src.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f $f ]] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)URIs:[^\n]*\/debian(-security)?\/?([ \n]|$)/ && /(^|\n)Types:[^\n]*deb/ && !/(^|\n)Enabled:[ ]*no/ {
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$apt/sources.list.d/debian-src.sources"
done
if [[ ! -s $apt/sources.list.d/debian-src.list && ! -s $apt/sources.list.d/debian-src.sources ]]; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "deb-src http://deb.debian.org/debian $codename main" >"$apt/sources.list.d/debian-src.list"
fi
APT_OPTS=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources.list.d"
  -o "Dir::Etc::Preferences=/dev/null" -o "Dir::Etc::PreferencesParts=$apt/preferences.d"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Dir::State::status=/var/lib/dpkg/status"
  -o Debug::NoLocking=1)
APT=(apt-get -q "${APT_OPTS[@]}")
# When root, apt fetches as its own unprivileged user, which needs to write there.
if [[ $(id -u) -eq 0 ]] && id _apt >/dev/null 2>&1; then
  chown -R _apt "$apt/lists/partial" "$apt/cache/archives/partial"
fi
echo "web deps: reading Debian's source indexes" >&2
"${APT[@]}" update >"$apt/update.log" 2>&1 || { cat "$apt/update.log" >&2; exit 1; }

src=$dir/src
mkdir -p "$src"
fetch() {  # source package name -> unpacked folder (printed)
  local pkg=$1 version folder
  version=$(apt-cache "${APT_OPTS[@]}" showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  [[ -n $version ]] || { echo "web deps: Debian has no source package $pkg" >&2; exit 1; }
  folder=$src/$pkg-${version%%-*}
  folder=${folder%%+dfsg*}
  if [[ ! -f $folder/.unpacked ]]; then
    rm -rf "$folder" "$src/dl-$pkg"
    mkdir -p "$src/dl-$pkg"
    if [[ $(id -u) -eq 0 ]] && id _apt >/dev/null 2>&1; then chown _apt "$src/dl-$pkg"; fi
    echo "web deps: fetching $pkg $version" >&2
    (cd "$src/dl-$pkg" && "${APT[@]}" source --download-only "$pkg=$version") >"$src/dl-$pkg.log" 2>&1 ||
      { cat "$src/dl-$pkg.log" >&2; exit 1; }
    # apt checked the files against Debian's signed index: dpkg-source need not.
    dpkg-source --no-check -x "$src/dl-$pkg"/*.dsc "$folder" >/dev/null
    touch "$folder/.unpacked"
  fi
  echo "$folder"
}
prefix=$dir/prefix
jobs=$(nproc 2>/dev/null || echo 2)

# Google Benchmark, on its own when the libraries are built already.
build_benchmark() {
  local gb
  gb=$(fetch benchmark)
  echo "web deps: building Google Benchmark for the web" >&2
  emcmake cmake -S "$gb" -B "$dir/build-benchmark" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$CFLAGS_WEB -fwasm-exceptions" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
    -DBENCHMARK_ENABLE_LIBPFM=OFF -DBENCHMARK_INSTALL_DOCS=OFF -DGIT_VERSION=0.0.0 >"$dir/benchmark-configure.log" 2>&1 ||
    { tail -30 "$dir/benchmark-configure.log" >&2; exit 1; }
  cmake --build "$dir/build-benchmark" -j "$jobs" --target benchmark >"$dir/benchmark-build.log" 2>&1 ||
    { tail -30 "$dir/benchmark-build.log" >&2; exit 1; }
  cp "$dir/build-benchmark/src/libbenchmark.a" "$prefix/lib/"
  mkdir -p "$prefix/include/benchmark"
  cp "$gb"/include/benchmark/*.h "$prefix/include/benchmark/"
}
if ((recipe_done)); then
  build_benchmark
  exit 0
fi

sdl=$(fetch libsdl2)
bullet=$(fetch bullet)

rm -rf "$prefix"
mkdir -p "$prefix/lib" "$prefix/include"

# ---- SDL2: video (WebGL), events, touch, game controllers, audio ----
echo "web deps: building SDL2 for the web" >&2
emcmake cmake -S "$sdl" -B "$dir/build-sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$dir/sdl2-configure.log" 2>&1 ||
  { tail -30 "$dir/sdl2-configure.log" >&2; exit 1; }
cmake --build "$dir/build-sdl2" -j "$jobs" >"$dir/sdl2-build.log" 2>&1 || { tail -30 "$dir/sdl2-build.log" >&2; exit 1; }
cmake --install "$dir/build-sdl2" >/dev/null

# ---- Bullet: the three libraries the game links ----
echo "web deps: building Bullet for the web" >&2
emcmake cmake -S "$bullet" -B "$dir/build-bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$BULLET_FLAGS" -DCMAKE_CXX_FLAGS="$BULLET_FLAGS" \
  -DCMAKE_C_FLAGS_RELEASE="" -DCMAKE_CXX_FLAGS_RELEASE="" \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=OFF >"$dir/bullet-configure.log" 2>&1 ||
  { tail -30 "$dir/bullet-configure.log" >&2; exit 1; }
cmake --build "$dir/build-bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics \
  >"$dir/bullet-build.log" 2>&1 || { tail -30 "$dir/bullet-build.log" >&2; exit 1; }
mkdir -p "$prefix/include/bullet"
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
find "$dir/build-bullet" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;

# Header-only libraries the game compiles against, from the Debian packages
# the desktop build uses (nlohmann-json3-dev, libstb-dev).
mkdir -p "$prefix/include/json" "$prefix/include/stb"
cp -r /usr/include/nlohmann "$prefix/include/json/"
cp /usr/include/stb/*.h "$prefix/include/stb/"

if ((bench)); then build_benchmark; fi

{
  echo "$recipe"
  echo "sdl2: $(basename "$sdl"); bullet: $(basename "$bullet")"
} >"$dir/built"
echo "web deps: built in $prefix" >&2
