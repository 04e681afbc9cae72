// A frame: the scene collected once (scene_frame), the shadow map, the view
// pass of each render-to-texture camera (every other frame) and of the
// window's camera, then the UI pass, straight into the window's framebuffer.
#include "platform/render/internal/renderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/render/components.h"
#include "platform/render/internal/gl_resources.h"
#include "platform/render/internal/passes.h"
#include "platform/render/internal/scene_frame.h"
#include "platform/render/internal/ui_pass.h"

namespace rr::gfx {

namespace {

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(bool es) : gl_(es) {}
  bool init(std::string& error) { return gl_.init(error); }

  void renderFrame(const FrameSize& size, const UiDrawList& ui) override;
  bool readFrame(Image& out) override;
  const RenderStats& stats() const override { return stats_; }

 private:
  GlResources gl_;
  SceneFrame scene_;
  ShadowMap shadow_;
  RenderStats stats_;
  PassScratch scratch_;
  std::vector<float> uiScratch_;
  bool haveFrame_ = false;
  uint64_t frameIndex_ = 0;      // of the frame being drawn, from 1
  int frameW_ = 0, frameH_ = 0;  // of the last frame
};

void GlRenderer::renderFrame(const FrameSize& size, const UiDrawList& ui) {
  if (size.drawableWidth <= 0 || size.drawableHeight <= 0) return;
  collectScene(scene_);
  ++frameIndex_;
  gl_.drawCalls = 0;
  stats_.meshes = static_cast<int>(scene_.items.size());
  stats_.particles = static_cast<int>(scene_.particles.size());
  shadowPass(gl_, scene_, shadow_, scratch_);
  stats_.shadowCasters = shadow_.casters;
  // The programs of the items the scene's spot lights will reach (under the
  // sun's shadows, if it casts any, and without them for a floor's cells no
  // shadow reaches), built on the scene's first frame rather than when a
  // fight switches them on.
  if (scene_.spotSlots) {
    const bool shadows = scene_.sun.shadows && shadow_.casters > 0;
    gl_.litProgram(scene_.spotSlots, shadows, false);
    if (shadows) gl_.litProgram(scene_.spotSlots, false, false);
  }

  // Cameras that draw into a named texture, then the window's camera.
  Engine& e = Engine::get();
  std::vector<Camera*> cams = e.findComponents<Camera>();
  // The game's main camera; failing one that draws to the window, any
  // camera that does.
  Camera* windowCam = Camera::main();
  if (windowCam && !windowCam->renderTarget.empty()) windowCam = nullptr;
  if (!windowCam)
    for (Camera* c : cams)
      if (c->enabled() && c->renderTarget.empty()) {
        windowCam = c;
        break;
      }
  stats_.renderTargets = 0;
  for (Camera* c : cams) {
    if (!c->enabled() || c->renderTarget.empty()) continue;
    int w = std::clamp(c->targetWidth, 8, 4096), h = std::clamp(c->targetHeight, 8, 4096);
    Target& t = gl_.targets[c->renderTarget];
    if (t.w != w || t.h != h) makeTarget(t, w, h, true);
    // A picture shown in the scene (the arena's big screen) is drawn every
    // other frame, as a stadium screen runs at half the display's rate: the
    // view pass costs most of what a window's does for a small picture. A
    // camera that was not drawn last frame (just switched on, or its
    // target new) draws at once.
    if (t.rendered && t.drawnAt + 1 == frameIndex_) continue;
    // Draw into the back texture; the front one keeps the last picture for
    // anything (even this camera's own screen) that shows it meanwhile.
    int back = t.rendered ? 1 - t.front : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color[back], 0);
    View v = makeView(*c, w, h, false);
    v.detailError = kTargetDetailError;
    viewPass(gl_, scene_, shadow_, v, t.fbo, scratch_);
    t.front = back;
    t.rendered = true;
    t.drawnAt = frameIndex_;
    ++stats_.renderTargets;
  }

  if (windowCam) {
    View v = makeView(*windowCam, size.drawableWidth, size.drawableHeight, true);
    if (gl_.ensureMsaa(size.drawableWidth, size.drawableHeight)) {
      viewPass(gl_, scene_, shadow_, v, gl_.msaaFbo, scratch_);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_.msaaFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, size.drawableWidth, size.drawableHeight, 0, 0, size.drawableWidth, size.drawableHeight,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      viewPass(gl_, scene_, shadow_, v, 0, scratch_);
    }
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.drawableWidth, size.drawableHeight);
    glClearColor(0.12f, 0.13f, 0.17f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  stats_.uiCommands = static_cast<int>(ui.cmds.size());
  uiPass(gl_, size, ui, uiScratch_);
  stats_.drawCalls = gl_.drawCalls;
  gl_.releaseCompiler();
  haveFrame_ = true;
  frameW_ = size.drawableWidth;
  frameH_ = size.drawableHeight;
}

bool GlRenderer::readFrame(Image& out) {
  if (!haveFrame_) return false;
  const int w = frameW_, h = frameH_;
  out.width = w;
  out.height = h;
  std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  out.rgba.resize(raw.size());
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(h - 1 - y) * row], row);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(bool es, std::string& error) {
  auto r = std::make_unique<GlRenderer>(es);
  if (!r->init(error)) return nullptr;
  return r;
}

}  // namespace rr::gfx
