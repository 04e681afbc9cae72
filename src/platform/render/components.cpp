#include "platform/render/components.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rr {

void FieldCodec<Color>::read(Color& out, const ContentValue& v, LoadContext&) {
  if (!v.isArray() || (v.size() != 3 && v.size() != 4))
    throw ContentError("expected a colour [r, g, b] or [r, g, b, a], found " + v.dump());
  out.r = static_cast<float>(v[0].asNumber());
  out.g = static_cast<float>(v[1].asNumber());
  out.b = static_cast<float>(v[2].asNumber());
  out.a = v.size() == 4 ? static_cast<float>(v[3].asNumber()) : 1.0f;
}

void FieldCodec<Animation::Key>::read(Animation::Key& out, const ContentValue& v, LoadContext& ctx) {
  if (!v.isObject()) throw ContentError("expected a key {time, position, rotation, scale}");
  out.time = static_cast<float>(v["time"].asNumber());
  if (v.has("position")) FieldCodec<Vec3>::read(out.position, v["position"], ctx);
  if (v.has("rotation")) FieldCodec<Quat>::read(out.rotation, v["rotation"], ctx);
  if (v.has("scale")) FieldCodec<Vec3>::read(out.scale, v["scale"], ctx);
}

void MeshRenderer::reflect(Reflect<MeshRenderer>& r) {
  r.field("shape", &MeshRenderer::shape)
      .field("center", &MeshRenderer::center)
      .field("size", &MeshRenderer::size)
      .field("radius", &MeshRenderer::radius)
      .field("height", &MeshRenderer::height)
      .field("direction", &MeshRenderer::direction)
      .field("color", &MeshRenderer::color)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("unlit", &MeshRenderer::unlit)
      .field("texture", &MeshRenderer::texture);
}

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
  r.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("isMain", &Camera::isMain)
      .field("renderTarget", &Camera::renderTarget)
      .field("targetWidth", &Camera::targetWidth)
      .field("targetHeight", &Camera::targetHeight)
      .field("background", &Camera::background)
      .field("ground", &Camera::ground);
}

void Light::reflect(Reflect<Light>& r) {
  r.field("kind", &Light::kind)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows);
}

void ParticleSystem::play() {
  playing_ = true;
  startedAt_ = Time::realtimeAsDouble();
  ++plays_;
}
void ParticleSystem::stop() { playing_ = false; }
bool ParticleSystem::isPlaying() const {
  return playing_ && (loop || Time::realtimeAsDouble() < startedAt_ + duration + 1.0);
}
void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}
void ParticleSystem::reflect(Reflect<ParticleSystem>& r) {
  r.field("effect", &ParticleSystem::effect)
      .field("color", &ParticleSystem::color)
      .field("count", &ParticleSystem::count)
      .field("duration", &ParticleSystem::duration)
      .field("loop", &ParticleSystem::loop)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .method("Play", &ParticleSystem::play)
      .method("Stop", &ParticleSystem::stop);
}

void Animation::play() {
  playing_ = !keys.empty();
  t_ = 0;
}
void Animation::onEnable() {
  if (playOnAwake) play();
}
void Animation::onFrame() {
  if (!playing_ || keys.empty()) return;
  t_ += Time::deltaTime();
  float end = keys.back().time;
  if (t_ >= end) {
    if (loop && end > 0) t_ = repeat(t_, end);
    else {
      t_ = end;
      playing_ = false;
    }
  }
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= t_) ++i;
  const Key& a = keys[i];
  const Key& b = keys[std::min(i + 1, keys.size() - 1)];
  float span = b.time - a.time;
  float f = span > 0 ? (t_ - a.time) / span : 1.0f;
  Transform& tr = transform();
  tr.localPosition = lerp(a.position, b.position, f);
  tr.localRotation = slerp(a.rotation, b.rotation, f);
  tr.localScale = lerp(a.scale, b.scale, f);
}
void Animation::reflect(Reflect<Animation>& r) {
  r.field("keys", &Animation::keys)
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
