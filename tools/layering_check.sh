#!/usr/bin/env bash
# Checks the include layering of a source tree (app -> game -> platform ->
# libraries); the test run calls it on src/. The build's include folders
# already refuse most wrong includes; this also catches what they cannot see:
#  - a platform file that includes game or app code;
#  - game or app code that includes an engine internal (a header in a
#    platform module's internal/ folder) or a library header (Bullet, SDL,
#    GL, JSON, stb: the engine layer wraps them);
#  - a game-facing platform header (one at the top of a module folder) that
#    includes an engine internal or a library header, which game code would
#    then compile against;
#  - a game folder that includes one of its own rank or of a higher rank
#    (the table below), app/ among them: the game's folders depend one way
#    down, so they never loop;
#  - a folder of the tree that has no rank in the table.
# Prints one line per wrong include (file:line: what is wrong) and exits 1 if
# there is any, 0 when the tree is clean.
#   layering_check.sh SRC_DIR
set -euo pipefail

if (($# != 1)) || [[ ! -d $1/platform ]]; then
  echo "usage: layering_check.sh SRC_DIR (a folder with platform/ in it)" >&2
  exit 2
fi
root=${1%/}

# The game's folders by rank, lowest first. A folder includes platform/ and
# folders of a lower rank only; folders of one rank never include each other.
#   frame       names code and content share, stored preference keys
#   matchstate  the match state, the two sides, the match record, and what
#               the fighters and the match ask of the components around them
#   fighter     the fighter body, the player and the computer fighter, limb
#               contacts, what the brains that jab share
#   combat ...  what works on the fighters: hit detectors, the computer
#               fighter's brain, cameras, the on-screen buttons and HUD bars,
#               scenery, sounds
#   autoplay, controls  press the on-screen buttons' handlers (touch/)
#   match       the match controller's behaviour
#   frontend    menus, settings panel, sparring fighters, intro, music
#   app         main(), options, the runtime, registration of every class
ranks=(
  "frame"
  "matchstate"
  "fighter"
  "combat bot cameras touch props sounds"
  "autoplay controls"
  "match"
  "frontend"
  "app"
)
declare -A rank_of=()
for ((i = 0; i < ${#ranks[@]}; ++i)); do
  for folder in ${ranks[i]}; do rank_of[$folder]=$i; done
done

# Library headers that stay behind the engine layer.
library='^(bt[A-Z]|Bullet|bullet/|LinearMath/|BulletCollision/|BulletDynamics/|SDL|GL/|GLES|EGL/|KHR/|glad/|nlohmann/|stb)'

bad=0
report() {
  echo "$1: $2"
  bad=1
}

# Every folder of the tree but platform/ needs a rank.
for dir in "$root"/*/; do
  folder=$(basename "$dir")
  [[ $folder == platform || -n ${rank_of[$folder]+x} ]] && continue
  report "$folder/" "a game folder with no rank in the table of tools/layering_check.sh"
done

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
    elif [[ $target == platform/* ]]; then
      if is_internal "$target"; then
        report "$where" "game code includes the engine internal \"$target\" (use the header at the top of the module)"
      fi
    elif [[ $target =~ $library ]]; then
      report "$where" "$([[ $top == app ]] && echo app || echo game) code includes the library header <$target> (the engine layer wraps it)"
    elif [[ $target == */* && -d $root/${target%%/*} ]]; then
      to=${target%%/*}
      if [[ $to == "$top" || -z ${rank_of[$top]+x} || -z ${rank_of[$to]+x} ]]; then
        :
      elif [[ $to == app ]]; then
        report "$where" "game code includes \"$target\" of app/ (app starts the game; nothing of the game knows it)"
      elif ((rank_of[$to] == rank_of[$top])); then
        report "$where" "$top/ includes \"$target\" of its own rank ($top and $to may not know each other: move what both need to a lower rank)"
      elif ((rank_of[$to] > rank_of[$top])); then
        report "$where" "$top/ includes \"$target\" of a higher rank ($to is above $top: the folders depend one way down)"
      fi
    fi
  done < <(includes "$file")
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

exit $bad
