#include "platform/render/internal/passes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/math/mathf.h"
#include "platform/services/feedback.h"

namespace rr::gfx {

namespace {

// Effects blended over the drawn scene: both faces, no depth writes, the
// program set up with the view's matrix. endEffect() puts the state back.
void beginEffect(Program& prog, GLenum srcFactor, GLenum dstFactor, const View& v) {
  glEnable(GL_BLEND);
  glBlendFunc(srcFactor, dstFactor);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(prog.id);
  glUniformMatrix4fv(prog.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
}

void endEffect() {
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// A beam adds at most kBeamAlpha (1 - along)^1.5 of its colour (at most 1),
// under half a step of an 8-bit colour past kBeamReach of its length
// (0.1 * 0.07^1.5 * 255 = 0.47): the cone stops there and the widest, most
// costly part of it is not shaded for nothing.
constexpr float kBeamAlpha = 0.1f;
constexpr float kBeamReach = 0.93f;

// Whether `eye` is inside the beam's cone (apex at the origin of its own
// space, radius z out to z = 1), or so near its surface that the near clip
// could cut its near side.
bool insideBeam(const Mat4& model, Vec3 eye) {
  const Vec3 apex = model.point({0, 0, 0});
  const Vec3 ax = model.point({1, 0, 0}) - apex, ay = model.point({0, 1, 0}) - apex, az = model.point({0, 0, 1}) - apex;
  const Vec3 d = eye - apex;
  const float x = dot(d, ax) / dot(ax, ax), y = dot(d, ay) / dot(ay, ay), z = dot(d, az) / dot(az, az);
  const float margin = 1.0f / std::sqrt(dot(ax, ax));  // a metre across, in the cone's own units
  return z > -margin && z < 1 + margin && std::sqrt(x * x + y * y) < z + margin;
}

void drawBeams(GlResources& gl, const SceneFrame& frame, const View& v, std::vector<float>& scratch) {
  bool any = false;
  for (const SpotLight& s : frame.spots) any = any || s.beam;
  if (!any) return;
  std::vector<BeamGround> grounds;
  beamGrounds(frame, grounds);
  Program& beam = gl.beams();
  beginEffect(beam, GL_ONE, GL_ONE, v);
  glBindVertexArray(gl.beamVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.beamVbo);
  glUniform1f(beam.loc("uReach"), kBeamReach);
  // Seen from outside, a cone's far side lies behind its near side over
  // the same pixels and adds about as much again: only the near side is
  // drawn, at twice the strength, for half the pixels. From inside the cone
  // only its far side shows, drawn once.
  glEnable(GL_CULL_FACE);
  for (const SpotLight& s : frame.spots) {
    if (!s.beam) continue;
    const Mat4 model = beamModel(s);
    scratch.clear();
    beamTriangles(model, v, grounds, scratch);
    if (scratch.empty()) continue;
    const bool inside = insideBeam(model, v.pos);
    glCullFace(inside ? GL_FRONT : GL_BACK);
    glUniformMatrix4fv(beam.loc("uModel"), 1, GL_FALSE, model.m);
    ++gl.drawCalls;
    float peak = std::max({s.color.x, s.color.y, s.color.z, 1e-3f});
    glUniform4f(beam.loc("uColor"), s.color.x / peak, s.color.y / peak, s.color.z / peak,
                inside ? kBeamAlpha : 2 * kBeamAlpha);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size() / kBeamVertexFloats));
  }
  glCullFace(GL_BACK);
  endEffect();
}

// The frame's particles as quads facing this view.
void drawParticles(GlResources& gl, const SceneFrame& frame, const View& v, std::vector<float>& scratch) {
  if (frame.particles.empty()) return;
  scratch.clear();
  scratch.reserve(frame.particles.size() * 6 * 11);
  for (const Particle& q : frame.particles) {
    Vec3 ax, ay;
    if (q.shape == ParticleShape::Streak) {
      Vec3 vs = q.velocity - v.forward * dot(q.velocity, v.forward);
      float speed = vs.magnitude();
      Vec3 dir = speed > 1e-3f ? vs / speed : v.right;
      Vec3 side = cross(dir, v.forward).normalized();
      ax = dir * (q.size + speed * 0.025f);
      ay = side * (q.size * 0.45f);
    } else {
      float c = std::cos(q.spin), s = std::sin(q.spin);
      ax = (v.right * c + v.up * s) * q.size;
      ay = (v.up * c - v.right * s) * q.size;
    }
    // Sparks glow (half added light) but stay visible against a bright sky.
    float additive = (q.shape == ParticleShape::Streak) ? 0.5f : 0.0f;
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners) {
      Vec3 pos = q.position + ax * c[0] + ay * c[1];
      float vtx[11] = {pos.x,
                       pos.y,
                       pos.z,
                       (c[0] + 1) * 0.5f,
                       (c[1] + 1) * 0.5f,
                       q.r,
                       q.g,
                       q.b,
                       q.a,
                       static_cast<float>(static_cast<int>(q.shape)),
                       additive};
      scratch.insert(scratch.end(), vtx, vtx + 11);
    }
  }
  beginEffect(gl.particles(), GL_ONE, GL_ONE_MINUS_SRC_ALPHA, v);
  glBindVertexArray(gl.dynVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.dynVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size() / 11));
  ++gl.drawCalls;
  endEffect();
}

// ---- instances and groups --------------------------------------------------

void toInstance(const DrawItem& it, InstanceData& d) {
  std::memcpy(d.model, it.model.m, sizeof d.model);
  std::memcpy(d.normalMat, it.normalMat, sizeof d.normalMat);
  d.color[0] = it.color.r;
  d.color[1] = it.color.g;
  d.color[2] = it.color.b;
  d.color[3] = it.color.a;
}

// What makes items drawable together.
struct GroupKey {
  MeshKey mesh;
  bool unlit = false;
  const std::string* texture = nullptr;
  bool spotLit = false;   // some spot light reaches it
  bool shadowed = false;  // reads the shadow map
  bool operator==(const GroupKey& o) const {
    return mesh == o.mesh && unlit == o.unlit && texture == o.texture && spotLit == o.spotLit && shadowed == o.shadowed;
  }
};

struct Group {
  GroupKey key;
  size_t first = 0, count = 0;  // in the instance buffer
};

// Groups `items` (indices into frame.items, in drawing order) by `key` (of
// an item's place in `items`), each group where its first item stands, its
// items in their order; appends their instances (and, to `itemOf`, the
// item of each) and the groups.
template <class KeyFn>
void makeGroups(const SceneFrame& frame, const std::vector<size_t>& items, KeyFn key, std::vector<InstanceData>& out,
                std::vector<Group>& groups, std::vector<size_t>* itemOf = nullptr) {
  groups.clear();
  std::vector<std::vector<size_t>> members;
  for (size_t e = 0; e < items.size(); ++e) {
    const size_t i = items[e];
    GroupKey k = key(e);
    size_t g = 0;
    while (g < groups.size() && !(groups[g].key == k)) ++g;
    if (g == groups.size()) {
      groups.push_back({k, 0, 0});
      members.emplace_back();
    }
    members[g].push_back(i);
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    groups[g].first = out.size();
    groups[g].count = members[g].size();
    for (size_t i : members[g]) {
      toInstance(frame.items[i], out.emplace_back());
      if (itemOf) itemOf->push_back(i);
    }
  }
}

void upload(GlResources& gl, const std::vector<InstanceData>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, gl.instVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data(),
               GL_STREAM_DRAW);
}

void drawInstances(GlResources& gl, const MeshKey& mesh, size_t first, size_t count) {
  const GpuMesh& m = gl.mesh(mesh);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.instVbo);
  GlResources::pointInstances(first);
  glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++gl.drawCalls;
}

// One run of a big box's cells: its indices in the cells' index buffer.
void drawCells(GlResources& gl, const CellRun& run, size_t instance) {
  const GpuMesh& m = gl.mesh(run.mesh);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.instVbo);
  GlResources::pointInstances(instance);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(run.firstIndex) * sizeof(uint32_t)), 1);
  ++gl.drawCalls;
}

// ---- culling ---------------------------------------------------------------

// The eight corners of a box through a matrix, in clip space.
void clipCorners(const Mat4& m, Vec3 lo, Vec3 hi, float out[8][4]) {
  for (int k = 0; k < 8; ++k) {
    Vec3 c{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
    for (int r = 0; r < 4; ++r) out[k][r] = m.at(r, 0) * c.x + m.at(r, 1) * c.y + m.at(r, 2) * c.z + m.at(r, 3);
  }
}

// False when the box lies wholly outside the view (beyond one plane of the
// view's frustum, widened by 5 % at the sides for the outlines' width).
bool inView(const View& v, const DrawItem& it) {
  float c[8][4];
  clipCorners(v.viewProj, it.lo, it.hi, c);
  constexpr float kSide = 1.05f;
  auto allOut = [&c](auto outside) {
    for (auto& p : c)
      if (!outside(p)) return false;
    return true;
  };
  if (allOut([](const float* p) { return p[0] > kSide * p[3]; })) return false;
  if (allOut([](const float* p) { return p[0] < -kSide * p[3]; })) return false;
  if (allOut([](const float* p) { return p[1] > kSide * p[3]; })) return false;
  if (allOut([](const float* p) { return p[1] < -kSide * p[3]; })) return false;
  if (allOut([](const float* p) { return p[2] > p[3]; })) return false;
  if (allOut([](const float* p) { return p[2] < -p[3]; })) return false;
  return true;
}

float viewDepth(const View& v, const DrawItem& it) { return dot((it.lo + it.hi) * 0.5f - v.pos, v.forward); }

// ---- detail of round meshes -------------------------------------------------

float columnLength(const Mat4& m, int c) {
  return std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
}

// The radius of a round item's curve in world units (a cylinder's round
// axes are its x and z; the largest of a stretched sphere's axes).
float roundRadius(const DrawItem& it) {
  float r = std::max(columnLength(it.model, 0), columnLength(it.model, 2));
  if (it.mesh.shape != MeshKey::Shape::Cylinder) r = std::max(r, columnLength(it.model, 1));
  return r;
}

// The item's mesh as finely cut as the view needs: its radius in pixels at
// its nearest point, towards the picture's corners at the most.
MeshKey meshInView(const View& v, const DrawItem& it) {
  MeshKey key = it.mesh;
  if (!key.round()) return key;
  float nearest = viewDepth(v, it) - (it.hi - it.lo).magnitude() * 0.5f;
  if (nearest <= 1e-3f) return key;
  key.detail =
      static_cast<uint8_t>(detailFor(roundRadius(it) * v.pixelsPerUnit * v.edgeStretch / nearest, v.detailError));
  return key;
}

// ---- the shadow map's texels ------------------------------------------------

// Where a box falls in the shadow map, two texels spare.
TexelRect texelsOf(const Mat4& lightVP, Vec3 lo, Vec3 hi) {
  float c[8][4];
  clipCorners(lightVP, lo, hi, c);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& p : c) {
    x0 = std::min(x0, p[0]);
    x1 = std::max(x1, p[0]);
    y0 = std::min(y0, p[1]);
    y1 = std::max(y1, p[1]);
  }
  auto texel = [](float ndc) { return (ndc * 0.5f + 0.5f) * static_cast<float>(kShadowSize); };
  TexelRect r;
  r.x0 = std::clamp(static_cast<int>(std::floor(texel(x0))) - 2, 0, kShadowSize);
  r.y0 = std::clamp(static_cast<int>(std::floor(texel(y0))) - 2, 0, kShadowSize);
  r.x1 = std::clamp(static_cast<int>(std::ceil(texel(x1))) + 2, 0, kShadowSize);
  r.y1 = std::clamp(static_cast<int>(std::ceil(texel(y1))) + 2, 0, kShadowSize);
  return r;
}

TexelRect unite(const TexelRect& a, const TexelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool overlaps(const TexelRect& a, const TexelRect& b) {
  return !a.empty() && !b.empty() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}
uint64_t hashFloats(uint64_t h, const float* f, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &f[i], sizeof bits);
    h = mix(h, bits);
  }
  return h;
}

// ---- the lit meshes' programs ---------------------------------------------

// Sets up a lit or unlit program for the view the first time it is used in
// it. An item that some spot light reaches is drawn with every spot slot of
// the scene (the frame's spots in order, the slots of the lights not shown
// black): one program serves all of them, built when the scene's first
// frame is drawn, and a spot that does not reach an item adds nothing to it.
struct Lighting {
  GlResources& gl;
  const SceneFrame& frame;
  const ShadowMap& shadow;
  const View& v;
  std::vector<const Program*> ready;

  Program& use(const GroupKey& k) {
    bool textured = k.texture != nullptr;
    const int slots = k.spotLit ? frame.spotSlots : 0;
    Program& p = k.unlit ? gl.unlitProgram() : gl.litProgram(slots, k.shadowed, textured);
    glUseProgram(p.id);
    if (std::find(ready.begin(), ready.end(), &p) == ready.end()) {
      ready.push_back(&p);
      if (slots) setSpots(p, slots);
      const Sun& sun = frame.sun;
      glUniformMatrix4fv(p.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
      glUniformMatrix4fv(p.loc("uShadowVP"), 1, GL_FALSE, shadow.texelVP.m);
      glUniform1f(p.loc("uShadowNormalBias"), shadow.texelWorld * 1.5f);
      glUniform1f(p.loc("uShadowSize"), static_cast<float>(kShadowSize));
      glUniform1f(p.loc("uShadowTexel"), 1.0f / kShadowSize);
      const Vec3 toSun = -sun.dir.normalized();
      glUniform3f(p.loc("uSunL"), toSun.x, toSun.y, toSun.z);
      glUniform3f(p.loc("uSunColor"), sun.color.x, sun.color.y, sun.color.z);
      glUniform3f(p.loc("uSkyAmb"), 0.5f, 0.53f, 0.62f);
      glUniform3f(p.loc("uGroundAmb"), 0.32f, 0.3f, 0.3f);
      glUniform3f(p.loc("uCamPos"), v.pos.x, v.pos.y, v.pos.z);
      glUniform1i(p.loc("uShadowMap"), 0);
      glUniform1i(p.loc("uTex"), 1);
    }
    if (textured || k.unlit) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, textured ? gl.textureNamed(*k.texture) : gl.whiteTex);
      glActiveTexture(GL_TEXTURE0);
    }
    return p;
  }

  void setSpots(Program& p, int slots) {
    // A black slot: no colour, no cone, no reach.
    float pos[24] = {}, dir[24] = {}, col[24] = {}, par[24] = {};
    for (int n = 0; n < slots; ++n) {
      if (n >= static_cast<int>(frame.spots.size())) continue;
      const SpotLight& s = frame.spots[static_cast<size_t>(n)];
      // The cone's smoothstep(cos outer, cos inner, cos to the light) as
      // clamp(cos * scale + offset), the cosine taken of the light's
      // direction and the way to the light (hence the negated scale).
      const float scale = 1.0f / std::max(s.cosInner - s.cosOuter, 1e-6f);
      const float vals[4][3] = {{s.pos.x, s.pos.y, s.pos.z},
                                {s.dir.x, s.dir.y, s.dir.z},
                                {s.color.x, s.color.y, s.color.z},
                                {-scale, -s.cosOuter * scale, 1.0f / std::max(s.range, 1e-6f)}};
      for (int c = 0; c < 3; ++c) {
        pos[n * 3 + c] = vals[0][c];
        dir[n * 3 + c] = vals[1][c];
        col[n * 3 + c] = vals[2][c];
        par[n * 3 + c] = vals[3][c];
      }
    }
    glUniform3fv(p.loc("uSpotPos"), slots, pos);
    glUniform3fv(p.loc("uSpotDir"), slots, dir);
    glUniform3fv(p.loc("uSpotColor"), slots, col);
    glUniform3fv(p.loc("uSpotParams"), slots, par);
  }
};

// Draws the groups in their order; a big box in cells is drawn where it
// stands in its group, a run of cells at a time with the lighting of the
// run (`itemOf`: the item of each instance, when some are in cells).
void drawLitGroups(GlResources& gl, Lighting& lighting, const std::vector<Group>& groups, const CellDraws* cells,
                   const std::vector<size_t>* itemOf) {
  for (const Group& g : groups) {
    // A plane is seen from both sides.
    bool plane = g.key.mesh.shape == MeshKey::Shape::Plane;
    if (plane) glDisable(GL_CULL_FACE);
    size_t from = g.first;
    const size_t end = g.first + g.count;
    if (cells && itemOf && !cells->split.empty()) {
      for (size_t slot = g.first; slot < end; ++slot) {
        const CellDraws::Split* split = cells->find((*itemOf)[slot]);
        if (!split) continue;
        if (slot > from) {
          lighting.use(g.key);
          drawInstances(gl, g.key.mesh, from, slot - from);
        }
        for (size_t r = split->firstRun; r < split->firstRun + split->runs; ++r) {
          const CellRun& run = cells->runs[r];
          GroupKey k = g.key;
          k.mesh = run.mesh;
          k.spotLit = run.spotLit;
          k.shadowed = run.shadowed;
          lighting.use(k);
          drawCells(gl, run, slot);
        }
        from = slot + 1;
      }
    }
    if (end > from) {
      lighting.use(g.key);
      drawInstances(gl, g.key.mesh, from, end - from);
    }
    if (plane) glEnable(GL_CULL_FACE);
  }
}

// Whether a box's texels in the shadow map, widened by the taps' reach and
// the normal offset of the lookup, meet a caster's.
bool mayReceive(const TexelRect& r, const std::vector<TexelRect>& casters) {
  TexelRect wide{r.x0 - 4, r.y0 - 4, r.x1 + 4, r.y1 + 4};
  for (const TexelRect& c : casters)
    if (overlaps(wide, c)) return true;
  return false;
}

// ---- big boxes in cells ----------------------------------------------------

// The world bounds of a box given in an item's own space.
void worldBounds(const Mat4& m, Vec3 lo, Vec3 hi, Vec3& wlo, Vec3& whi) {
  wlo = {1e30f, 1e30f, 1e30f};
  whi = -wlo;
  for (int k = 0; k < 8; ++k) {
    Vec3 p = m.point({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
    for (int a = 0; a < 3; ++a) {
      wlo[a] = std::min(wlo[a], p[a]);
      whi[a] = std::max(whi[a], p[a]);
    }
  }
}

// Where a caster lies in the shadow map, for finding what its shadow may
// fall on: its whole rectangle (`whole`), or for a long one (a rope) the
// rectangles of pieces about kCellMetres long, which follow it across the
// map where the whole one would hold every texel beside it too.
void casterFootprint(const Mat4& lightVP, const DrawItem& it, const TexelRect& whole, std::vector<TexelRect>& out) {
  int axis = 0;
  float length = 0;
  for (int a = 0; a < 3; ++a) {
    const float l = columnLength(it.model, a);
    if (l > length) {
      length = l;
      axis = a;
    }
  }
  Vec3 lo, hi;
  unitBounds(it.mesh, lo, hi);
  length *= hi[axis] - lo[axis];
  if (length < 2 * kCellMetres) {
    out.push_back(whole);
    return;
  }
  const int pieces = std::min(kMaxCells, static_cast<int>(std::ceil(length / kCellMetres)));
  for (int k = 0; k < pieces; ++k) {
    Vec3 plo = lo, phi = hi;
    plo[axis] = lo[axis] + (hi[axis] - lo[axis]) * static_cast<float>(k) / pieces;
    phi[axis] = k + 1 == pieces ? hi[axis] : lo[axis] + (hi[axis] - lo[axis]) * static_cast<float>(k + 1) / pieces;
    Vec3 wlo, whi;
    worldBounds(it.model, plo, phi, wlo, whi);
    out.push_back(texelsOf(lightVP, wlo, whi));
  }
}

// The CellBox of a big lit box, false for any other item: a box with two
// sides long enough to hold two cells each (a floor, a wall; not a rope),
// that a spot light reaches or a shadow may fall on. (Untextured: a texture
// is laid over each face whole.)
bool cellsFor(const DrawItem& it, bool shadowed, MeshKey& key) {
  if (it.mesh.shape != MeshKey::Shape::Box || it.unlit || it.texture || (!it.spotLit && !shadowed)) return false;
  key = MeshKey{MeshKey::Shape::CellBox};
  int longSides = 0;
  for (int a = 0; a < 3; ++a) {
    const float length = columnLength(it.model, a);
    const int n =
        length >= 2 * kCellMetres ? std::min(kMaxCells, static_cast<int>(std::ceil(length / kCellMetres))) : 1;
    key.cells[a] = static_cast<uint8_t>(n);
    longSides += n > 1;
  }
  return longSides >= 2;
}

// The inverse of a matrix without projection (a model matrix).
Mat4 affineInverse(const Mat4& m) {
  Mat4 r;
  const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  const float k = std::abs(det) > 1e-30f ? 1.0f / det : 0.0f;
  const float inv[3][3] = {{(e * i - f * h) * k, (c * h - b * i) * k, (b * f - c * e) * k},
                           {(f * g - d * i) * k, (a * i - c * g) * k, (c * d - a * f) * k},
                           {(d * h - e * g) * k, (b * g - a * h) * k, (a * e - b * d) * k}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) r.at(row, col) = inv[row][col];
    r.at(row, 3) = -(inv[row][0] * m.at(0, 3) + inv[row][1] * m.at(1, 3) + inv[row][2] * m.at(2, 3));
  }
  return r;
}

// Which cells of a big box's face a shadow may fall on: each caster's
// shadow on the face's plane (its corners carried along the sunlight),
// `margin` wider in the box's own units (the reach of the lookup's taps
// and offset), marks the cells it covers. `toLocal` takes world points into
// the box's space, `light` is the sunlight's direction there.
void markShadowedCells(const std::vector<BoxCell>& cells, size_t first, size_t count, const Mat4& toLocal, Vec3 light,
                       const SceneFrame& frame, const std::vector<size_t>& casters, const Vec3& margin,
                       std::vector<char>& marked) {
  const BoxCell& c0 = cells[first];
  const int axis = c0.normal.x != 0 ? 0 : (c0.normal.y != 0 ? 1 : 2);
  const int u = axis == 0 ? 1 : 0, w = axis == 2 ? 1 : 2;  // the face's own axes
  const float plane = c0.normal[axis] > 0 ? 0.5f : -0.5f;
  if (std::abs(light[axis]) < 1e-4f) {  // sunlight along the face: no shadow to place on it
    for (size_t k = first; k < first + count; ++k) marked[k] = 1;
    return;
  }
  for (size_t ci : casters) {
    const DrawItem& it = frame.items[ci];
    Vec3 lo, hi;
    unitBounds(it.mesh, lo, hi);
    // A corner sunward of the plane is carried onto it; one beyond it
    // stays where it is (the caster's part beyond casts nothing on the
    // face, and where the caster meets the plane lies among its corners).
    float u0 = 1e30f, u1 = -1e30f, w0 = 1e30f, w1 = -1e30f;
    bool sunward = false;
    for (int k = 0; k < 8; ++k) {
      Vec3 p = toLocal.point(it.model.point({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}));
      const float t = std::max(0.0f, (plane - p[axis]) / light[axis]);
      sunward = sunward || t > 0;
      const Vec3 q = p + light * t;
      u0 = std::min(u0, q[u]);
      u1 = std::max(u1, q[u]);
      w0 = std::min(w0, q[w]);
      w1 = std::max(w1, q[w]);
    }
    if (!sunward) continue;
    u0 -= margin[u];
    u1 += margin[u];
    w0 -= margin[w];
    w1 += margin[w];
    for (size_t k = first; k < first + count; ++k) {
      const BoxCell& c = cells[k];
      if (c.hi[u] >= u0 && c.lo[u] <= u1 && c.hi[w] >= w0 && c.lo[w] <= w1) marked[k] = 1;
    }
  }
}

// Sorts the cells of a big box that face the view into runs by how they
// are lit (a cell no spot reaches gets no spot lights, one no shadow can
// fall on does not read the map: both add nothing there), appending the
// runs and their indices; false when the box is drawn whole.
bool splitIntoCells(const View& v, const SceneFrame& frame, const ShadowMap& shadow, const DrawItem& it, bool shadowed,
                    std::vector<CellRun>& runs, std::vector<uint32_t>& indices) {
  MeshKey key;
  if (!cellsFor(it, shadowed, key)) return false;
  const std::vector<BoxCell>& cells = boxCells(key);
  static std::map<MeshKey, MeshData> meshes;  // the cells' indices, as the GL's copy holds them
  auto found = meshes.find(key);
  if (found == meshes.end()) found = meshes.emplace(key, makeMesh(key)).first;
  const MeshData& mesh = found->second;
  std::vector<char> marked(cells.size(), 0);
  if (shadowed) {
    const Mat4 toLocal = affineInverse(it.model);
    const Vec3 d = frame.sun.dir;
    Vec3 light{toLocal.at(0, 0) * d.x + toLocal.at(0, 1) * d.y + toLocal.at(0, 2) * d.z,
               toLocal.at(1, 0) * d.x + toLocal.at(1, 1) * d.y + toLocal.at(1, 2) * d.z,
               toLocal.at(2, 0) * d.x + toLocal.at(2, 1) * d.y + toLocal.at(2, 2) * d.z};
    // Four texels of the map in the box's units along each of its axes.
    Vec3 margin;
    for (int a = 0; a < 3; ++a) margin[a] = 4 * shadow.texelWorld / std::max(columnLength(it.model, a), 1e-6f);
    for (size_t f = 0; f < cells.size();) {
      size_t n = 1;
      while (f + n < cells.size() && cells[f + n].normal == cells[f].normal) ++n;
      markShadowedCells(cells, f, n, toLocal, light, frame, shadow.casterItems, margin, marked);
      f += n;
    }
  }
  std::vector<uint32_t> byClass[4];
  for (size_t k = 0; k < cells.size(); ++k) {
    const BoxCell& c = cells[k];
    // A face turned away from the view is culled anyway.
    Vec3 n{it.normalMat[0] * c.normal.x + it.normalMat[3] * c.normal.y + it.normalMat[6] * c.normal.z,
           it.normalMat[1] * c.normal.x + it.normalMat[4] * c.normal.y + it.normalMat[7] * c.normal.z,
           it.normalMat[2] * c.normal.x + it.normalMat[5] * c.normal.y + it.normalMat[8] * c.normal.z};
    if (dot(v.pos - it.model.point(c.normal * 0.5f), n) < 0) continue;
    bool spot = false;
    if (it.spotLit) {
      Vec3 lo, hi;
      worldBounds(it.model, c.lo, c.hi, lo, hi);
      for (const SpotLight& s : frame.spots) spot = spot || spotReaches(s, lo, hi);
    }
    std::vector<uint32_t>& out = byClass[(spot ? 1 : 0) + (marked[k] ? 2 : 0)];
    out.insert(out.end(), mesh.indices.begin() + c.firstIndex, mesh.indices.begin() + c.firstIndex + 6);
  }
  for (int k = 0; k < 4; ++k) {
    if (byClass[k].empty()) continue;
    runs.push_back({key, static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(byClass[k].size()), (k & 1) != 0,
                    (k & 2) != 0});
    indices.insert(indices.end(), byClass[k].begin(), byClass[k].end());
  }
  return true;
}

}  // namespace

Mat4 beamModel(const SpotLight& s) {
  const float len = s.range * 0.9f;
  const float w = std::tan(std::min(s.angleDeg, 120.0f) * 0.5f * kDeg2Rad) * len;
  const Quat rot = Quat::lookRotation(s.dir, std::abs(s.dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
  return Mat4::trs(s.pos, rot, Vec3{w, w, len} * kBeamReach);
}

void beamGrounds(const SceneFrame& frame, std::vector<BeamGround>& out) {
  out.clear();
  for (const DrawItem& it : frame.items) {
    if (it.mesh.shape != MeshKey::Shape::Box || it.seeThrough) continue;
    // Its sides stand upright: its own x and z run level, its y points up.
    const Mat4& m = it.model;
    if (std::abs(m.at(1, 0)) > 1e-5f * columnLength(m, 0) || std::abs(m.at(1, 2)) > 1e-5f * columnLength(m, 2) ||
        m.at(1, 1) <= 0)
      continue;
    BeamGround g;
    g.height = m.point({0, 0.5f, 0}).y;
    g.toLocal = affineInverse(m);
    // A centimetre inside the top's edges.
    g.marginX = 0.01f / std::max(columnLength(m, 0), 1e-6f);
    g.marginZ = 0.01f / std::max(columnLength(m, 2), 1e-6f);
    out.push_back(g);
  }
  std::sort(out.begin(), out.end(), [](const BeamGround& a, const BeamGround& b) { return a.height > b.height; });
}

namespace {

// The part of a convex polygon (world points) inside the view's frustum.
void clipToView(const Mat4& viewProj, std::vector<Vec3>& poly) {
  std::vector<Vec3> next;
  for (int plane = 0; plane < 6 && !poly.empty(); ++plane) {
    // Inside where w ± x (y, z) >= 0, row 3 ± row (plane / 2) of the matrix.
    const int row = plane / 2;
    const float sign = plane % 2 ? -1.0f : 1.0f;
    auto side = [&](Vec3 p) {
      float r = 0;
      for (int c = 0; c < 4; ++c) {
        const float x = c < 3 ? p[c] : 1.0f;
        r += (viewProj.at(3, c) + sign * viewProj.at(row, c)) * x;
      }
      return r;
    };
    next.clear();
    for (size_t k = 0; k < poly.size(); ++k) {
      const Vec3 a = poly[k], b = poly[(k + 1) % poly.size()];
      const float da = side(a), db = side(b);
      if (da >= 0) next.push_back(a);
      if ((da >= 0) != (db >= 0)) next.push_back(a + (b - a) * (da / (da - db)));
    }
    poly.swap(next);
  }
}

}  // namespace

void beamTriangles(const Mat4& model, const View& v, const std::vector<BeamGround>& grounds, std::vector<float>& out) {
  const Vec3 eye = v.pos;
  const float nearClip = v.nearClip;
  std::vector<Vec3> seen;
  static const MeshData cone = makeCone();
  auto emit = [&out](Vec3 p) { out.insert(out.end(), {p.x, p.y, p.z, 0.0f, p.z}); };  // v along the cone = its z
  const Vec3 apex = model.point({0, 0, 0});
  for (size_t t = 0; t + 2 < cone.indices.size(); t += 3) {
    const Vec3 local[3] = {cone.vertices[cone.indices[t]].position, cone.vertices[cone.indices[t + 1]].position,
                           cone.vertices[cone.indices[t + 2]].position};
    Vec3 world[3];
    for (int k = 0; k < 3; ++k) world[k] = model.point(local[k]);
    bool cut = false;
    for (const BeamGround& g : grounds) {
      // The ground must lie between the light and what it hides, and below
      // the eye by more than the near clip.
      if (g.height >= apex.y || eye.y - g.height <= 2 * nearClip) continue;
      float h[3];
      bool below = false;
      for (int k = 0; k < 3; ++k) {
        h[k] = world[k].y - g.height;
        below = below || h[k] < 0;
      }
      if (!below) break;  // wholly above the highest ground it could end on: drawn whole
      // The facet split along the ground's plane: above it, and beneath.
      Vec3 upper[4], lower[4], lowerW[4];
      int nu = 0, nl = 0;
      for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3;
        if (h[k] >= 0) {
          upper[nu++] = local[k];
        } else {
          lower[nl] = local[k];
          lowerW[nl++] = world[k];
        }
        if ((h[k] < 0) != (h[j] < 0)) {
          const float f = h[k] / (h[k] - h[j]);
          const Vec3 l = local[k] + (local[j] - local[k]) * f, w = world[k] + (world[j] - world[k]) * f;
          upper[nu++] = l;
          lower[nl] = l;
          lowerW[nl++] = w;
        }
      }
      // What lies beneath is hidden when the eye's line to each corner of
      // its part in view crosses the plane on the ground's top.
      seen.assign(lowerW, lowerW + nl);
      clipToView(v.viewProj, seen);
      bool hidden = true;
      for (size_t k = 0; k < seen.size() && hidden; ++k) {
        const Vec3 p = seen[k];
        if (p.y >= g.height) continue;  // on the plane itself (a clipped corner)
        const float f = (eye.y - g.height) / (eye.y - p.y);
        const Vec3 q = g.toLocal.point(eye + (p - eye) * f);
        hidden = std::abs(q.x) <= 0.5f - g.marginX && std::abs(q.z) <= 0.5f - g.marginZ;
      }
      if (!hidden) continue;  // perhaps a lower, wider ground hides it
      for (int k = 1; k + 1 < nu; ++k) {
        emit(upper[0]);
        emit(upper[k]);
        emit(upper[k + 1]);
      }
      cut = true;
      break;
    }
    if (!cut)
      for (const Vec3& p : local) emit(p);
  }
}

View makeView(const Camera& cam, int w, int h, bool shake) {
  View v;
  Transform& t = cam.transform();
  Quat rot = t.rotation();
  Vec3 pos = t.position();
  if (shake) {
    CameraShake s = currentCameraShake();
    if (s.rollDeg != 0 || s.offset.sqrMagnitude() > 0) {
      pos += rot * s.offset;
      rot = rot * Quat::angleAxis(s.rollDeg, Vec3::forward());
    }
  }
  v.width = w;
  v.height = h;
  v.pos = pos;
  v.right = rot * Vec3::right();
  v.up = rot * Vec3::up();
  v.forward = rot * Vec3::forward();
  v.view = Mat4::view(pos, rot);
  float nearClip = std::max(cam.nearClip, 0.01f);
  float farClip = std::max(cam.farClip, nearClip + 0.1f);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  v.proj = Mat4::perspective(cam.fieldOfViewFor(aspect), aspect, nearClip, farClip);
  v.viewProj = v.proj * v.view;
  v.nearClip = nearClip;
  v.pixelsPerUnit = v.proj.at(1, 1) * static_cast<float>(h) * 0.5f;
  const float tanX = 1.0f / v.proj.at(0, 0), tanY = 1.0f / v.proj.at(1, 1);
  v.edgeStretch = 1 + tanX * tanX + tanY * tanY;
  v.background = cam.background;
  v.ground = cam.ground;
  return v;
}

void shadowPass(GlResources& gl, const SceneFrame& frame, ShadowMap& shadow, PassScratch& scratch) {
  shadow.casters = 0;
  shadow.receives.assign(frame.items.size(), 0);
  shadow.casterRects.clear();
  shadow.casterItems.clear();
  if (!frame.sun.shadows || frame.items.empty()) {
    shadow.valid = false;
    return;
  }
  // The sun's box. Across the light it holds just the casters: a shadow
  // falls only where a caster is in front, and the lookup counts whatever
  // is outside the map as lit, so the receivers around them need no texels.
  // Along the light it reaches around everything drawn, so each receiver
  // under a caster is inside its depth. Huge things (arena floors) are left
  // out of the fit: they would blur the map.
  auto huge = [](const DrawItem& it) {
    Vec3 ext = it.hi - it.lo;
    return std::max({ext.x, ext.y, ext.z}) > 40;
  };
  // What the map holds: items that cast, and are not too see-through to.
  auto casts = [](const DrawItem& it) { return it.shadows && it.color.a >= 0.5f; };
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi = -lo;
  bool any = false;
  for (const DrawItem& it : frame.items) {
    if (huge(it)) continue;
    any = true;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], it.lo[a]);
      hi[a] = std::max(hi[a], it.hi[a]);
    }
  }
  if (!any) {
    shadow.valid = false;
    return;
  }
  const Mat4 lv = Mat4::view(Vec3::zero(), frame.sun.rot);
  const auto halfMetres = [](float r) { return std::ceil(std::max(r, 1.0f) * 2) * 0.5f; };  // keeps the map steady
  const float depthRadius = halfMetres(std::min((hi - lo).magnitude() * 0.5f, 30.0f));
  const Vec3 middle = lv.point((lo + hi) * 0.5f);
  // The casters' corners across the light (none: the box of everything).
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const DrawItem& it : frame.items) {
    if (!casts(it) || huge(it)) continue;
    for (int k = 0; k < 8; ++k) {
      Vec3 q = lv.point({(k & 1) ? it.hi.x : it.lo.x, (k & 2) ? it.hi.y : it.lo.y, (k & 4) ? it.hi.z : it.lo.z});
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y);
      y1 = std::max(y1, q.y);
    }
  }
  if (x0 > x1) {
    x0 = middle.x - depthRadius;
    x1 = middle.x + depthRadius;
    y0 = middle.y - depthRadius;
    y1 = middle.y + depthRadius;
  }
  // 0.6 m to spare: the centre's half step below, and the few texels of the
  // lookup's taps and normal offset around the outermost caster.
  const float radius = halfMetres(std::min(std::max(x1 - x0, y1 - y0) * 0.5f + 0.6f, 30.0f));
  const float texel = 2 * radius / kShadowSize;
  // The centre moves in steps of whole texels, about half a metre, so the
  // shadows' edges stay put while a fighter moves about inside the box.
  const float step = texel * std::ceil(0.5f / texel);
  // Along the light the centre moves in half metres too (the box reaches
  // three times around everything drawn that way, so a quarter of a metre
  // leaves nothing out): a fighter walking about moves it no more.
  Vec3 cl{std::round((x0 + x1) * 0.5f / step) * step, std::round((y0 + y1) * 0.5f / step) * step,
          std::round(middle.z * 2) * 0.5f};
  Mat4 proj = Mat4::ortho(cl.x - radius, cl.x + radius, cl.y - radius, cl.y + radius, cl.z - 3 * depthRadius,
                          cl.z + 3 * depthRadius);
  shadow.lightVP = proj * lv;
  shadow.texelWorld = texel;
  // For the lookup: x and y in texels from the first texel's centre, and
  // the depth to compare with its bias (0.0008) taken off.
  Mat4 toTexels;
  const float half = 0.5f * static_cast<float>(kShadowSize);
  toTexels.at(0, 0) = half;
  toTexels.at(0, 3) = half - 0.5f;
  toTexels.at(1, 1) = half;
  toTexels.at(1, 3) = half - 0.5f;
  toTexels.at(2, 2) = 0.5f;
  toTexels.at(2, 3) = 0.5f - 0.0008f;
  shadow.texelVP = toTexels * shadow.lightVP;

  // The casters. Only the texels of those that moved, came or went since
  // the last frame are drawn again (where each was and where it is): a
  // fighter that stops or starts moving leaves the rest of the map as it is.
  std::vector<size_t>& casters = scratch.order;
  casters.clear();
  for (size_t i = 0; i < frame.items.size(); ++i)
    if (casts(frame.items[i])) casters.push_back(i);
  shadow.casters = static_cast<int>(casters.size());
  shadow.casterItems = casters;
  scratch.rects.resize(casters.size());
  const uint64_t signature = hashFloats(0x5AD0, shadow.lightVP.m, 16);
  TexelRect changed;
  std::unordered_map<uint64_t, ShadowMap::Seen> seen;
  seen.reserve(casters.size());
  for (size_t c = 0; c < casters.size(); ++c) {
    const DrawItem& it = frame.items[casters[c]];
    scratch.rects[c] = texelsOf(shadow.lightVP, it.lo, it.hi);
    casterFootprint(shadow.lightVP, it, scratch.rects[c], shadow.casterRects);
    auto last = shadow.lastPose.find(it.id);
    if (last == shadow.lastPose.end()) {
      changed = unite(changed, scratch.rects[c]);
    } else {
      if (!(last->second.mesh == it.mesh) || std::memcmp(last->second.model.m, it.model.m, sizeof it.model.m) != 0)
        changed = unite(changed, unite(last->second.rect, scratch.rects[c]));
      shadow.lastPose.erase(last);
    }
    seen[it.id] = {it.mesh, it.model, scratch.rects[c]};
  }
  for (const auto& gone : shadow.lastPose) changed = unite(changed, gone.second.rect);
  shadow.lastPose.swap(seen);
  for (size_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& it = frame.items[i];
    shadow.receives[i] = !it.unlit && mayReceive(texelsOf(shadow.lightVP, it.lo, it.hi), shadow.casterRects);
  }

  // Everything when the sun's box changed.
  bool whole = !shadow.valid || signature != shadow.boxSignature;
  TexelRect redraw = whole ? TexelRect{0, 0, kShadowSize, kShadowSize} : changed;
  shadow.valid = true;
  shadow.boxSignature = signature;
  if (redraw.empty()) return;

  std::vector<size_t> drawn;
  for (size_t c = 0; c < casters.size(); ++c)
    if (whole || overlaps(scratch.rects[c], redraw)) drawn.push_back(casters[c]);
  std::vector<Group> groups;
  scratch.instances.clear();
  // Casters as finely cut as the map's texels show.
  auto casterKey = [&frame, &drawn, texel](size_t e) {
    const DrawItem& it = frame.items[drawn[e]];
    MeshKey key = it.mesh;
    if (key.round()) key.detail = static_cast<uint8_t>(detailFor(roundRadius(it) / texel, kShadowDetailError));
    return GroupKey{key};
  };
  makeGroups(frame, drawn, casterKey, scratch.instances, groups);
  upload(gl, scratch.instances);

  glBindFramebuffer(GL_FRAMEBUFFER, gl.shadowFbo);
  glViewport(0, 0, kShadowSize, kShadowSize);
  if (!whole) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(redraw.x0, redraw.y0, redraw.x1 - redraw.x0, redraw.y1 - redraw.y0);
  }
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  Program& prog = gl.shadowProgram;
  glUseProgram(prog.id);
  glUniformMatrix4fv(prog.loc("uLightVP"), 1, GL_FALSE, shadow.lightVP.m);
  for (const Group& g : groups) drawInstances(gl, g.key.mesh, g.first, g.count);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
}

void viewPass(GlResources& gl, const SceneFrame& frame, const ShadowMap& shadow, const View& v, GLuint fbo,
              PassScratch& scratch) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, v.width, v.height);
  // Only depth: every pixel gets its colour from a mesh or the sky.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Content is written with +x right in a +z-forward view, the mirror of
  // GL's convention: outward faces turn clockwise on screen.
  glFrontFace(GL_CW);

  // What the camera can see: opaque items nearest first, the see-through
  // ones in the frame's order, outlined ones nearest first.
  std::vector<size_t> opaque, glassy, outlined;
  std::vector<float> depth(frame.items.size());
  for (size_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& it = frame.items[i];
    if (!inView(v, it)) continue;
    depth[i] = viewDepth(v, it);
    (it.seeThrough ? glassy : opaque).push_back(i);
    if (it.outline) outlined.push_back(i);
  }
  auto nearer = [&depth](size_t a, size_t b) { return depth[a] < depth[b]; };
  std::stable_sort(opaque.begin(), opaque.end(), nearer);
  std::stable_sort(outlined.begin(), outlined.end(), nearer);

  // One upload for the view: the opaque groups, the see-through runs (items
  // alike and next to each other in the frame's order) and the outlines.
  bool shadowsOn = frame.sun.shadows && shadow.casters > 0;
  auto litKey = [&](size_t i) {
    const DrawItem& it = frame.items[i];
    bool shadowed = shadowsOn && i < shadow.receives.size() && shadow.receives[i];
    return GroupKey{meshInView(v, it), it.unlit, it.texture, it.spotLit, shadowed};
  };
  // Big boxes in cells.
  CellDraws& cells = scratch.cells;
  cells.runs.clear();
  cells.indices.clear();
  cells.split.clear();
  for (size_t i : opaque) {
    const bool shadowed = shadowsOn && i < shadow.receives.size() && shadow.receives[i];
    const size_t before = cells.runs.size();
    if (splitIntoCells(v, frame, shadow, frame.items[i], shadowed, cells.runs, cells.indices))
      cells.split.push_back({i, before, cells.runs.size() - before});
  }
  auto opaqueKey = [&](size_t e) { return litKey(opaque[e]); };
  auto meshKey = [&frame, &v, &outlined](size_t e) { return GroupKey{meshInView(v, frame.items[outlined[e]])}; };
  scratch.instances.clear();
  scratch.itemOf.clear();
  std::vector<Group> opaqueGroups, outlineGroups, glassGroups;
  makeGroups(frame, opaque, opaqueKey, scratch.instances, opaqueGroups, &scratch.itemOf);
  for (size_t i : glassy) {
    GroupKey k = litKey(i);
    if (glassGroups.empty() || !(glassGroups.back().key == k)) glassGroups.push_back({k, scratch.instances.size(), 0});
    toInstance(frame.items[i], scratch.instances.emplace_back());
    ++glassGroups.back().count;
  }
  makeGroups(frame, outlined, meshKey, scratch.instances, outlineGroups);
  upload(gl, scratch.instances);
  if (!cells.runs.empty()) {
    // The element buffer is bound to every CellBox's vertex array.
    glBindVertexArray(gl.mesh(cells.runs.front().mesh).vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cells.indices.size() * sizeof(uint32_t)),
                 cells.indices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
  }

  // Opaque meshes.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gl.shadowTex);
  Lighting lighting{gl, frame, shadow, v, {}};
  drawLitGroups(gl, lighting, opaqueGroups, &cells, &scratch.itemOf);

  // Sky: the background colour, lighter at the top, where no mesh is; with
  // a ground colour, the ground below the horizon, darker nearer the
  // camera's feet.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  const bool ground = v.ground.a > 0;
  Program& sky = ground ? gl.skyGroundProgram : gl.skyProgram;
  glUseProgram(sky.id);
  Vec3 bg = colorVec(v.background);
  Vec3 top = bg * 1.08f + Vec3{0.04f, 0.04f, 0.06f};
  Vec3 bottom = bg * 0.82f;
  glUniform3f(sky.loc("uTop"), std::min(top.x, 1.0f), std::min(top.y, 1.0f), std::min(top.z, 1.0f));
  glUniform3f(sky.loc("uBottom"), bottom.x, bottom.y, bottom.z);
  // The view direction through each corner of the screen (linear across it).
  if (ground) {
    const float tanY = 1.0f / v.proj.at(1, 1), tanX = 1.0f / v.proj.at(0, 0);
    const Vec3 dx = v.right * tanX, dy = v.up * tanY;
    glUniform3f(sky.loc("uDirX"), dx.x, dx.y, dx.z);
    glUniform3f(sky.loc("uDirY"), dy.x, dy.y, dy.z);
    glUniform3f(sky.loc("uDirZ"), v.forward.x, v.forward.y, v.forward.z);
    glUniform3f(sky.loc("uGround"), v.ground.r, v.ground.g, v.ground.b);
  }
  glBindVertexArray(gl.skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++gl.drawCalls;

  // See-through meshes, blended over what is behind them.
  if (!glassGroups.empty()) {
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawLitGroups(gl, lighting, glassGroups, nullptr, nullptr);
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);

  // Outlines: the back faces, pushed out, in a dark shade of the colour.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  Program& outline = gl.outlineProgram;
  glUseProgram(outline.id);
  glUniformMatrix4fv(outline.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
  glUniform2f(outline.loc("uViewport"), static_cast<float>(v.width), static_cast<float>(v.height));
  glUniform1f(outline.loc("uThickness"), std::max(1.0f, 1.6f * static_cast<float>(v.height) / 720.0f));
  for (const Group& g : outlineGroups) drawInstances(gl, g.key.mesh, g.first, g.count);
  glCullFace(GL_BACK);

  drawBeams(gl, frame, v, scratch.particles);
  drawParticles(gl, frame, v, scratch.particles);
  glBindVertexArray(0);
}

}  // namespace rr::gfx
