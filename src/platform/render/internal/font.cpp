#include "platform/render/internal/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>

#include "platform/log/log.h"

namespace rr::gfx {

std::vector<uint32_t> decodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short at the end
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

namespace {

const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                                 "/usr/local/share/fonts/"};

struct Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
  int ascent = 0, descent = 0, lineGap = 0;
  float emScale = 0;  // font units → pixels for a 1-pixel em
};

bool loadFace(Face& f, const char* file) {
  std::string override_;
  if (const char* dir = std::getenv("RR_FONT_DIR")) override_ = std::string(dir) + "/" + file;
  std::vector<std::string> candidates;
  if (!override_.empty()) candidates.push_back(override_);
  for (const char* d : kFontDirs) candidates.push_back(std::string(d) + file);
  for (const std::string& path : candidates) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f.data.empty()) continue;
    if (!stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0))) continue;
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    f.emScale = stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
    f.ok = true;
    return true;
  }
  return false;
}

struct GlyphKey {
  uint32_t codepoint;
  int pixelSize;  // em size in device pixels
  bool bold;
  bool operator==(const GlyphKey& o) const {
    return codepoint == o.codepoint && pixelSize == o.pixelSize && bold == o.bold;
  }
};
struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const {
    return std::hash<uint64_t>()((static_cast<uint64_t>(k.codepoint) << 20) ^
                                 (static_cast<uint64_t>(k.pixelSize) << 1) ^ (k.bold ? 1u : 0u));
  }
};
struct Glyph {
  int x = 0, y = 0, w = 0, h = 0;  // atlas texels
  int xoff = 0, yoff = 0;          // bitmap offset from the pen, device pixels
};

}  // namespace

struct FontAtlas::Impl {
  Face faces[2];
  std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(kSize) * kSize, 0);
  std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs;
  int shelfX = 1, shelfY = 1, shelfH = 0;
  int dirtyFrom = kSize, dirtyTo = -1;
  uint64_t generation = 0;
  bool warned = false;

  Face& face(bool bold) {
    if (faces[bold ? 1 : 0].ok) return faces[bold ? 1 : 0];
    return faces[0];
  }
  float advance(Face& f, uint32_t cp, uint32_t next, float size) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(cp), &adv, &lsb);
    float a = static_cast<float>(adv);
    if (next) a += static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(cp), static_cast<int>(next)));
    return a * f.emScale * size;
  }
  void wipe() {
    std::fill(pixels.begin(), pixels.end(), 0);
    glyphs.clear();
    shelfX = shelfY = 1;
    shelfH = 0;
    dirtyFrom = 0;
    dirtyTo = kSize - 1;
    ++generation;
  }
  const Glyph* glyph(uint32_t cp, int px, bool bold) {
    GlyphKey key{cp, px, bold};
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return &it->second;
    Face& f = face(bold);
    float scale = f.emScale * static_cast<float>(px);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&f.info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.w = std::max(0, x1 - x0);
    g.h = std::max(0, y1 - y0);
    g.xoff = x0;
    g.yoff = y0;
    if (g.w > kSize - 2 || g.h > kSize - 2) return nullptr;
    if (g.w > 0 && g.h > 0) {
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
      stbtt_MakeCodepointBitmap(&f.info, &pixels[static_cast<size_t>(g.y) * kSize + static_cast<size_t>(g.x)], g.w,
                                g.h, kSize, scale, scale, static_cast<int>(cp));
      dirtyFrom = std::min(dirtyFrom, g.y);
      dirtyTo = std::max(dirtyTo, g.y + g.h - 1);
    }
    return &glyphs.emplace(key, g).first->second;
  }
};

FontAtlas& FontAtlas::get() {
  static FontAtlas atlas;
  return atlas;
}

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()) {
  loadFace(impl_->faces[0], "DejaVuSans.ttf");
  loadFace(impl_->faces[1], "DejaVuSans-Bold.ttf");
  if (!impl_->faces[0].ok)
    log::warn("no DejaVu Sans font found (package fonts-dejavu-core); text is not drawn");
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::loaded(bool bold) const { return impl_->faces[bold ? 1 : 0].ok; }

float FontAtlas::textWidth(std::string_view text, float size, bool bold) {
  Face& f = impl_->face(bold);
  std::vector<uint32_t> cps = decodeUtf8(text);
  float best = 0, w = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == '\n') {
      best = std::max(best, w);
      w = 0;
      continue;
    }
    if (!f.ok) {
      w += 0.6f * size;  // a plausible average advance when no font is installed
      continue;
    }
    uint32_t next = i + 1 < cps.size() && cps[i + 1] != '\n' ? cps[i + 1] : 0;
    w += impl_->advance(f, cps[i], next, size);
  }
  return std::max(best, w);
}

float FontAtlas::ascent(float size, bool bold) {
  Face& f = impl_->face(bold);
  return f.ok ? static_cast<float>(f.ascent) * f.emScale * size : 0.8f * size;
}

float FontAtlas::lineHeight(float size, bool bold) {
  Face& f = impl_->face(bold);
  return f.ok ? static_cast<float>(f.ascent - f.descent) * f.emScale * size : 1.0f * size;
}

void FontAtlas::layoutLine(std::string_view line, float size, bool bold, float x, float baseline, float pixelScale,
                           std::vector<GlyphQuad>& out) {
  Face& f = impl_->face(bold);
  if (!f.ok || size <= 0) return;
  bool useBold = bold && impl_->faces[1].ok;
  int px = std::max(1, static_cast<int>(std::lround(size * pixelScale)));
  std::vector<uint32_t> cps = decodeUtf8(line);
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
    pen += impl_->advance(f, cp, next, size);
  }
}

const uint8_t* FontAtlas::pixels() const { return impl_->pixels.data(); }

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

void FontAtlas::trimIfFull() {
  if (impl_->shelfY > kSize * 3 / 4) impl_->wipe();
}

}  // namespace rr::gfx
