// The scene renderer: draws the loaded scene's mesh renderers, lights,
// cameras (the window's camera and every render-to-texture camera) and
// particle effects, then a UI draw list on top, straight into the window's
// framebuffer (which screenshots read before the window shows it). Needs a current GL context whose
// functions are loaded. Internal to the engine layer: no GL types here.
#pragma once

#include <memory>
#include <string>

#include "platform/render/internal/image.h"
#include "platform/ui/drawlist.h"

namespace rr::gfx {

struct FrameSize {
  int drawableWidth = 0, drawableHeight = 0;  // device pixels
  int windowWidth = 0, windowHeight = 0;      // the UI's pixels
};

struct RenderStats {
  int meshes = 0, shadowCasters = 0, particles = 0, renderTargets = 0, uiCommands = 0;
  int drawCalls = 0;  // of the last frame, every pass
};

class Renderer {
 public:
  // `es` says the context is OpenGL ES (shaders get the ES version line).
  // Null, with a one-line reason, when the GL context cannot run it.
  static std::unique_ptr<Renderer> create(bool es, std::string& error);
  virtual ~Renderer() = default;

  // Renders the frame into the window's framebuffer: render-to-texture
  // cameras, the window's camera, then `ui` (window pixels, drawn in order).
  virtual void renderFrame(const FrameSize& size, const UiDrawList& ui) = 0;
  // The frame just rendered, top row first, read from the window's
  // framebuffer: valid until the window shows it (a buffer swap leaves the
  // framebuffer undefined), or at any time in an offscreen window, which
  // never swaps. False before the first frame.
  virtual bool readFrame(Image& out) = 0;
  virtual const RenderStats& stats() const = 0;
};

// Shader programs built so far in this run, by every renderer.
int programsBuilt();

}  // namespace rr::gfx
