// The passes that draw a collected frame (scene_frame.h) with the renderer's
// GL objects: the sun's shadow map once a frame, then one view pass per
// camera (sky, lit meshes, cartoon outlines, light beams, particles).
#pragma once

#include <string>
#include <vector>

#include "platform/render/components.h"
#include "platform/render/internal/gl_resources.h"
#include "platform/render/internal/mat4.h"
#include "platform/render/internal/scene_frame.h"

namespace rr::gfx {

// What one camera sees, in GL's matrices.
struct View {
  Mat4 view, proj, viewProj;
  Vec3 pos, right, up, forward;
  int width = 0, height = 0;
  Color background;
  Color ground{0, 0, 0, 0};           // below the horizon, when its alpha is above 0
  const std::string* self = nullptr;  // the target being drawn (sampled from its last picture)
};

// The camera's view of a `w` × `h` picture; `shake` adds the camera shake
// of the feedback service (the window's camera only).
View makeView(const Camera& cam, int w, int h, bool shake);

// The sun's shadow map of a frame, as the view passes read it.
struct ShadowMap {
  Mat4 lightVP;
  float texelWorld = 0.02f;  // world size of a shadow-map texel
  int casters = 0;           // 0: the frame has no shadows
};

// `meshes[i]` is the GPU mesh of `frame.items[i]`.
void shadowPass(GlResources& gl, const SceneFrame& frame, const std::vector<GpuMesh*>& meshes, ShadowMap& shadow);
// Draws the view into `fbo`; `scratch` holds the particles' vertices.
void viewPass(GlResources& gl, const SceneFrame& frame, const std::vector<GpuMesh*>& meshes, const ShadowMap& shadow,
              const View& v, GLuint fbo, std::vector<float>& scratch);

}  // namespace rr::gfx
