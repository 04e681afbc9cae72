#!/usr/bin/env bash
# Checks the include layering of a source tree (app -> game -> platform ->
# libraries); the test run calls it on src/. The build's include folders
# already refuse most wrong includes; this also catches what they cannot see:
#  - a platform file that includes game or app code;
#  - game or app code that includes an engine internal (a header in a
#    platform module's internal/ folder);
#  - a game-facing platform header (one at the top of a module folder) that
#    includes an engine internal or a library header (Bullet, SDL, GL, JSON,
#    stb), which game code would then compile against.
# Prints one line per wrong include (file:line: what is wrong) and exits 1 if
# there is any, 0 when the tree is clean.
#   layering_check.sh SRC_DIR
set -euo pipefail

if (($# != 1)) || [[ ! -d $1/platform ]]; then
  echo "usage: layering_check.sh SRC_DIR (a folder with platform/ in it)" >&2
  exit 2
fi
root=${1%/}

# Library headers that stay behind the engine layer.
library='^(bt[A-Z]|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|SDL|GL/|GLES|EGL/|KHR/|glad/|nlohmann/|stb)'

bad=0
report() {
  echo "$1: $2"
  bad=1
}

# Every include of a file, as "line<TAB>target".
includes() {
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$1" |
    sed -E 's@^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*@\1\t\2@' || true
}

# A header in a module's own subfolder: platform/<module>/internal/x.h.
is_internal() { [[ $1 == platform/*/*/* ]]; }

while IFS= read -r -d '' file; do
  rel=${file#"$root"/}
  top=${rel%%/*}
  game_facing=0
  [[ $rel == platform/*/*.h && $rel != platform/*/*/* ]] && game_facing=1
  while IFS=$'\t' read -r line target; do
    where="$rel:$line"
    if [[ $top == platform ]]; then
      if [[ $target == */* && ${target%%/*} != platform && -d $root/${target%%/*} ]]; then
        report "$where" "engine code includes game code \"$target\" (nothing in platform/ knows the game)"
      fi
      if ((game_facing)); then
        if is_internal "$target"; then
          report "$where" "game-facing header includes the engine internal \"$target\""
        elif [[ $target =~ $library ]]; then
          report "$where" "game-facing header includes the library header <$target> (keep it in a .cpp or internal/ header)"
        fi
      fi
    elif [[ $target == platform/* ]] && is_internal "$target"; then
      report "$where" "game code includes the engine internal \"$target\" (use the header at the top of the module)"
    fi
  done < <(includes "$file")
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

exit $bad
