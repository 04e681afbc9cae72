#!/usr/bin/env bash
# One entry point for setting up, building, playing and testing Ragdoll Ring
# on Debian 12.
#   ./do play [game options]   install what is missing, build, play
#   ./do test [--sanitize]     install what is missing, build, run every test
#   ./do build [--sanitize]    install what is missing and build
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev libsdl2-dev libsdl2-mixer-dev nlohmann-json3-dev libstb-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool
)

need_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]} == 0)); then return 0; fi
  if [[ $(id -u) -eq 0 ]]; then
    echo "do: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

njobs() { nproc 2>/dev/null || echo 2; }

build() {
  local dir=$1; shift
  if [[ ! -f $dir/build.ninja ]]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$(njobs)"
}

cmd=${1:-help}; shift || true
case $cmd in
  build)
    need_packages
    if [[ ${1:-} == --sanitize ]]; then build build-sanitize -DRR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    else build build; fi
    ;;
  play)
    need_packages
    build build
    if ! compgen -G "src/platform/window/*.cpp" >/dev/null; then
      # No window backend in this tree yet: run the build order headless.
      echo "do: this build has no window yet; running the build order headless for 10 s"
      exec ./build/ragdoll-ring --headless --seconds 10 --events - "$@"
    fi
    exec ./build/ragdoll-ring "$@"
    ;;
  test)
    need_packages
    dir=build; opts=()
    if [[ ${1:-} == --sanitize ]]; then
      dir=build-sanitize; opts=(-DRR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
      export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
      export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
      export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
      shift
    fi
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
    "${preload[@]}" ctest --output-on-failure -j "$(njobs)" --timeout 600 "$@"
    ;;
  *)
    sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
    [[ $cmd == help || $cmd == --help ]] || exit 2
    ;;
esac
