// The glyph atlas the renderer uploads as a one-channel texture: glyphs of
// DejaVu Sans (regular and bold) rasterised on demand with the faces of the
// text layout (ui/internal/text_layout.h), which also gives the metrics.
// Pure CPU; no GL.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace rr::gfx {

struct GlyphQuad {
  float x0, y0, x1, y1;  // window pixels, y down
  float u0, v0, u1, v1;  // atlas coordinates
};

class FontAtlas {
 public:
  static constexpr int kSize = 2048;  // atlas width and height in texels

  // The shared atlas; loads the fonts on first use.
  static FontAtlas& get();
  ~FontAtlas();

  // Whether the face is installed (bold text falls back to regular).
  bool loaded(bool bold) const;
  // Lays out one line from pen position (x, baseline); glyphs are rasterised
  // at `pixelScale` device pixels per window pixel.
  void layoutLine(std::string_view line, float size, bool bold, float x, float baseline, float pixelScale,
                  std::vector<GlyphQuad>& out);

  // Atlas pixels (kSize², one byte each) and the rows changed since the last
  // markClean(); `generation` changes when the atlas was wiped to make room.
  const uint8_t* pixels() const;
  bool dirty(int& rowFrom, int& rowTo) const;
  void markClean();
  uint64_t generation() const;
  // Rows from the top that hold glyphs or are still to be uploaded (the
  // atlas texture needs no more).
  int rowsInUse() const;
  // Wipes the atlas when it is more than three quarters full (call between frames).
  void trimIfFull();

 private:
  FontAtlas();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr::gfx
