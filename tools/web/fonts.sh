#!/usr/bin/env bash
# Cuts the game's two fonts (Debian's DejaVu Sans and DejaVu Sans Bold) down
# to the glyphs the web build can show, into OUT: printable ASCII, Latin-1
# and Latin Extended-A (key names of other keyboards), the replacement
# character, and every other character that the content or the sources
# hold (the stars, arrows and symbols of the HUD and the help pages). The
# desktop build keeps the whole fonts. Hinting goes (stb_truetype, which
# draws the text, does not read it), and so do the substitutions and the
# maths table; the kerning stays (GPOS, which stb_truetype reads first).
#   fonts.sh OUT
set -euo pipefail
out=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
src=/usr/share/fonts/truetype/dejavu
mkdir -p "$out"
text=$out/glyphs.txt
{
  printf '\xef\xbf\xbd'  # U+FFFD
  find "$root/content" "$root/src" -type f \( -name '*.json' -o -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 cat | LC_ALL=C grep -o '[^[:print:][:space:]]*' | tr -d '\n' || true
} >"$text"
for face in DejaVuSans DejaVuSans-Bold; do
  [[ -f $src/$face.ttf ]] || { echo "fonts.sh: no $src/$face.ttf (package fonts-dejavu-core)" >&2; exit 1; }
  pyftsubset "$src/$face.ttf" --output-file="$out/$face.ttf.new" --text-file="$text" \
    --unicodes='U+0020-007E,U+00A0-017F' --no-hinting --layout-features=kern --drop-tables+=GSUB,MATH \
    --name-IDs='*' --notdef-outline 2>"$out/$face.log" || { cat "$out/$face.log" >&2; exit 1; }
  # Only a changed font is written: the build relinks when it changes.
  if cmp -s "$out/$face.ttf.new" "$out/$face.ttf"; then rm "$out/$face.ttf.new"; else mv "$out/$face.ttf.new" "$out/$face.ttf"; fi
done
