#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the installed tree, and
# runs it headless from another folder; then builds the Debian package,
# checks its files and dependencies, installs it with dpkg into a scratch
# root and runs that copy too. Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

# Runs an installed program from an unrelated folder; it must find the
# content beside itself.
run_headless() {
  local program=$1 data=$tmp/data-$RANDOM
  mkdir -p "$tmp/elsewhere" "$data"
  (cd "$tmp/elsewhere" && "$program" --headless --data-dir "$data" --scene 2_twoPlayer --seconds 1 --events -) \
    >"$tmp/out" 2>"$tmp/err" || fail "$program failed: $(cat "$tmp/err")"
  tail -n1 "$tmp/out" | grep -q '"ev":"exit".*"status":0' || fail "$program: no clean exit line"
}

# ---- cmake --install into a prefix, then move the whole tree ----
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/ragdoll-ring share/ragdoll-ring/content/build.json share/ragdoll-ring/content/scenes/2_twoPlayer.json \
  share/applications/ragdoll-ring.desktop share/icons/hicolor/scalable/apps/ragdoll-ring.svg; do
  [[ -e $tmp/prefix/$f ]] || fail "cmake --install did not put $f"
done
grep -q '^Exec=ragdoll-ring$' "$tmp/prefix/share/applications/ragdoll-ring.desktop" || fail "desktop entry has no Exec"
grep -q '^Icon=ragdoll-ring$' "$tmp/prefix/share/applications/ragdoll-ring.desktop" || fail "desktop entry has no Icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/prefix/share/applications/ragdoll-ring.desktop"
fi
mv "$tmp/prefix" "$tmp/moved"
run_headless "$tmp/moved/bin/ragdoll-ring"
# It is the installed content that ran: spoil it and the run must say so.
echo '{' >"$tmp/moved/share/ragdoll-ring/content/build.json"
if (cd "$tmp/elsewhere" && "$tmp/moved/bin/ragdoll-ring" --headless --seconds 1 --data-dir "$tmp/data-x") 2>"$tmp/err"; then
  fail "the moved program ran without its own content"
fi
grep -q "$tmp/moved/share/ragdoll-ring/content/build.json" "$tmp/err" || fail "unexpected error: $(cat "$tmp/err")"
# --content still chooses.
mkdir -p "$tmp/data-c"
(cd "$tmp/elsewhere" && "$tmp/moved/bin/ragdoll-ring" --headless --seconds 0.5 --data-dir "$tmp/data-c" \
  --content "$source_dir/content") >/dev/null || fail "--content did not override"

# ---- the Debian package ----
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >/dev/null
deb=$(ls "$tmp"/pkg/ragdoll-ring_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/files"
for f in ./usr/bin/ragdoll-ring ./usr/share/ragdoll-ring/content/build.json ./usr/share/applications/ragdoll-ring.desktop \
  ./usr/share/icons/hicolor/scalable/apps/ragdoll-ring.svg; do
  grep -qxF "$f" "$tmp/files" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2-2.0-0 libbullet3.24 libstdc++6 libgl1 libegl1 fonts-dejavu-core; do
  [[ $depends == *"$d"* ]] || fail "the package does not depend on $d ($depends)"
done
# Installed by dpkg into an empty scratch root (whose missing libraries are
# this machine's: the dependencies are checked above), it runs.
mkdir -p "$tmp/root/var/lib/dpkg/info" "$tmp/root/var/lib/dpkg/updates"
touch "$tmp/root/var/lib/dpkg/status"
dpkg --root="$tmp/root" --force-depends --force-not-root --log=/dev/null -i "$deb" >/dev/null 2>"$tmp/err" ||
  fail "dpkg could not install the package: $(cat "$tmp/err")"
run_headless "$tmp/root/usr/bin/ragdoll-ring"
echo "install test: ok ($(basename "$deb"))"
