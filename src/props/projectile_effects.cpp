/*
 * Helpers that attach, play and report a projectile's effects, doing nothing where a template or
 * sound is missing.
 */
#include "props/projectile_effects.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"

namespace rr::projectile {

SceneObject* copyOnto(SceneObject* effect, SceneObject& owner) {
  if (!effect) return nullptr;
  const Transform& t = owner.transform();
  return &Engine::get().instantiate(*effect, t.position(), t.rotation(), &owner.transform());
}

void playAll(SceneObject& effect) {
  // Depth first: this object's particle systems start, then each child repeats the walk, however
  // deep the nesting goes.
  for (auto& c : effect.components())
    if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) p->play();
  for (Transform* child : effect.transform().children()) playAll(child->object());
}

void playSound(SceneObject* effect) {
  if (!effect) return;
  if (auto* s = effect->getComponent<AudioSource>()) s->play();
}

float contactHeight(const Collision& c) { return c.contacts.empty() ? 0.0f : c.contacts.front().point.y; }

void send(SceneObject& struck, std::string_view handler, const DamageRecord& record) {
  // The fixed array becomes a vector because record handlers take std::vector<float>, as
  // targetDummy's do.
  struck.sendMessage(handler, std::vector<float>(record.begin(), record.end()));
}

}  // namespace rr::projectile
