#!/usr/bin/env bash
# One entry point for setting up, building, playing and testing Ragdoll Ring
# on Debian 12; `./do help` lists the commands.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

# What every command needs on a fresh Debian 12: the build, the tests (Xvfb,
# xdotool, clang-format for the format check), the window's icon and the
# man page made at build time (rsvg-convert, help2man), and the package's
# own tools (file for CPack, desktop-file-validate for the install test).
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev libsdl2-dev nlohmann-json3-dev libstb-dev
  libgl-dev libegl-dev libopengl-dev libgl1-mesa-dri libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool clang-format
  file librsvg2-bin help2man desktop-file-utils
)

# The fuzz build's compiler and libFuzzer (./do fuzz only).
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# Debian's package checker (./do package only).
PACKAGE_PACKAGES=(lintian)
# What makes the fresh root (./do fresh-check only).
FRESH_PACKAGES=(debootstrap)

# The web build (./do web): the compiler, dpkg-source for Debian's SDL2 and
# Bullet sources, pyftsubset for the fonts; its tests drive Debian's chromium.
WEB_PACKAGES=(emscripten dpkg-dev fonttools)
WEB_TEST_PACKAGES=(chromium)

# Installs what of the given packages is missing.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]} == 0)); then return 0; fi
  # Root installs them; anyone else is given the same command to run.
  if [[ $(id -u) -eq 0 ]]; then
    echo "do: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
}

# Every command's packages, and the given ones.
need_packages() { install_missing "${PACKAGES[@]}" "$@"; }

njobs() { nproc 2>/dev/null || echo 2; }

usage() {
  cat <<'TXT'
usage: ./do COMMAND [options]
  play [game options]            install what is missing, build the game, play
  test [--sanitize] [-- ARGS]    install what is missing, build everything, run every
                                 test (ARGS go to ctest, e.g. -- -R Fighter)
  test --web                     build the web version and run its tests: a whole
                                 autoplay match in node, the page in headless chromium
  web [--serve] [--port N]       build the game for browsers into build-web/ (SDL2 and
      [--bench]                  Bullet built from Debian's sources, cached in
                                 build-web-deps/); --serve then serves it on 127.0.0.1
                                 (the first free port from 8080, or N); --bench adds
                                 build-web/bench/physics_step (bench/web/compare.js
                                 runs it beside the desktop's)
  build [--sanitize]             install what is missing and build everything
  package                        build the game and its Debian package
                                 (build/packages/ragdoll-ring_*.deb) and check it
                                 with lintian (fails on an error or a warning)
  format                         format the C++ with .clang-format (the test run
                                 checks it)
  stats [N] [options]            play N autoplay matches (default 20) of each fight
                                 scene in parallel, headless, one seed a match, and
                                 print their statistics (--json, --scene NAME,
                                 --jobs J, --seed S, --keep DIR; game options
                                 after --; see tools/fight_stats.cpp)
  fuzz [SECONDS]                 build the fuzz targets (clang, libFuzzer, ASan, UBSan)
                                 into build-fuzz/ and run each for SECONDS (default 60),
                                 all at once; fails on any finding
  soak [N]                       N sanitised autoplay matches (default 8, the two fight
                                 scenes in turns) with random
                                 seeds, in parallel; fails on a sanitizer report, a
                                 non-zero exit, or non-finite or runaway event values
  killtest [N]                   kill a preferences writer at N random moments (default
                                 200) and load the file after each; fails on a damaged load
  fresh-check [--fuzz] [--keep] [--new-base]
                                 as root: make a fresh minimal Debian 12 root
                                 (debootstrap, in build-fresh/), add git, clone this
                                 commit and run the README's quick start in it
                                 (./do play headless, ./do test), then ./do package;
                                 install the package in a second fresh root and run
                                 it as a normal user, headless and under Xvfb, then
                                 purge it; prints the times (not part of ./do test;
                                 see tools/fresh_check.sh)
  help                           this text
TXT
}

# Configures the build folder once, then builds the given targets (all when none).
build() {
  local dir=$1; shift
  local config=() targets=()
  while (($#)); do
    case $1 in
      -D*) config+=("$1") ;;
      *) targets+=(--target "$1") ;;
    esac
    shift
  done
  if [[ ! -f $dir/build.ninja ]]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "${config[@]}" >/dev/null
  fi
  cmake --build "$dir" -j "$(njobs)" "${targets[@]}"
}

SANITIZE_CONFIG=(-DRR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
# Warnings are the gcc build's gate; clang has a few of its own (a coroutine
# that starts itself again reads as endless recursion to it).
FUZZ_CONFIG=(-DRR_FUZZ=ON -DRR_WERROR=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# The web build: Debian's SDL2 and Bullet sources built for the web (once;
# tools/web/deps.sh keeps them), the fonts cut to the game's glyphs, then
# the game with emscripten into build-web/.
WEB_CONFIG=(-DCMAKE_BUILD_TYPE=Release -DRR_WEB_PREFIX="$ROOT/build-web-deps/prefix"
  -DRR_WEB_FONTS="$ROOT/build-web-deps/fonts" -DRR_CONTENT_DIR=/content
  # Warnings are the gcc build's gate (clang has a few of its own, as for the fuzz build).
  -DRR_WERROR=OFF
  # The hardening of Debian's packages guards native code (stack guards and
  # clash probes, read-only relocations); WebAssembly's own sandbox has
  # neither the stack nor the relocations they guard, and the guards cost time.
  -DRR_HARDENING=OFF)
build_web() {
  need_packages "${WEB_PACKAGES[@]}"
  # Debian's emscripten runs its JavaScript tools with node and finds their
  # modules (acorn) in Debian's folder, which another vendor's node does not search.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  tools/web/deps.sh build-web-deps "$@"
  tools/web/fonts.sh build-web-deps/fonts
  if [[ ! -f build-web/build.ninja ]]; then
    emcmake cmake -S "$ROOT" -B build-web -G Ninja "${WEB_CONFIG[@]}" >/dev/null
  fi
  cmake --build build-web -j "$(njobs)"
}

sanitizer_env() {
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}

# A whole number >= 1 or the default.
count_arg() {
  local what=$1 default=$2 value=${3:-}
  if [[ -z $value ]]; then echo "$default"; return; fi
  if [[ ! $value =~ ^[0-9]+$ ]] || ((value < 1)); then
    echo "do: $what needs a whole number >= 1, not '$value'" >&2
    exit 2
  fi
  echo "$value"
}

cmd=${1:-help}; shift || true
case $cmd in
  build)
    sanitize=0
    for a in "$@"; do
      case $a in
        --sanitize) sanitize=1 ;;
        *) echo "do: build: unknown option '$a'" >&2; usage >&2; exit 2 ;;
      esac
    done
    need_packages >&2
    # Build lines go to stderr, like every command's.
    if ((sanitize)); then build build-sanitize "${SANITIZE_CONFIG[@]}" >&2; else build build >&2; fi
    ;;
  play)
    need_packages >&2
    # Only the game program: the tests and benchmarks are for ./do test. The
    # build's lines go to stderr so that `--events -` is clean JSON.
    build build ragdoll-ring >&2
    exec ./build/ragdoll-ring "$@"
    ;;
  test)
    dir=build; opts=(); ctest_args=()
    if [[ ${1:-} == --web ]]; then
      if (($# > 1)); then echo "do: test --web takes no more options" >&2; usage >&2; exit 2; fi
      need_packages "${WEB_TEST_PACKAGES[@]}" >&2
      build_web >&2
      # The desktop program too: the two must give the same fights.
      build build ragdoll-ring >&2
      exec tests/web/run.sh build-web build/ragdoll-ring
    fi
    while (($#)); do
      case $1 in
        --sanitize) dir=build-sanitize; opts=("${SANITIZE_CONFIG[@]}") ;;
        --) shift; ctest_args=("$@"); break ;;
        *) echo "do: test: unknown option '$1' (ctest options go after --)" >&2; usage >&2; exit 2 ;;
      esac
      shift
    done
    need_packages
    if [[ $dir == build-sanitize ]]; then sanitizer_env; fi
    build "$dir" "${opts[@]}"
    cd "$dir"
    preload=()
    if [[ $dir == build-sanitize ]]; then
      # EGL and GLX open Mesa's software driver and close it again at exit;
      # what the driver still held then looks leaked from a module that is
      # gone, where no suppression can name it. Kept loaded for the whole
      # run, the leak check sees through it. (It is loaded ahead of the
      # sanitizer runtime, hence verify_asan_link_order=0.)
      dri=/usr/lib/$(gcc -dumpmachine)/dri/swrast_dri.so
      if [[ -f $dri ]]; then
        preload=(env "LD_PRELOAD=$dri" "ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0")
      fi
    fi
    "${preload[@]}" ctest --output-on-failure -j "$(njobs)" --timeout 600 "${ctest_args[@]}"
    ;;
  web)
    serve=0; port=(); deps=()
    while (($#)); do
      case $1 in
        --serve) serve=1 ;;
        --bench) deps=(--bench) ;;
        --port)
          if [[ ! ${2:-} =~ ^[0-9]+$ ]] || ((${2} > 65535)); then
            echo "do: web: --port needs a port number, not '${2:-}'" >&2
            exit 2
          fi
          port=(--port "$2"); shift ;;
        *) echo "do: web: unknown option '$1'" >&2; usage >&2; exit 2 ;;
      esac
      shift
    done
    if ((${#port[@]})) && ((!serve)); then echo "do: web: --port goes with --serve" >&2; exit 2; fi
    # A library added (--bench) is found when the build is configured again.
    if ((${#deps[@]})) && ! grep -qs physics_step build-web/build.ninja; then rm -f build-web/build.ninja; fi
    build_web "${deps[@]}" >&2
    if ((serve)); then exec python3 packaging/web/serve.py build-web "${port[@]}"; fi
    echo "do: the web build is in build-web/ (./do web --serve to play it here)" >&2
    ;;
  package)
    if (($#)); then echo "do: package takes no options" >&2; usage >&2; exit 2; fi
    need_packages "${PACKAGE_PACKAGES[@]}"
    # What the package installs: the game, its man page and icons.
    build build ragdoll-ring rr_install_files
    rm -f "$ROOT"/build/packages/*.deb
    (cd build && cpack -G DEB -B "$ROOT/build/packages" >/dev/null)
    deb=$(ls "$ROOT"/build/packages/*.deb)
    # Debian's checks: an error or a warning fails the command.
    lintian --fail-on error,warning "$deb"
    echo "$deb"
    ;;
  fresh-check)
    install_missing "${FRESH_PACKAGES[@]}"
    exec tools/fresh_check.sh "$@"
    ;;
  stats)
    need_packages
    # The build's lines go to stderr: stdout is the table (or the JSON).
    build build ragdoll-ring fight_stats >&2
    n=20
    if [[ ${1:-} =~ ^[0-9]+$ ]]; then n=$1; shift; fi
    exec build/tools/fight_stats --matches "$n" "$@"
    ;;
  format)
    if (($#)); then echo "do: format takes no options" >&2; usage >&2; exit 2; fi
    need_packages
    exec tools/format.sh
    ;;
  fuzz)
    if (($# > 1)); then echo "do: fuzz takes at most SECONDS" >&2; usage >&2; exit 2; fi
    seconds=$(count_arg fuzz 60 "${1:-}")
    need_packages "${FUZZ_PACKAGES[@]}"
    build build-fuzz "${FUZZ_CONFIG[@]}"
    exec tools/fuzz.sh build-fuzz "$seconds"
    ;;
  soak)
    if (($# > 1)); then echo "do: soak takes at most N" >&2; usage >&2; exit 2; fi
    n=$(count_arg soak 8 "${1:-}")
    need_packages
    build build-sanitize "${SANITIZE_CONFIG[@]}" ragdoll-ring soak_check
    sanitizer_env
    exec tools/soak.sh build-sanitize "$n"
    ;;
  killtest)
    if (($# > 1)); then echo "do: killtest takes at most N" >&2; usage >&2; exit 2; fi
    n=$(count_arg killtest 200 "${1:-}")
    need_packages
    build build prefs_kill
    exec build/tools/prefs_kill "$n"
    ;;
  help|--help|-h)
    usage
    ;;
  *)
    echo "do: unknown command '$cmd'" >&2
    usage >&2
    exit 2
    ;;
esac
