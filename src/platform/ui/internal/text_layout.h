// The one text layout of the engine, shared by the UI (which lays text out
// in its widgets) and the renderer (which draws it), so drawn text is as wide
// and sits where the layout put it: DejaVu Sans (regular and bold) through
// stb_truetype for the metrics, UTF-8 decoding, lines and their placement.
// A font size is the font's em in pixels. Pure CPU; the renderer's glyph
// atlas (render/internal/font.h) rasterises with the same faces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/drawlist.h"

struct stbtt_fontinfo;

namespace rr::text {

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text);

// A loaded face: stb_truetype's font and its vertical metrics in font units.
struct Face {
  const stbtt_fontinfo* info = nullptr;
  int ascent = 0, descent = 0, lineGap = 0;
  float emScale = 0;  // font units to pixels for a 1-pixel em
};
// The face for regular or bold text; null when it is not installed. Both
// load on first use (the log says once when one is missing).
const Face* face(bool bold);
// Loads the faces now rather than at the first measurement.
void preloadFonts();

// Width of the widest line of `text` at `size` pixels, kerning included.
// Without the face, an estimate from the size.
float width(std::string_view text, float size, bool bold);
// Distance from the top of a line to its baseline, and the line's height.
float ascent(float size, bool bold);
float lineHeight(float size, bool bold);

// The lines of a text, split at '\n' (a text without one is one line).
std::vector<std::string_view> lines(std::string_view text);
// Top edge of the first of `count` lines `lineHeight` apart, centred as a
// block in `box`.
float blockTop(const UiRect& box, float lineHeight, size_t count);
// Left edge of a line `lineWidth` wide in `box`: align 0 left, 1 centre, 2 right.
float alignedX(const UiRect& box, float lineWidth, int align);

}  // namespace rr::text
