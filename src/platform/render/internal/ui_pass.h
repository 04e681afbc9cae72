// The UI pass: the frame's UI draw list on top of the 3D view, in window
// pixels: rounded rectangles, in-scene screens' pictures and text, laid out
// by the shared text layout (ui/internal/text_layout.h) and drawn from the
// glyph atlas, in as few draws as the pictures allow.
#pragma once

#include <vector>

#include "platform/render/internal/gl_resources.h"
#include "platform/render/internal/renderer.h"
#include "platform/ui/drawlist.h"

namespace rr::gfx {

// Draws `ui` into the frame image; `scratch` holds the vertices.
void uiPass(GlResources& gl, const FrameSize& size, const UiDrawList& ui, std::vector<float>& scratch);

}  // namespace rr::gfx
