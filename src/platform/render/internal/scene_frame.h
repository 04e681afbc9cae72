// What one rendered frame shows, collected from the loaded scene once per
// frame before any drawing: the mesh items with their world matrices and
// bounds, the sun and the spot lights, and the particles of every playing
// effect (simulated once, however many cameras then draw them). No GL here;
// the passes (passes.h) draw it.
#pragma once

#include <string>
#include <vector>

#include "platform/render/components.h"
#include "platform/render/internal/mat4.h"
#include "platform/render/internal/meshes.h"
#include "platform/render/internal/particles.h"

namespace rr::gfx {

constexpr int kMaxSpots = 8;

struct DrawItem {
  MeshKey mesh;
  Mat4 model;
  float normalMat[9];
  Color color;
  bool unlit = false, shadows = true, outline = true;
  const std::string* texture = nullptr;
  Vec3 lo, hi;  // world bounds
};

struct SpotLight {
  Vec3 pos, dir, color;
  float cosOuter = 0, cosInner = 0, range = 10;
  float angleDeg = 40;
  bool beam = false;
};

struct Sun {
  Vec3 dir{0.35f, -0.85f, 0.4f};
  Quat rot;
  Vec3 color{0.8f, 0.78f, 0.72f};
  bool shadows = false;
};

struct SceneFrame {
  std::vector<DrawItem> items;   // opaque first, see-through last
  std::vector<SpotLight> spots;  // at most kMaxSpots
  Sun sun;
  std::vector<Particle> particles;
};

// Fills `out` from the shown mesh renderers, lights and particle systems.
void collectScene(SceneFrame& out);

// Upper 3×3 of the inverse transpose (the cofactors; the shader normalises).
void normalMatrix(const Mat4& m, float out[9]);

inline Vec3 colorVec(const Color& c, float k = 1) { return {c.r * k, c.g * k, c.b * k}; }

}  // namespace rr::gfx
