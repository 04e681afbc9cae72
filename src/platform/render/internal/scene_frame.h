// What one rendered frame shows, collected from the loaded scene once per
// frame before any drawing: the mesh items with their world matrices and
// bounds, the sun and the spot lights, and the particles of every playing
// effect (simulated once, however many cameras then draw them). No GL here;
// the passes (passes.h) draw it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/components.h"
#include "platform/render/internal/mat4.h"
#include "platform/render/internal/meshes.h"
#include "platform/render/internal/particles.h"

namespace rr::gfx {

constexpr int kMaxSpots = 8;

struct DrawItem {
  uint64_t id = 0;  // the mesh renderer's, the same from frame to frame
  MeshKey mesh;
  Mat4 model;
  float normalMat[9];
  Color color;
  bool unlit = false, shadows = true, outline = true;
  bool seeThrough = false;  // alpha below 1: blended, drawn after the opaque items
  const std::string* texture = nullptr;
  Vec3 lo, hi;           // world bounds
  bool spotLit = false;  // some spot light of the frame may light some of it
};

struct SpotLight {
  Vec3 pos, dir, color;
  float cosOuter = 0, cosInner = 0, range = 10;
  float angleDeg = 40;
  bool beam = false;
};

// Whether a spot light can reach anything inside a box: false only when all
// of it is out of the light's range or outside its cone (with a margin, so
// what is left out would have got no light at all).
bool spotReaches(const SpotLight& s, Vec3 lo, Vec3 hi);

struct Sun {
  Vec3 dir{0.35f, -0.85f, 0.4f};
  Quat rot;
  Vec3 color{0.8f, 0.78f, 0.72f};
  bool shadows = false;
};

struct SceneFrame {
  std::vector<DrawItem> items;   // opaque first, see-through last
  std::vector<SpotLight> spots;  // at most kMaxSpots
  // The spot lights the scene holds, shown or not (at most kMaxSpots): what
  // a spot-lit item's program is built for, so the lights a fight switches
  // on later need no new program then.
  int spotSlots = 0;
  Sun sun;
  std::vector<Particle> particles;
};

// Fills `out` from the shown mesh renderers, lights and particle systems.
void collectScene(SceneFrame& out);

// Upper 3×3 of the inverse transpose (the cofactors; the shader normalises).
void normalMatrix(const Mat4& m, float out[9]);

inline Vec3 colorVec(const Color& c, float k = 1) { return {c.r * k, c.g * k, c.b * k}; }

}  // namespace rr::gfx
