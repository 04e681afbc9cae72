// Text measuring with the DejaVu Sans metrics, shared by the UI layout and the
// renderer. A font size is the font's em in pixels (stb_truetype's
// ScaleForMappingEmToPixels), as the renderer's glyph atlas sizes it. This file holds the one
// stb_truetype implementation of the program; other users include the header
// without STB_TRUETYPE_IMPLEMENTATION.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/log/log.h"
#include "platform/ui/drawlist.h"
#include "platform/ui/internal/fonts.h"

namespace rr {

namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
  // Advance widths of the first 128 code points in font units; -1 unknown.
  int ascii[128];

  void load(const char* path) {
    for (int& a : ascii) a = -1;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data.empty()) return;
    ok = stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
  }
  int advance(int codepoint) {
    if (codepoint >= 0 && codepoint < 128 && ascii[codepoint] >= 0) return ascii[codepoint];
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, codepoint, &adv, &lsb);
    if (codepoint >= 0 && codepoint < 128) ascii[codepoint] = adv;
    return adv;
  }
};

Face& face(bool bold) {
  static Face regular, heavy;
  static std::once_flag once;
  std::call_once(once, [] {
    regular.load(kRegularPath);
    heavy.load(kBoldPath);
    if (!regular.ok || !heavy.ok)
      log::warn("DejaVu Sans not found under /usr/share/fonts/truetype/dejavu; text widths are estimated");
  });
  return bold ? heavy : regular;
}

// Decodes one UTF-8 code point; a broken sequence yields U+FFFD and one byte.
int nextCodepoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  int cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((cc >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<size_t>(len);
  return cp;
}

}  // namespace

void preloadUiFonts() { face(false); }

float uiTextWidth(const std::string& text, float fontSize, bool bold) {
  if (text.empty() || !(fontSize > 0)) return 0;
  Face& f = face(bold);
  float widest = 0, line = 0;
  float scale = f.ok ? stbtt_ScaleForMappingEmToPixels(&f.info, fontSize) : 0;
  int prev = 0;
  for (size_t i = 0; i < text.size();) {
    int cp = nextCodepoint(text, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      prev = 0;
      continue;
    }
    if (!f.ok) {
      line += fontSize * (bold ? 0.62f : 0.58f);
      continue;
    }
    if (prev) line += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, prev, cp));
    line += scale * static_cast<float>(f.advance(cp));
    prev = cp;
  }
  return std::max(widest, line);
}

}  // namespace rr
