/*
 * Turns the UI draw list into one vertex array of textured triangles and draws it over the
 * window's framebuffer in list order. Rectangles and glyphs become quads grouped into batches by
 * picture texture; laying out the text may add glyphs to the shared font atlas, so the atlas
 * upload and the correction of glyph coordinates come after all quads are built and before the
 * draw. The caller's scratch vector holds the vertices and keeps its capacity between frames.
 */
#include "platform/render/internal/ui_pass.h"

#include <algorithm>
#include <string_view>

#include "platform/render/internal/font.h"
#include "platform/render/internal/mat4.h"
#include "platform/ui/internal/text_layout.h"

namespace rr::gfx {

void uiPass(GlResources& gl, const FrameSize& size, const UiDrawList& ui, std::vector<float>& scratch) {
  if (ui.cmds.empty() || size.windowWidth <= 0 || size.windowHeight <= 0) return;
  // Device pixels per UI pixel, so 1440 rows for a 720-high window give 2. Quads stay in UI
  // pixels; only the glyph layout takes the scale.
  float pixelScale = static_cast<float>(size.drawableHeight) / static_cast<float>(size.windowHeight);
  FontAtlas& font = FontAtlas::get();
  // Must come before any glyph is laid out, because the quads keep atlas coordinates until the
  // draw.
  font.trimIfFull();

  // Build the vertices; a batch ends where the picture texture changes.
  struct Batch {
    GLuint image;
    GLsizei first, count;
    bool images;  // holds a textured rectangle
  };
  std::vector<Batch> batches;
  scratch.clear();
  auto vertex = [&](float x, float y, float u, float v, const UiDrawCmd& c, float lx, float ly, float hw, float hh,
                    float radius, float mode) {
    // The 14 floats follow the UI vertex shader's attributes. Code below relies on v being at
    // index 3 and the mode at 13: 0 plain, 1 glyph, 2 picture.
    float vtx[14] = {x, y, u, v, c.r, c.g, c.b, c.a, lx, ly, hw, hh, radius, mode};
    scratch.insert(scratch.end(), vtx, vtx + 14);
  };
  auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const UiDrawCmd& c,
                  float radius, float mode, GLuint image) {
    GLsizei first = static_cast<GLsizei>(scratch.size() / 14);
    // Only neighbouring quads are merged, which preserves the drawing order. `first` counts
    // vertices, not floats.
    if (batches.empty() || batches.back().image != image) batches.push_back({image, first, 0, false});
    if (mode == 2) batches.back().images = true;
    // Local coordinates run from the quad's centre, as the shader's rounded-corner distance
    // expects.
    float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    vertex(x0, y0, u0, v0, c, -hw, -hh, hw, hh, radius, mode);
    vertex(x1, y0, u1, v0, c, hw, -hh, hw, hh, radius, mode);
    vertex(x1, y1, u1, v1, c, hw, hh, hw, hh, radius, mode);
    vertex(x0, y0, u0, v0, c, -hw, -hh, hw, hh, radius, mode);
    vertex(x1, y1, u1, v1, c, hw, hh, hw, hh, radius, mode);
    vertex(x0, y1, u0, v1, c, -hw, hh, hw, hh, radius, mode);
    batches.back().count += 6;
  };
  // Plain rectangles and glyphs do not sample the picture, so they take over the latest one
  // instead of breaking the batch: picture A, text, picture A is one draw, and a different picture
  // B after the text starts a second.
  GLuint lastImage = gl.whiteTex;
  std::vector<GlyphQuad> glyphs;
  for (const UiDrawCmd& c : ui.cmds) {
    if (c.a <= 0) continue;
    const UiRect& r = c.rect;
    if (c.kind == UiDrawCmd::Kind::Rect) {
      if (r.w <= 0 || r.h <= 0) continue;
      // At most half the shorter side: a 100 by 20 rectangle asking for 30 gets 10.
      float radius = std::clamp(c.cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f);
      if (!c.texture.empty()) {
        lastImage = gl.textureNamed(c.texture);
        // Render targets are stored bottom row first.
        quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 1, 1, 0, c, radius, 2, lastImage);
      } else {
        quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 0, 0, c, radius, 0, lastImage);
      }
      continue;
    }
    if (c.text.empty() || c.fontSize <= 0) continue;
    // Text: lines centred as a block, each aligned in the rect.
    std::vector<std::string_view> lines = text::lines(c.text);
    float lh = text::lineHeight(c.fontSize, c.bold);
    float top = text::blockTop(r, lh, lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      float x = text::alignedX(r, text::width(lines[i], c.fontSize, c.bold), c.align);
      float baseline = top + lh * static_cast<float>(i) + text::ascent(c.fontSize, c.bold);
      glyphs.clear();
      font.layoutLine(lines[i], c.fontSize, c.bold, x, baseline, pixelScale, glyphs);
      for (const GlyphQuad& g : glyphs) quad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, c, 0, 1, lastImage);
    }
  }
  if (scratch.empty()) return;

  // Glyphs rasterised this frame go up to the texture, which holds only the
  // atlas rows in use (grown in steps; the glyphs' v coordinates are made
  // to its height).
  int from, to;
  // `from` and `to` are both inclusive rows, hence the + 1 in the partial upload.
  if (font.dirty(from, to)) {
    glBindTexture(GL_TEXTURE_2D, gl.atlasTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font.rowsInUse() > gl.atlasRows) {
      constexpr int kStep = 256;
      // Rounds up to a multiple of 256, so 300 rows make 512, capped at the atlas size.
      // Respecifying the texture drops its contents, so this path uploads from the first row
      // rather than only the changed ones.
      gl.atlasRows = std::min(FontAtlas::kSize, (font.rowsInUse() + kStep - 1) / kStep * kStep);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, gl.atlasRows, 0, GL_RED, GL_UNSIGNED_BYTE, font.pixels());
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, FontAtlas::kSize, to - from + 1, GL_RED, GL_UNSIGNED_BYTE,
                      font.pixels() + static_cast<size_t>(from) * FontAtlas::kSize);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    font.markClean();
  }
  // Glyph v coordinates are made for the full atlas height. If the texture holds a quarter of the
  // rows, 0.1 becomes 0.4. This has to follow the upload, which may change atlasRows, and it
  // leaves picture coordinates alone.
  if (gl.atlasRows < FontAtlas::kSize) {
    const float vScale = static_cast<float>(FontAtlas::kSize) / static_cast<float>(std::max(gl.atlasRows, 1));
    for (size_t v = 0; v + 14 <= scratch.size(); v += 14)
      if (scratch[v + 13] == 1) scratch[v + 3] *= vScale;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);  // over the scene, in the window
  glViewport(0, 0, size.drawableWidth, size.drawableHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader outputs premultiplied colour, so the source factor is one.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Mat4 proj = Mat4::pixels(static_cast<float>(size.windowWidth), static_cast<float>(size.windowHeight));
  bool anyImages = false;
  for (const Batch& b : batches) anyImages = anyImages || b.images;
  // The images' program is made the first time a picture is shown.
  Program* images = anyImages ? &gl.uiImages() : nullptr;
  // The plain program comes last so that it is the one left bound, as `current` assumes below.
  for (Program* prog : {images, &gl.uiProgram}) {
    if (!prog) continue;
    glUseProgram(prog->id);
    glUniformMatrix4fv(prog->loc("uProj"), 1, GL_FALSE, proj.m);
    glUniform1i(prog->loc("uAtlas"), 0);
    glUniform1i(prog->loc("uImage"), 1);
  }
  const Program* current = &gl.uiProgram;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gl.atlasTex);
  glBindVertexArray(gl.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
               GL_STREAM_DRAW);
  for (const Batch& b : batches) {
    const Program* want = b.images ? images : &gl.uiProgram;
    if (want != current) {
      current = want;
      glUseProgram(want->id);
    }
    // Pictures go on unit 1; switching back to unit 0 keeps later texture calls on the atlas's
    // unit.
    if (b.images) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, b.image);
      glActiveTexture(GL_TEXTURE0);
    }
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++gl.drawCalls;
  }
  glBindVertexArray(0);
  // Puts back the blending and depth test states changed for the UI.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace rr::gfx
