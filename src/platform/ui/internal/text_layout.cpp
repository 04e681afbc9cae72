// This file holds the one stb_truetype implementation of the program; the
// glyph atlas includes the header without STB_TRUETYPE_IMPLEMENTATION.
#include "platform/ui/internal/text_layout.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/log/log.h"

namespace rr::text {

namespace {

// The code point at s[i], moving i past it. Malformed bytes come out as
// U+FFFD one byte at a time; a sequence cut short by the end of the text is
// one U+FFFD that ends it.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  uint32_t cp;
  // Number of continuation bytes, told by the high bits of the first byte. C3 A9 has one: 3 from
  // the first byte, shifted by 6 and joined with 0x29, gives U+00E9.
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
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short at the end
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((cc & 0xC0) != 0x80) {
      // Skips only the first byte, so the one that broke the sequence is read afresh: C3 41 gives
      // U+FFFD and then A.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace

std::vector<uint32_t> decodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  // A code point takes at least one byte, so the byte count is enough room.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out.push_back(nextCodepoint(s, i));
  return out;
}

namespace {

const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                                 "/usr/local/share/fonts/"};

// A font file's bytes with what is read from them. stb_truetype keeps a pointer into data, and
// face.info points at this object's own info, so a loaded object must stay where it is and keep
// its bytes.
struct LoadedFace {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  Face face;
  bool ok = false;
  // Advance widths of the first 128 code points in font units; -1 unknown.
  int ascii[128];

  // RR_FONT_DIR, if set, is tried before the usual font folders.
  void load(const char* file) {
    // Zero is a valid advance, so -1 marks the entries not yet looked up.
    for (int& a : ascii) a = -1;
    std::vector<std::string> candidates;
    if (const char* dir = std::getenv("RR_FONT_DIR")) candidates.push_back(std::string(dir) + "/" + file);
    for (const char* d : kFontDirs) candidates.push_back(std::string(d) + file);
    for (const std::string& path : candidates) {
      // Opened at the end so that tellg() gives the size. A file that is missing, empty,
      // unreadable or not a font passes the turn to the next candidate, and ok is set only once
      // everything has worked.
      std::ifstream in(path, std::ios::binary | std::ios::ate);
      if (!in) continue;
      std::streamoff size = in.tellg();
      if (size <= 0) continue;
      data.resize(static_cast<size_t>(size));
      in.seekg(0);
      if (!in.read(reinterpret_cast<char*>(data.data()), size)) continue;
      if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) continue;
      stbtt_GetFontVMetrics(&info, &face.ascent, &face.descent, &face.lineGap);
      // The scale grows in proportion to the size, so the value for one pixel can be multiplied by
      // any size later.
      face.emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
      face.info = &info;
      ok = true;
      return;
    }
  }
  // Returns the advance in font units, which the caller scales; ASCII is looked up in the font
  // once, other code points on every call.
  int advance(int codepoint) {
    if (codepoint >= 0 && codepoint < 128 && ascii[codepoint] >= 0) return ascii[codepoint];
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, codepoint, &adv, &lsb);
    if (codepoint >= 0 && codepoint < 128) ascii[codepoint] = adv;
    return adv;
  }
};

// Both faces load together on the first call for either, so the warning comes at most once. They
// are static, which keeps the pointers given out by face() valid.
LoadedFace& loaded(bool bold) {
  static LoadedFace regular, heavy;
  static std::once_flag once;
  std::call_once(once, [] {
    regular.load("DejaVuSans.ttf");
    heavy.load("DejaVuSans-Bold.ttf");
    if (!regular.ok || !heavy.ok)
      log::warn("DejaVu Sans not found (package fonts-dejavu-core): text widths are estimated and text is not drawn");
  });
  return bold ? heavy : regular;
}

// The face metrics are read from: bold falls back to regular.
const Face* metricsFace(bool bold) {
  if (const Face* f = face(bold)) return f;
  return face(false);
}

}  // namespace

const Face* face(bool bold) {
  LoadedFace& f = loaded(bold);
  return f.ok ? &f.face : nullptr;
}

// Asking for the regular face loads the bold one too.
void preloadFonts() { loaded(false); }

// Adds up kerning and advances line by line and keeps the widest. A size that is zero, negative or
// NaN gives 0.
float width(std::string_view text, float size, bool bold) {
  if (text.empty() || !(size > 0)) return 0;
  LoadedFace& f = loaded(bold);
  float widest = 0, line = 0;
  float scale = f.ok ? stbtt_ScaleForMappingEmToPixels(&f.info, size) : 0;
  int prev = 0;
  for (size_t i = 0; i < text.size();) {
    int cp = static_cast<int>(nextCodepoint(text, i));
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      // No kerning across a line break.
      prev = 0;
      continue;
    }
    if (!f.ok) {
      // Every code point counts the same here: ten regular ones at size 20 come to 116 pixels, ten
      // bold ones to 124.
      line += size * (bold ? 0.62f : 0.58f);
      continue;
    }
    if (prev) line += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, prev, cp));
    line += scale * static_cast<float>(f.advance(cp));
    prev = cp;
  }
  // The last line has no newline after it, so it is compared here.
  return std::max(widest, line);
}

float ascent(float size, bool bold) {
  const Face* f = metricsFace(bold);
  return f ? static_cast<float>(f->ascent) * f->emScale * size : 0.8f * size;
}

float lineHeight(float size, bool bold) {
  const Face* f = metricsFace(bold);
  // The descent is negative below the baseline, so subtracting it adds the depth; lineGap is left
  // out.
  return f ? static_cast<float>(f->ascent - f->descent) * f->emScale * size : 1.0f * size;
}

// The views point into the caller's text, which must outlive them. An empty text gives one empty
// line, and a trailing newline adds one.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

// Two lines of 24 in a box at y 100 and 60 high start at 106. A block taller than the box sticks
// out equally above and below.
float blockTop(const UiRect& box, float lineHeight, size_t count) {
  return box.y + (box.h - lineHeight * static_cast<float>(count)) * 0.5f;
}

float alignedX(const UiRect& box, float lineWidth, int align) {
  return align == 0 ? box.x : (align == 2 ? box.x + box.w - lineWidth : box.x + (box.w - lineWidth) * 0.5f);
}

}  // namespace rr::text

namespace rr {

float uiTextWidth(const std::string& text, float fontSize, bool bold) { return text::width(text, fontSize, bold); }

}  // namespace rr
