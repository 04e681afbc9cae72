/*
 * Fills a SceneFrame from the components of the loaded scene. collectScene gathers mesh items with
 * their world matrices and bounds, then lights, then particles, and last tests each lit item's box
 * against the spots, which needs both lists ready. The vectors are cleared and refilled, so one
 * SceneFrame can serve frame after frame. An item's texture points into its mesh renderer's own
 * string, so a filled frame must not be used after that component is gone.
 */
#include "platform/render/internal/scene_frame.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rr::gfx {

namespace {

// Turns a mesh standing along Y onto X for 0 (-90 degrees about Z takes +Y to +X) and onto Z for
// 2; any other value leaves it upright.
Quat axisRotation(int direction) {
  if (direction == 0) return Quat::angleAxis(-90, Vec3::forward());
  if (direction == 2) return Quat::angleAxis(90, Vec3::right());
  return Quat::identity();
}

// The unit mesh a renderer draws and the matrix that fits it to the
// renderer's shape; false for a shape the renderer does not know.
bool meshFor(const MeshRenderer& mr, MeshKey& key, Mat4& local) {
  const std::string& s = mr.shape;
  Mat4 c = Mat4::translation(mr.center);
  if (s == "box") {
    local = c * Mat4::scaling(mr.size);
    key = {MeshKey::Shape::Box};
    return true;
  }
  if (s == "sphere") {
    local = c * Mat4::scaling(Vec3::one() * mr.radius);
    key = {MeshKey::Shape::Sphere};
    return true;
  }
  if (s == "cylinder") {
    local = c * Mat4::rotation(axisRotation(mr.direction)) * Mat4::scaling({mr.radius, mr.height, mr.radius});
    key = {MeshKey::Shape::Cylinder};
    return true;
  }
  if (s == "plane") {
    local = c * Mat4::scaling({mr.size.x, 1, mr.size.z});
    key = {MeshKey::Shape::Plane};
    return true;
  }
  if (s == "capsule") {
    // The floor keeps the division below finite for a zero radius. Radius 0.5 and height 2 give
    // half = (1 - 0.5) / 0.5 = 1, so 50 steps; a height under two radii gives 0. With the
    // proportions in the key, the matrix can scale evenly by r and keep the caps round.
    float r = std::max(mr.radius, 1e-4f);
    float half = std::max(0.0f, mr.height * 0.5f - r) / r;
    int steps = static_cast<int>(std::lround(half * 50));  // 2 % steps of the radius
    key = {MeshKey::Shape::Capsule, steps};
    local = c * Mat4::rotation(axisRotation(mr.direction)) * Mat4::scaling(Vec3::one() * r);
    return true;
  }
  return false;
}

void collectItems(Engine& e, std::vector<DrawItem>& items) {
  items.clear();
  for (MeshRenderer* mr : e.findComponents<MeshRenderer>()) {
    if (!mr->enabled()) continue;
    Mat4 local;
    MeshKey key;
    if (!meshFor(*mr, key, local)) continue;
    Vec3 meshLo, meshHi;
    unitBounds(key, meshLo, meshHi);
    Transform& t = mr->transform();
    DrawItem it;
    it.id = mr->id();
    it.mesh = key;
    it.model = Mat4::trs(t.position(), t.rotation(), t.lossyScale()) * local;
    normalMatrix(it.model, it.normalMat);
    it.color = mr->color;
    it.unlit = mr->unlit;
    it.shadows = mr->castShadows;
    it.outline = mr->shape != "plane" && !mr->unlit && mr->color.a >= 0.99f;
    it.seeThrough = mr->color.a < 0.99f;
    it.texture = mr->texture.empty() ? nullptr : &mr->texture;
    it.lo = Vec3{1e30f, 1e30f, 1e30f};
    it.hi = -it.lo;
    // The bits of k pick the corner: 5 is high x, low y, high z. A rotated box can have its world
    // extremes at any of the eight.
    for (int k = 0; k < 8; ++k) {
      Vec3 corner{k & 1 ? meshHi.x : meshLo.x, k & 2 ? meshHi.y : meshLo.y, k & 4 ? meshHi.z : meshLo.z};
      Vec3 w = it.model.point(corner);
      for (int a = 0; a < 3; ++a) {
        it.lo[a] = std::min(it.lo[a], w[a]);
        it.hi[a] = std::max(it.hi[a], w[a]);
      }
    }
    items.push_back(it);
  }
  // Opaque first, see-through last (back to front is not needed for the
  // few glassy things a ring has).
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.color.a >= 0.99f && b.color.a < 0.99f; });
}

void collectLights(Engine& e, Sun& sun, std::vector<SpotLight>& spots, int& spotSlots) {
  spots.clear();
  spotSlots = 0;
  sun = Sun{};
  sun.dir = sun.dir.normalized();
  // A look rotation needs an up vector that is not parallel to the direction, hence the other axis
  // for a nearly vertical sun.
  sun.rot = Quat::lookRotation(sun.dir, std::abs(sun.dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
  bool haveSun = false;
  for (Light* l : e.findComponents<Light>(true)) {
    bool spot = l->kind == "spot" || l->kind == "point";
    // Counted before the shown test below, so switching a light on or off does not change
    // spotSlots.
    if (spot) spotSlots = std::min(spotSlots + 1, kMaxSpots);
    if (!l->enabled() || !l->object().activeInHierarchy()) continue;
    Transform& t = l->transform();
    if (l->kind == "directional") {
      // A later directional light replaces the sun only if it casts shadows and the current one
      // does not: of A without shadows, then B and C with them, B stays.
      if (haveSun && (sun.shadows || !l->shadows)) continue;
      haveSun = true;
      sun.rot = t.rotation();
      sun.dir = t.forward().normalized();
      sun.color = colorVec(l->color, l->intensity);
      sun.shadows = l->shadows;
    } else if (spot && static_cast<int>(spots.size()) < kMaxSpots) {
      SpotLight s;
      s.pos = t.position();
      s.dir = t.forward().normalized();
      s.color = colorVec(l->color, l->intensity);
      s.range = std::max(l->range, 0.01f);
      if (l->kind == "spot") {
        // spotAngle is the full opening: 40 degrees puts the outer edge 20 and the inner edge 16
        // degrees off the axis.
        float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
        s.cosOuter = std::cos(half);
        s.cosInner = std::cos(half * 0.8f);
        s.angleDeg = l->spotAngle;
        s.beam = true;
      } else {
        // Both edges lie below -1, the least a cosine can be, so every direction counts as fully
        // inside.
        s.cosOuter = -2;
        s.cosInner = -1.5f;
      }
      spots.push_back(s);
    }
  }
  if (!haveSun) sun.shadows = true;  // a scene without lights still gets a sun and its shadows
}

// Effects are worked out from their age, so one simulation a frame serves
// every camera that shows them.
void collectParticles(Engine& e, std::vector<Particle>& particles) {
  particles.clear();
  double now = Time::realtimeAsDouble();
  for (ParticleSystem* ps : e.findComponents<ParticleSystem>()) {
    if (!ps->enabled() || !ps->isPlaying()) continue;
    EffectParams p;
    p.effect = ps->effect;
    p.r = ps->color.r;
    p.g = ps->color.g;
    p.b = ps->color.b;
    p.a = ps->color.a;
    p.count = ps->count;
    p.duration = ps->duration;
    p.loop = ps->loop;
    p.origin = ps->transform().position();
    p.rotation = ps->transform().rotation();
    p.seed = ps->object().id() * 1000003ull + ps->playCount();
    simulateEffect(p, now - ps->startedAt(), particles);
  }
}

}  // namespace

void collectScene(SceneFrame& out) {
  Engine& e = Engine::get();
  collectItems(e, out.items);
  collectLights(e, out.sun, out.spots, out.spotSlots);
  collectParticles(e, out.particles);
  for (DrawItem& it : out.items)
    it.spotLit = !it.unlit && std::any_of(out.spots.begin(), out.spots.end(),
                                          [&it](const SpotLight& s) { return spotReaches(s, it.lo, it.hi); });
}

bool spotReaches(const SpotLight& s, Vec3 lo, Vec3 hi) {
  // Out of range: the light fades to nothing at `range` (1 % spare).
  Vec3 nearest{std::clamp(s.pos.x, lo.x, hi.x), std::clamp(s.pos.y, lo.y, hi.y), std::clamp(s.pos.z, lo.z, hi.z)};
  if ((nearest - s.pos).magnitude() >= s.range * 1.01f) return false;
  if (!s.beam) return true;  // a point light shines every way
  // Outside the cone: the box's bounding sphere lies wholly beyond the
  // cone's outer edge (half a degree spare).
  Vec3 centre = (lo + hi) * 0.5f;
  float radius = (hi - lo).magnitude() * 0.5f;
  Vec3 to = centre - s.pos;
  float dist = to.magnitude();
  // A light inside the bounding sphere may be at distance zero, so this must return before the
  // division by dist.
  if (dist <= radius) return true;
  float toAxis = std::acos(std::clamp(dot(to / dist, s.dir), -1.0f, 1.0f));
  // The angle the sphere covers to each side of its centre: radius 1 at distance 2 gives 30
  // degrees, so with a 20 degree outer edge the box is kept while its centre is less than 50.5
  // degrees off the axis.
  float spread = std::asin(std::clamp(radius / dist, 0.0f, 1.0f));
  float outer = std::acos(std::clamp(s.cosOuter, -1.0f, 1.0f));
  return toAxis - spread < outer + 0.5f * kDeg2Rad;
}

// Cofactors are the inverse transpose times the determinant, so nothing is divided and a flat
// scale gives no infinities. Scaling by (2, 1, 1) yields (1, 2, 2), the same direction as (0.5, 1,
// 1). A mirroring matrix has a negative determinant, and s undoes the flip it would give the
// normals.
void normalMatrix(const Mat4& m, float out[9]) {
  float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  float s = det < 0 ? -1.0f : 1.0f;
  // Column-major: out[col * 3 + row] = cofactor(row, col).
  out[0] = s * (e * i - f * h);
  out[3] = s * -(d * i - f * g);
  out[6] = s * (d * h - e * g);
  out[1] = s * -(b * i - c * h);
  out[4] = s * (a * i - c * g);
  out[7] = s * -(a * h - b * g);
  out[2] = s * (b * f - c * e);
  out[5] = s * -(a * f - c * d);
  out[8] = s * (a * e - b * d);
}

}  // namespace rr::gfx
