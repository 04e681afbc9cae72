#include "platform/render/components.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rr {

// Numbers are taken as they come, with no clamping to 0 to 1. [1, 0, 0] gives an opaque red,
// because a missing fourth value sets the alpha to 1.
void FieldCodec<Color>::read(Color& out, const ContentValue& v, LoadContext&) {
  if (!v.isArray() || (v.size() != 3 && v.size() != 4))
    throw ContentError("expected a colour [r, g, b] or [r, g, b, a], found " + v.dump());
  out.r = v[0].asFloat();
  out.g = v[1].asFloat();
  out.b = v[2].asFloat();
  out.a = v.size() == 4 ? v[3].asFloat() : 1.0f;
}

// Parts that are left out keep what the key already held, so a fresh key without a scale stays at
// 1, 1, 1. A misspelt name is an error, since it would otherwise be dropped and the part would
// silently keep its default.
void FieldCodec<Animation::Key>::read(Animation::Key& out, const ContentValue& v, LoadContext& ctx) {
  if (!v.isObject()) throw ContentError("expected a key {time, position, rotation, scale}");
  for (const std::string& k : v.keys())
    if (k != "time" && k != "position" && k != "rotation" && k != "scale")
      throw ContentError("unknown key \"" + clipText(k) + "\" in a key (time, position, rotation, scale)");
  out.time = v["time"].asFloat();
  if (out.time < 0) throw ContentError("a key's time must be at least 0, found " + v["time"].dump());
  if (v.has("position")) FieldCodec<Vec3>::read(out.position, v["position"], ctx);
  if (v.has("rotation")) FieldCodec<Quat>::read(out.rotation, v["rotation"], ctx);
  if (v.has("scale")) FieldCodec<Vec3>::read(out.scale, v["scale"], ctx);
}

namespace {
// The names content may give; another would draw nothing without a word.
bool meshShape(const std::string& s) {
  return s == "box" || s == "sphere" || s == "capsule" || s == "cylinder" || s == "plane";
}
bool lightKind(const std::string& s) { return s == "directional" || s == "spot" || s == "point"; }
bool particleEffect(const std::string& s) { return s == "sparks" || s == "blood" || s == "stars" || s == "confetti"; }
// Equal neighbouring times pass, which lets a clip jump from one pose to another. Lists with no
// key or one key pass too, as the loop starts at the second key.
bool keysInTimeOrder(const std::vector<Animation::Key>& keys) {
  for (size_t i = 1; i < keys.size(); ++i)
    if (keys[i].time < keys[i - 1].time) return false;
  return true;
}
}  // namespace

// Metres a mesh reaches: the world's own extent (content/loader.h,
// ContentLimits::kMaxPosition). The shadow map is fitted to what casts
// shadows, so a mesh far larger spreads it over nothing to see.
constexpr float kMaxMeshSize = 1e4f;

void MeshRenderer::reflect(Reflect<MeshRenderer>& r) {
  r.field("shape", &MeshRenderer::shape)
      .check(meshShape, "a shape: box, sphere, capsule, cylinder or plane")
      .field("center", &MeshRenderer::center)
      .range(-kMaxMeshSize, kMaxMeshSize)
      .field("size", &MeshRenderer::size)
      .range(0, kMaxMeshSize)
      .field("radius", &MeshRenderer::radius)
      .range(0, kMaxMeshSize)
      .field("height", &MeshRenderer::height)
      .range(0, kMaxMeshSize)
      .field("direction", &MeshRenderer::direction)
      .range(0, 2)
      .field("color", &MeshRenderer::color)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("unlit", &MeshRenderer::unlit)
      .field("texture", &MeshRenderer::texture);
}

float Camera::fieldOfViewFor(float aspect) const {
  const float fov = std::clamp(fieldOfView, 1.0f, 170.0f);
  if (!(fitAspect > 0) || !(aspect > 0) || aspect >= fitAspect) return fov;
  // The same half-width on the picture plane: tan(h/2) = aspect · tan(v/2).
  const float halfTan = std::tan(fov * 0.5f * kDeg2Rad) * fitAspect / aspect;
  return std::min(170.0f, 2 * std::atan(halfTan) * kRad2Deg);
}

// Returns null when no enabled camera has isMain set, so callers must test the result. The search
// goes on past cameras with a target, because a later one may draw to the window.
Camera* Camera::main() {
  Camera* withTarget = nullptr;
  for (Camera* c : Engine::get().findComponents<Camera>()) {
    if (!c->isMain || !c->enabled()) continue;
    if (c->renderTarget.empty()) return c;
    if (!withTarget) withTarget = c;
  }
  return withTarget;
}

void Camera::reflect(Reflect<Camera>& r) {
  // The ranges the renderer can draw: a field of view of 0 or 180 degrees
  // has no picture, and a target texture is 8 to 4096 pixels a side. The
  // clip distances keep to the world's extent: a near plane a kilometre
  // out shows nothing of an arena 20 m across, and the depth buffer tells
  // less apart the further the far plane lies.
  r.field("fieldOfView", &Camera::fieldOfView)
      .range(1, 170)
      .field("fitAspect", &Camera::fitAspect)
      .range(0, 10)
      .field("nearClip", &Camera::nearClip)
      .positive()
      .atMost(1e3)
      .field("farClip", &Camera::farClip)
      .positive()
      .atMost(1e5)
      .field("isMain", &Camera::isMain)
      .field("renderTarget", &Camera::renderTarget)
      .field("targetWidth", &Camera::targetWidth)
      .range(8, 4096)
      .field("targetHeight", &Camera::targetHeight)
      .range(8, 4096)
      .field("background", &Camera::background)
      .field("ground", &Camera::ground);
}

void Light::reflect(Reflect<Light>& r) {
  // Lit colours saturate: at an intensity of 10 the ring is already white
  // (the scenes use 1), so 100 leaves room for any glare. A light reaches
  // no further than the world's extent.
  r.field("kind", &Light::kind)
      .check(lightKind, "a light kind: directional, spot or point")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .range(0, 100)
      .field("range", &Light::range)
      .positive()
      .atMost(kMaxMeshSize)
      .field("spotAngle", &Light::spotAngle)
      .range(1, 179)
      .field("shadows", &Light::shadows);
}

// Calling this during a running effect starts it again: the start time moves to now, and the
// higher play count tells the new run from the old one.
void ParticleSystem::play() {
  playing_ = true;
  startedAt_ = Time::realtimeAsDouble();
  ++plays_;
}
void ParticleSystem::stop() { playing_ = false; }
// An effect without loop counts as playing for one second beyond its duration: started at 10 with
// a duration of 1, it ends at 12. The flag itself stays set after that; only stop() clears it.
bool ParticleSystem::isPlaying() const {
  return playing_ && (loop || Time::realtimeAsDouble() < startedAt_ + duration + 1.0);
}
void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}
void ParticleSystem::reflect(Reflect<ParticleSystem>& r) {
  // The renderer draws 4000 particles of one system at most.
  r.field("effect", &ParticleSystem::effect)
      .check(particleEffect, "an effect: sparks, blood, stars or confetti")
      .field("color", &ParticleSystem::color)
      .field("count", &ParticleSystem::count)
      .range(0, 4000)
      .field("duration", &ParticleSystem::duration)
      .atLeast(0)
      .field("loop", &ParticleSystem::loop)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .method("Play", &ParticleSystem::play)
      .method("Stop", &ParticleSystem::stop);
}

// With no keys the clip stays stopped. The pose is not touched here; the next onFrame writes it.
void Animation::play() {
  playing_ = !keys.empty();
  t_ = 0;
}
void Animation::onEnable() {
  if (playOnAwake) play();
}
// Moves the clock on, wraps or stops it at the last key, then blends the two keys around it. With
// keys at 0, 1 and 3 and a clock of 2, the keys at 1 and 3 are blended with f = 0.5.
void Animation::onFrame() {
  if (!playing_ || keys.empty()) return;
  t_ += Time::deltaTime();
  float end = keys.back().time;
  if (t_ >= end) {
    // A clip whose last key is at 0 has no length to wrap around, so it takes the other branch
    // even with loop set: it shows its pose once and stops.
    if (loop && end > 0) t_ = repeat(t_, end);
    else {
      // The clock is held at the end and the method runs on, so the final pose is still written
      // before later frames return at the top.
      t_ = end;
      playing_ = false;
    }
  }
  // Finds the last key that is not later than the clock. Of several keys with the same time, the
  // last one wins.
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= t_) ++i;
  const Key& a = keys[i];
  // On the last key b is the same key as a. The span is then 0, and f becomes 1 without a division
  // by zero.
  const Key& b = keys[std::min(i + 1, keys.size() - 1)];
  float span = b.time - a.time;
  float f = span > 0 ? (t_ - a.time) / span : 1.0f;
  Transform& tr = transform();
  // All three parts are written on every playing frame, so the clip overrides whatever else sets
  // the local transform.
  tr.localPosition = lerp(a.position, b.position, f);
  tr.localRotation = slerp(a.rotation, b.rotation, f);
  tr.localScale = lerp(a.scale, b.scale, f);
}
void Animation::reflect(Reflect<Animation>& r) {
  // The order check is what lets onFrame take the last key as the end of the clip and search
  // forwards only.
  r.field("keys", &Animation::keys)
      .check(keysInTimeOrder, "keys in time order")
      .field("playOnAwake", &Animation::playOnAwake)
      .field("loop", &Animation::loop)
      .method("Play", &Animation::play);
}

void registerRenderComponents() {
  registerComponent<MeshRenderer>("MeshRenderer");
  registerComponent<Camera>("Camera");
  registerComponent<Light>("Light");
  registerComponent<ParticleSystem>("ParticleSystem");
  registerComponent<Animation>("Animation");
}

}  // namespace rr
