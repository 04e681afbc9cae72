#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the installed tree, and
# runs it headless from another folder; then builds the Debian package,
# checks its files, fields and dependencies, installs it with dpkg into a
# scratch root and runs that copy too. (./do package also runs lintian on
# it.) Usage: install_test.sh BUILD_DIR [HARDENED: 1 when the build has
# the hardening flags]
set -euo pipefail
build=$(cd "$1" && pwd)
hardened=${2:-0}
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
# What every install holds (the program in games/, as Debian has its games).
installed=(games/ragdoll-ring share/ragdoll-ring/content/build.json share/ragdoll-ring/content/scenes/2_twoPlayer.json
  share/applications/ragdoll-ring.desktop share/icons/hicolor/scalable/apps/ragdoll-ring.svg
  share/man/man6/ragdoll-ring.6.gz share/doc/ragdoll-ring/copyright share/doc/ragdoll-ring/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do installed+=("share/icons/hicolor/${size}x$size/apps/ragdoll-ring.png"); done
for f in "${installed[@]}"; do
  [[ -e $tmp/prefix/$f ]] || fail "cmake --install did not put $f"
done
# Each icon is a PNG of the size its folder names.
for size in 16 256; do
  file "$tmp/prefix/share/icons/hicolor/${size}x$size/apps/ragdoll-ring.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size}x$size icon is not a $size px PNG"
done
# The manual page is the program's own --help, and names its version.
zcat "$tmp/prefix/share/man/man6/ragdoll-ring.6.gz" >"$tmp/man"
grep -q '^\.TH RAGDOLL-RING "6"' "$tmp/man" || fail "the manual page is not ragdoll-ring(6)"
version=$("$tmp/prefix/games/ragdoll-ring" --version | awk '{print $2}')
grep -q "Ragdoll Ring $version" "$tmp/man" || fail "the manual page does not name version $version"
grep -q 'data\\-dir' "$tmp/man" || fail "the manual page lacks the options of --help"
zcat "$tmp/prefix/share/doc/ragdoll-ring/changelog.gz" >"$tmp/changelog"
[[ $(head -n1 "$tmp/changelog") == "ragdoll-ring ($version) "* ]] || fail "the changelog's newest entry is not $version"
grep -q '^Exec=ragdoll-ring$' "$tmp/prefix/share/applications/ragdoll-ring.desktop" || fail "desktop entry has no Exec"
grep -q '^Icon=ragdoll-ring$' "$tmp/prefix/share/applications/ragdoll-ring.desktop" || fail "desktop entry has no Icon"
desktop-file-validate "$tmp/prefix/share/applications/ragdoll-ring.desktop" >"$tmp/dfv" 2>&1 || true
[[ ! -s $tmp/dfv ]] || fail "desktop-file-validate: $(cat "$tmp/dfv")"
mv "$tmp/prefix" "$tmp/moved"
run_headless "$tmp/moved/games/ragdoll-ring"
# It is the installed content that ran: spoil it and the run must say so.
echo '{' >"$tmp/moved/share/ragdoll-ring/content/build.json"
if (cd "$tmp/elsewhere" && "$tmp/moved/games/ragdoll-ring" --headless --seconds 1 --data-dir "$tmp/data-x") 2>"$tmp/err"; then
  fail "the moved program ran without its own content"
fi
grep -q "$tmp/moved/share/ragdoll-ring/content/build.json" "$tmp/err" || fail "unexpected error: $(cat "$tmp/err")"
# --content still chooses.
mkdir -p "$tmp/data-c"
(cd "$tmp/elsewhere" && "$tmp/moved/games/ragdoll-ring" --headless --seconds 0.5 --data-dir "$tmp/data-c" \
  --content "$source_dir/content") >/dev/null || fail "--content did not override"

# ---- the Debian package ----
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >/dev/null
deb=$(ls "$tmp"/pkg/ragdoll-ring_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/files"
for f in "${installed[@]}"; do
  grep -qxF "./usr/$f" "$tmp/files" || fail "the package lacks /usr/$f"
done
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "the package is not in the games section"
[[ -n $(dpkg-deb -f "$deb" Description | sed 1d) ]] || fail "the package has no long description"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\.[^@\ ]+\>$ ]] || fail "the package's maintainer is not \"Name <address>\": $maintainer"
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
run_headless "$tmp/root/usr/games/ragdoll-ring"
# A hardened build (all but the sanitizers') is hardened as Debian's
# packages are: position-independent, relocations read-only and bound at
# start-up, the stack protector in use.
[[ ${hardened:-0} == 1 ]] || { echo "install test: ok ($(basename "$deb"), not a hardened build)"; exit 0; }
elf=$(readelf -d -lW --dyn-syms "$tmp/root/usr/games/ragdoll-ring")
grep -q 'FLAGS_1.*NOW.*PIE' <<<"$elf" || fail "the program is not PIE with bind-now"
grep -q GNU_RELRO <<<"$elf" || fail "the program has no RELRO"
grep -q __stack_chk_fail <<<"$elf" || fail "the program has no stack protector"
echo "install test: ok ($(basename "$deb"))"
