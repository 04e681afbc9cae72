#include "platform/render/internal/ui_pass.h"

#include <algorithm>
#include <string_view>

#include "platform/render/internal/font.h"
#include "platform/render/internal/mat4.h"
#include "platform/ui/internal/text_layout.h"

namespace rr::gfx {

namespace {

constexpr int kFloats = 14;  // a vertex: position 2, uv 2, colour 4, local 2, shape 4

struct Box {
  float x0, y0, x1, y1;
  bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A draw: the program (textured or not), its texture and its quads' vertices,
// with the boxes of the commands in it.
struct Batch {
  bool textured = false;
  GLuint texture = 0;
  std::vector<float> vertices;
  std::vector<Box> boxes;
  GLsizei first = 0;  // in the uploaded vertices
};

// Where a command's quads go: the last batch of the same program and
// texture, as long as no command in a later batch meets it (the order of
// commands that do not meet leaves every pixel the same), else a new batch
// at the end. The pass then draws a handful of batches instead of one for
// each change between text and rectangles.
Batch& batchFor(std::vector<Batch>& batches, bool textured, GLuint texture, const Box& box) {
  for (size_t j = batches.size(); j-- > 0;) {
    Batch& b = batches[j];
    if (b.textured == textured && b.texture == texture) return b;
    if (std::any_of(b.boxes.begin(), b.boxes.end(), [&box](const Box& o) { return o.meets(box); })) break;
  }
  Batch& b = batches.emplace_back();
  b.textured = textured;
  b.texture = texture;
  return b;
}

}  // namespace

void uiPass(GlResources& gl, const FrameSize& size, const UiDrawList& ui, std::vector<float>& scratch) {
  if (ui.cmds.empty() || size.windowWidth <= 0 || size.windowHeight <= 0) return;
  float pixelScale = static_cast<float>(size.drawableHeight) / static_cast<float>(size.windowHeight);
  FontAtlas& font = FontAtlas::get();
  font.trimIfFull();

  // A command's quads, gathered before its batch is chosen.
  std::vector<float> quads;
  Box box{};
  auto vertex = [&](float x, float y, float u, float v, const UiDrawCmd& c, float lx, float ly, float hw, float hh,
                    float radius, float mode) {
    float vtx[kFloats] = {x, y, u, v, c.r, c.g, c.b, c.a, lx, ly, hw, hh, radius, mode};
    quads.insert(quads.end(), vtx, vtx + kFloats);
  };
  auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const UiDrawCmd& c,
                  float radius, float mode) {
    float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    vertex(x0, y0, u0, v0, c, -hw, -hh, hw, hh, radius, mode);
    vertex(x1, y0, u1, v0, c, hw, -hh, hw, hh, radius, mode);
    vertex(x1, y1, u1, v1, c, hw, hh, hw, hh, radius, mode);
    vertex(x0, y0, u0, v0, c, -hw, -hh, hw, hh, radius, mode);
    vertex(x1, y1, u1, v1, c, hw, hh, hw, hh, radius, mode);
    vertex(x0, y1, u0, v1, c, -hw, hh, hw, hh, radius, mode);
    box = {std::min(box.x0, x0), std::min(box.y0, y0), std::max(box.x1, x1), std::max(box.y1, y1)};
  };
  std::vector<Batch> batches;
  auto place = [&](bool textured, GLuint texture) {
    if (quads.empty()) return;
    // A pixel of margin: quads that only touch keep their order too.
    const Box wide{box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
    Batch& b = batchFor(batches, textured, texture, wide);
    b.vertices.insert(b.vertices.end(), quads.begin(), quads.end());
    b.boxes.push_back(wide);
  };
  std::vector<GlyphQuad> glyphs;
  for (const UiDrawCmd& c : ui.cmds) {
    if (c.a <= 0) continue;
    const UiRect& r = c.rect;
    quads.clear();
    box = {1e30f, 1e30f, -1e30f, -1e30f};
    if (c.kind == UiDrawCmd::Kind::Rect) {
      if (r.w <= 0 || r.h <= 0) continue;
      float radius = std::clamp(c.cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f);
      if (!c.texture.empty()) {
        // Render targets are stored bottom row first.
        quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 1, 1, 0, c, radius, 2);
        place(true, gl.textureNamed(c.texture));
      } else {
        quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 0, 0, c, radius, 0);
        place(false, 0);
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
      for (const GlyphQuad& g : glyphs) quad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, c, 0, 1);
    }
    place(true, gl.atlasTex);
  }
  if (batches.empty()) return;
  scratch.clear();
  for (Batch& b : batches) {
    b.first = static_cast<GLsizei>(scratch.size() / kFloats);
    scratch.insert(scratch.end(), b.vertices.begin(), b.vertices.end());
  }

  // Glyphs rasterised this frame go up to the texture, which holds only the
  // atlas rows in use (grown in steps; the glyphs' v coordinates are made
  // to its height).
  int from, to;
  if (font.dirty(from, to)) {
    glBindTexture(GL_TEXTURE_2D, gl.atlasTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font.rowsInUse() > gl.atlasRows) {
      constexpr int kStep = 256;
      gl.atlasRows = std::min(FontAtlas::kSize, (font.rowsInUse() + kStep - 1) / kStep * kStep);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, gl.atlasRows, 0, GL_RED, GL_UNSIGNED_BYTE, font.pixels());
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, FontAtlas::kSize, to - from + 1, GL_RED, GL_UNSIGNED_BYTE,
                      font.pixels() + static_cast<size_t>(from) * FontAtlas::kSize);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    font.markClean();
  }
  if (gl.atlasRows < FontAtlas::kSize) {
    const float vScale = static_cast<float>(FontAtlas::kSize) / static_cast<float>(std::max(gl.atlasRows, 1));
    for (size_t v = 0; v + kFloats <= scratch.size(); v += kFloats)
      if (scratch[v + 13] == 1) scratch[v + 3] *= vScale;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);  // over the scene, in the window
  glViewport(0, 0, size.drawableWidth, size.drawableHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Mat4 proj = Mat4::pixels(static_cast<float>(size.windowWidth), static_cast<float>(size.windowHeight));
  Program* shapes = &gl.uiProgram;
  Program* textured = &gl.uiTextured();
  for (Program* prog : {shapes, textured}) {
    glUseProgram(prog->id);
    glUniformMatrix4fv(prog->loc("uProj"), 1, GL_FALSE, proj.m);
    glUniform1i(prog->loc("uTex"), 0);
  }
  const Program* current = textured;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(gl.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
               GL_STREAM_DRAW);
  for (const Batch& b : batches) {
    const Program* want = b.textured ? textured : shapes;
    if (want != current) {
      current = want;
      glUseProgram(want->id);
    }
    if (b.textured) glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, static_cast<GLsizei>(b.vertices.size() / kFloats));
    ++gl.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace rr::gfx
