/*
 * Rasterises glyphs on demand into one single-channel atlas and turns lines of text into textured
 * quads. layoutLine decodes the text, takes each glyph from the cache or packs a new one, and
 * moves the pen by the font's advances and kerning. New glyphs widen a range of dirty rows, which
 * the caller reads, uploads and then resets with markClean. When the atlas runs out of room it is
 * wiped and the generation goes up, so quads laid out before that no longer point at their glyphs.
 */
#include "platform/render/internal/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/ui/internal/text_layout.h"

namespace rr::gfx {

namespace {

// Each size in device pixels has its own bitmap: the same letter at 12 and at 24 pixels takes two
// places in the atlas.
struct GlyphKey {
  uint32_t codepoint;
  int pixelSize;  // em size in device pixels
  bool bold;
  bool operator==(const GlyphKey& o) const {
    return codepoint == o.codepoint && pixelSize == o.pixelSize && bold == o.bold;
  }
};
// The code point sits above bit 20, the size from bit 1 and the bold flag in bit 0, so sizes below
// 2^19 do not run into the code point.
struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const {
    return std::hash<uint64_t>()((static_cast<uint64_t>(k.codepoint) << 20) ^
                                 (static_cast<uint64_t>(k.pixelSize) << 1) ^ (k.bold ? 1u : 0u));
  }
};
// A width or height of 0 marks a glyph with nothing to draw. It is cached all the same, so the
// font is not asked again.
struct Glyph {
  int x = 0, y = 0, w = 0, h = 0;  // atlas texels
  int xoff = 0, yoff = 0;          // bitmap offset from the pen, device pixels
};

}  // namespace

struct FontAtlas::Impl {
  // Zeroed pages straight from the system: only the rows glyphs are written
  // into take memory (a window of small text fills a few hundred of them).
  std::unique_ptr<uint8_t[], void (*)(void*)> pixels{
      static_cast<uint8_t*>(std::calloc(static_cast<size_t>(kSize) * kSize, 1)), std::free};
  std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs;
  // Glyphs are packed left to right on shelves as high as their tallest glyph. Starting at 1 and
  // leaving one texel between glyphs keeps linear filtering from picking up a neighbour.
  int shelfX = 1, shelfY = 1, shelfH = 0;
  // An empty range has its start after its end, so the first min and max with a glyph's rows give
  // exactly those rows.
  int dirtyFrom = kSize, dirtyTo = -1;
  uint64_t generation = 0;

  // The face glyphs and advances come from: bold falls back to regular.
  static const text::Face* face(bool bold) {
    if (const text::Face* f = text::face(bold)) return f;
    return text::face(false);
  }
  // The result is in the unit of size, not in device pixels, so the pixel scale does not change a
  // line's width. A next of 0 means the end of the line and adds no kerning.
  static float advance(const text::Face& f, uint32_t cp, uint32_t next, float size) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(f.info, static_cast<int>(cp), &adv, &lsb);
    float a = static_cast<float>(adv);
    if (next)
      a += static_cast<float>(stbtt_GetCodepointKernAdvance(f.info, static_cast<int>(cp), static_cast<int>(next)));
    return a * f.emScale * size;
  }
  // The rows of the shelves so far, and the empty row under the last one;
  // those below have never been written since the last wipe.
  int shelfRows() const { return std::min(kSize, shelfY + shelfH + 1); }
  // Clears the cache as well, so pointers returned by glyph() before this are dangling. The
  // cleared rows are marked dirty so that the old glyphs leave the texture too.
  void wipe() {
    // Must be read before the shelves are reset, or only the top rows would be cleared.
    int used = shelfRows();
    std::memset(pixels.get(), 0, static_cast<size_t>(used) * kSize);
    glyphs.clear();
    shelfX = shelfY = 1;
    shelfH = 0;
    dirtyFrom = 0;
    dirtyTo = used - 1;
    ++generation;
  }
  // Returns null for a glyph too large for the atlas. A face must be installed, which layoutLine
  // checks first. The pointer holds until the next wipe; further inserts do not move the entry.
  const Glyph* glyph(uint32_t cp, int px, bool bold) {
    GlyphKey key{cp, px, bold};
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return &it->second;
    const text::Face& f = *face(bold);
    float scale = f.emScale * static_cast<float>(px);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(f.info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.w = std::max(0, x1 - x0);
    g.h = std::max(0, y1 - y0);
    g.xoff = x0;
    g.yoff = y0;
    // Leaves the one texel border on both sides: 1 + 2046 + 1 = 2048. It also guarantees that the
    // glyph fits after a wipe.
    if (g.w > kSize - 2 || g.h > kSize - 2) return nullptr;
    if (g.w > 0 && g.h > 0) {
      // At shelfX 2000 a glyph 50 wide would need 2051 texels, so it opens a new shelf below the
      // tallest glyph of this one.
      if (shelfX + g.w + 1 > kSize) {
        shelfX = 1;
        shelfY += shelfH + 1;
        shelfH = 0;
      }
      if (shelfY + g.h + 1 > kSize) {
        wipe();
      }
      g.x = shelfX;
      g.y = shelfY;
      shelfX += g.w + 1;
      shelfH = std::max(shelfH, g.h);
      stbtt_MakeCodepointBitmap(f.info, &pixels[static_cast<size_t>(g.y) * kSize + static_cast<size_t>(g.x)], g.w, g.h,
                                kSize, scale, scale, static_cast<int>(cp));
      dirtyFrom = std::min(dirtyFrom, g.y);
      dirtyTo = std::max(dirtyTo, g.y + g.h - 1);
    }
    // Inserted only after a possible wipe, which would have thrown the new entry away.
    return &glyphs.emplace(key, g).first->second;
  }
};

FontAtlas& FontAtlas::get() {
  static FontAtlas atlas;
  return atlas;
}

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()) {}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::loaded(bool bold) const { return text::face(bold) != nullptr; }

// Appends to out without clearing it, so several lines can share one list. Pen and size are in
// window pixels; only the bitmaps are in device pixels.
void FontAtlas::layoutLine(std::string_view line, float size, bool bold, float x, float baseline, float pixelScale,
                           std::vector<GlyphQuad>& out) {
  const text::Face* fp = Impl::face(bold);
  if (!fp || size <= 0) return;
  const text::Face& f = *fp;
  // Without a bold face, bold text uses the same cache entries as regular text instead of storing
  // each glyph twice.
  bool useBold = bold && text::face(true);
  // A size of 13 at a scale of 1.5 gives 19.5 and is rasterised at 20 pixels; tiny sizes still get
  // 1.
  int px = std::max(1, static_cast<int>(std::lround(size * pixelScale)));
  std::vector<uint32_t> cps = text::decodeUtf8(line);
  float pen = x;
  const float inv = 1.0f / pixelScale;
  const float texel = 1.0f / static_cast<float>(kSize);
  for (size_t i = 0; i < cps.size(); ++i) {
    uint32_t cp = cps[i];
    uint32_t next = i + 1 < cps.size() ? cps[i + 1] : 0;
    if (cp != ' ') {
      if (const Glyph* g = impl_->glyph(cp, px, useBold); g && g->w > 0 && g->h > 0) {
        // Snap the pen to a device pixel so glyphs stay crisp.
        float ox = std::round(pen * pixelScale) * inv + static_cast<float>(g->xoff) * inv;
        float oy = std::round(baseline * pixelScale) * inv + static_cast<float>(g->yoff) * inv;
        GlyphQuad q;
        q.x0 = ox;
        q.y0 = oy;
        q.x1 = ox + static_cast<float>(g->w) * inv;
        q.y1 = oy + static_cast<float>(g->h) * inv;
        q.u0 = static_cast<float>(g->x) * texel;
        q.v0 = static_cast<float>(g->y) * texel;
        q.u1 = static_cast<float>(g->x + g->w) * texel;
        q.v1 = static_cast<float>(g->y + g->h) * texel;
        out.push_back(q);
      }
    }
    // The pen itself is never rounded, so the snapping of single glyphs does not add up along the
    // line.
    pen += Impl::advance(f, cp, next, size);
  }
}

const uint8_t* FontAtlas::pixels() const { return impl_->pixels.get(); }

// Both rows are inclusive, and they are left untouched when nothing has changed.
bool FontAtlas::dirty(int& rowFrom, int& rowTo) const {
  if (impl_->dirtyTo < impl_->dirtyFrom) return false;
  rowFrom = impl_->dirtyFrom;
  rowTo = impl_->dirtyTo;
  return true;
}

void FontAtlas::markClean() {
  impl_->dirtyFrom = kSize;
  impl_->dirtyTo = -1;
}

uint64_t FontAtlas::generation() const { return impl_->generation; }

// After a wipe the shelves are short again, but the cleared rows further down still wait for their
// upload; the larger of the two covers both.
int FontAtlas::rowsInUse() const { return std::max(impl_->shelfRows(), impl_->dirtyTo + 1); }

void FontAtlas::trimIfFull() {
  // The limit is row 1536, measured at the top of the current shelf. Wiping early makes it less
  // likely that the atlas fills up in the middle of a frame.
  if (impl_->shelfY > kSize * 3 / 4) impl_->wipe();
}

}  // namespace rr::gfx
