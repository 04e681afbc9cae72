#!/usr/bin/env bash
# The set-up check on a truly fresh Debian 12 (./do fresh-check): what a new
# player meets, on a machine that has nothing the project installed.
#
#   1. A minimal Debian 12 root (debootstrap --variant=minbase bookworm) in
#      build-fresh/base, made once and never entered (--new-base makes it
#      again), copied to build-fresh/root for each run.
#   2. git, and nothing else, added with apt-get; this repository's current
#      commit cloned into /root/ragdoll-ring (a commit: changes not committed
#      are not in it).
#   3. The README's quick start there, as root: ./do play with the README's
#      headless example (its stdout must be JSON event lines only, ending
#      in a clean exit), then ./do test (first building, then the tests run
#      without network: each root's Xvfb servers then have X display names of
#      their own, apart from the host's and other developers').
#   4. ./do package in the same root (lintian must find no error or warning);
#      with --fuzz also ./do fuzz 10.
#   5. The package installed with apt-get in a second fresh copy of the base
#      (build-fresh/pkgroot), run by a normal user, headless and in a window
#      under Xvfb (the window's icon read with xprop, PLAY clicked and F12
#      pressed with xdotool, the screenshot kept as build-fresh/window.png),
#      then purged: no file of it may be left.
#
# Every stage's output goes to build-fresh/logs/; the times, the lintian
# output and the xprop line are printed at the end. /proc, /sys, /dev,
# /dev/pts and /dev/shm are mounted into a root while it is used and always
# unmounted again (on failure and on Ctrl-C too); packages apt-get fetched
# are kept in build-fresh/apt-archives for the next run. The roots are
# removed after a run that passed, unless --keep.
#
#   tools/fresh_check.sh [--fuzz] [--keep] [--new-base]      (as root)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

fuzz=0 keep=0 new_base=0
for a in "$@"; do
  case $a in
    --fuzz) fuzz=1 ;;
    --keep) keep=1 ;;
    --new-base) new_base=1 ;;
    *) echo "fresh-check: unknown option '$a' (--fuzz, --keep, --new-base)" >&2; exit 2 ;;
  esac
done
if [[ $(id -u) -ne 0 ]]; then
  echo "fresh-check: needs root (debootstrap, chroot and mounts); run it with sudo" >&2
  exit 2
fi

mirror=http://deb.debian.org/debian
work=$src/build-fresh
base=$work/base root=$work/root pkgroot=$work/pkgroot
archives=$work/apt-archives logs=$work/logs
commit=$(git rev-parse HEAD)
mkdir -p "$work" "$archives/partial" "$logs"
rm -f "$logs"/*.log

# ---- mounts, always undone ------------------------------------------------------
mounts=()
stage_pid=
mounted_below() { awk -v r="$1" '$2 == r || index($2, r "/") == 1 {print $2}' /proc/self/mounts; }
# Processes this check started inside a root (a stage stopped half-way, an
# Xvfb a killed test left): asked to end, then killed.
processes_in() {
  local p
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/root" 2>/dev/null) == "$1" ]] && echo "${p#/proc/}"
  done
  return 0
}
end_processes_in() {
  local r=$1 pids tries
  pids=$(processes_in "$r")
  [[ -n $pids ]] || return 0
  kill -TERM $pids 2>/dev/null || true
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.5
    pids=$(processes_in "$r")
    [[ -n $pids ]] || return 0
  done
  kill -KILL $pids 2>/dev/null || true
  sleep 0.5
}
unmount_all() {
  local i
  if [[ -n $stage_pid ]]; then
    kill -TERM "$stage_pid" 2>/dev/null || true
    stage_pid=
  fi
  ((${#mounts[@]})) || return 0
  end_processes_in "$root"
  end_processes_in "$pkgroot"
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || echo "fresh-check: cannot unmount ${mounts[i]}" >&2
  done
  mounts=()
}
# A stage runs in the background while the script waits for it, so that
# Ctrl-C stops the check at once (apt-get, dpkg and bash in a root would
# otherwise carry on to the stage's end): what runs in the roots is ended,
# then everything is unmounted. A root left half-made is removed by the next run.
trap unmount_all EXIT
trap 'echo "fresh-check: stopped; ending what runs in the roots and unmounting" >&2; exit 130' INT
trap 'exit 143' TERM

mount_into() {
  local r=$1 d
  mount -t proc proc "$r/proc" && mounts+=("$r/proc")
  for d in sys dev dev/pts dev/shm; do
    mount --bind "/$d" "$r/$d" && mounts+=("$r/$d")
  done
  mount --bind "$archives" "$r/var/cache/apt/archives" && mounts+=("$r/var/cache/apt/archives")
}
# A root is removed only with nothing mounted in it (a bound /dev would
# otherwise be emptied with it).
remove_root() {
  local r=$1
  [[ -e $r ]] || return 0
  if [[ -n $(mounted_below "$r") ]]; then
    echo "fresh-check: $r still has mounts in it; not removing it:" $(mounted_below "$r") >&2
    exit 1
  fi
  rm -rf --one-file-system "$r"
}

# A command in a root, with the clean environment of a fresh root shell.
in_root() {
  local r=$1
  shift
  chroot "$r" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
# The same without network: the root's own loopback and its own abstract
# socket names (X displays).
in_root_offline() {
  local r=$1
  shift
  unshare --net -- sh -c 'ip link set lo up 2>/dev/null || true; exec "$@"' sh \
    chroot "$r" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# ---- stages, timed --------------------------------------------------------------
times=()
now() { date +%s.%N; }
# stage NAME COMMAND...: runs it with its output in logs/NAME.log (stdout
# to $stage_out instead when set); a failure shows the log's end.
stage() {
  local name=$1 log t0 t1 secs
  shift
  log=$logs/$(sed -E 's/[^a-zA-Z0-9]+/-/g; s/^-//; s/-$//' <<<"$name").log
  echo "fresh-check: $name ..."
  t0=$(now)
  "$@" >"${stage_out:-$log}" 2>>"$log" </dev/null &
  stage_pid=$!
  if ! wait "$stage_pid"; then
    stage_pid=
    echo "fresh-check: $name FAILED; the end of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
  stage_pid=
  t1=$(now)
  secs=$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.0f", b - a}')
  times+=("$(printf '  %-46s %6s s' "$name" "$secs")")
  echo "fresh-check: $name: $secs s"
}

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
echo "fresh-check: commit $commit"
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  echo "fresh-check: note: changes not committed are not part of the check" >&2
fi

# 1. The base root, and a fresh copy of it.
end_processes_in "$root"
end_processes_in "$pkgroot"
remove_root "$root"
remove_root "$pkgroot"
if ((new_base)) || [[ ! -x $base/bin/sh ]]; then
  remove_root "$base"
  remove_root "$base.new"
  mkdir -p "$work/debootstrap-debs"
  stage "debootstrap --variant=minbase bookworm" \
    debootstrap --variant=minbase --cache-dir="$work/debootstrap-debs" bookworm "$base.new" "$mirror"
  mv "$base.new" "$base"
fi
stage "copy of the fresh root" cp -a "$base" "$root"
mount_into "$root"

# 2. git only, and the clone.
stage "apt-get install git" in_root "$root" sh -c \
  'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git'
git bundle create "$root/root/ragdoll-ring.bundle" HEAD 2>"$logs/bundle.log"
stage "git clone" in_root "$root" sh -c \
  'git clone -q /root/ragdoll-ring.bundle /root/ragdoll-ring 2>&1 && git -C /root/ragdoll-ring rev-parse HEAD'
[[ $(in_root "$root" git -C /root/ragdoll-ring rev-parse HEAD) == "$commit" ]] || {
  echo "fresh-check: the clone is not at $commit" >&2
  exit 1
}

# 3. The README's quick start: ./do play (headless), ./do test.
events=$work/play.events
stage_out=$events stage "./do play --headless (the README's example)" in_root "$root" sh -c \
  'cd /root/ragdoll-ring && ./do play --headless --scene Sandbox --seconds 10 --keys "c@1-6" --events -'
# stdout is the event stream alone: one JSON object a line, the last the exit.
if grep -qvE '^\{"ev":"[a-zA-Z]+","frame":[0-9]+,"t":[-0-9.e]+[,}]' "$events"; then
  echo "fresh-check: ./do play --events - printed more than event lines:" >&2
  grep -vE '^\{"ev":' "$events" | head -n 5 >&2
  exit 1
fi
grep -q '"ev":"scene".*"name":"Sandbox"' "$events" || { echo "fresh-check: no Sandbox scene line" >&2; exit 1; }
tail -n 1 "$events" | grep -q '"ev":"exit".*"status":0' || { echo "fresh-check: the run did not exit 0" >&2; exit 1; }
stage "./do test: install and build (-- -N)" in_root "$root" sh -c 'cd /root/ragdoll-ring && ./do test -- -N'
stage "./do test" in_root_offline "$root" sh -c 'cd /root/ragdoll-ring && ./do test'
grep -E 'tests passed|tests failed' "$logs/do-test.log" | tail -n 1 | sed 's/^/fresh-check: /'

# 4. The package, checked by lintian; the fuzz targets.
stage "./do package (lintian)" in_root "$root" sh -c 'cd /root/ragdoll-ring && ./do package'
deb=$(ls "$root"/root/ragdoll-ring/build/packages/ragdoll-ring_*.deb)
if ((fuzz)); then
  stage "./do fuzz 10" in_root "$root" sh -c 'cd /root/ragdoll-ring && ./do fuzz 10'
fi
unmount_all

# 5. The package on a second fresh root, played by a normal user, purged.
stage "copy of the fresh root (for the package)" cp -a "$base" "$pkgroot"
mount_into "$pkgroot"
cp "$deb" "$pkgroot/root/"
stage "apt-get install the package, xvfb, x11-utils, xdotool" in_root "$pkgroot" sh -c \
  'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
     /root/'"$(basename "$deb")"' xvfb xauth x11-utils xdotool && useradd -m player'
cat >"$pkgroot/home/player/window.sh" <<'EOF'
# In a window under Xvfb, as a new player: the intro, PLAY clicked, the main
# menu, F12 for a screenshot (into the preferences folder's screenshots/);
# the window's icon is read from the X server while it runs.
ragdoll-ring --seconds 18 2>"$HOME/window.err" &
game=$!
sleep 5
id=$(xwininfo -root -tree | awk '/"Ragdoll Ring"/ {print $1; exit}')
[ -n "$id" ] || { echo "no window"; kill "$game"; exit 1; }
xprop -id "$id" _NET_WM_ICON | head -n 1 | cut -c 1-80 >"$HOME/icon.txt"
xdotool mousemove --window "$id" 640 360 click 1
# The intro shows its logo for 4.7 s before the menu comes.
sleep 7
xdotool key --window "$id" F12
wait "$game"
EOF
chmod 644 "$pkgroot/home/player/window.sh"
stage "the player's headless run" in_root "$pkgroot" su -l player -c \
  'ragdoll-ring --headless --scene 2_twoPlayer --seconds 5 --events - | tail -n 1 | grep -q "\"status\":0" &&
   test -f "$HOME/.local/share/ragdoll-ring/prefs.txt" && command -v ragdoll-ring'
stage "the player's window under Xvfb" in_root_offline "$pkgroot" su -l player -c 'xvfb-run -a sh "$HOME/window.sh"'
icon=$(cat "$pkgroot/home/player/icon.txt" 2>/dev/null || true)
[[ $icon == *"Icon ("* ]] || { echo "fresh-check: the window has no icon (_NET_WM_ICON: '$icon')" >&2; exit 1; }
shot=$pkgroot/home/player/.local/share/ragdoll-ring/screenshots/shot-001.png
[[ -f $shot ]] || { echo "fresh-check: F12 saved no screenshot in the preferences folder" >&2; exit 1; }
cp "$shot" "$work/window.png"
in_root "$pkgroot" dpkg-query -L ragdoll-ring >"$work/package-files"
stage "apt-get purge the package" in_root "$pkgroot" sh -c \
  'DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ragdoll-ring && ! dpkg-query -W ragdoll-ring 2>/dev/null'
left=()
while IFS= read -r f; do
  [[ -e $pkgroot$f && ! -d $pkgroot$f ]] && left+=("$f")
done <"$work/package-files"
((${#left[@]} == 0)) || { echo "fresh-check: the purge left ${left[*]}" >&2; exit 1; }
unmount_all

# ---- the summary ---------------------------------------------------------------------
lintian_said=$(grep -E '^[EWIN]: ' "$logs/do-package-lintian.log" || true)
echo
echo "fresh-check: passed, commit $commit"
printf '%s\n' "${times[@]}"
echo "  load average at the start $load_start, at the end $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo "  lintian: ${lintian_said:-nothing to say}"
echo "  the window's icon: $icon"
echo "  the main menu after PLAY, saved with F12: $work/window.png"
if ((!keep)); then
  remove_root "$root"
  remove_root "$pkgroot"
else
  echo "  the roots are kept: $root, $pkgroot"
fi
