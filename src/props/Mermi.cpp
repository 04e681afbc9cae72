/*
 * Runs one pooled bullet through repeated flights: being shown re-arms it, and its first contact
 * or a timer ends the flight. The contact path shows a sniper's impact effect, passes the damage
 * record on when a tag matches, then hides the bullet. Both endings go through Hide_Bullet.
 */
#include "props/Mermi.h"

#include "frame/names.h"
#include "platform/audio/audio.h"
#include "platform/content/loader.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace rr {

const std::array<const char*, 8> Mermi::kTargetTags = {
    names::kTagEnemy,          names::kTagKukla,          names::kTagEnemyRanged,    names::kTagEnemySniper,
    names::kTagEnemyFlamerMan, names::kTagEnemyRocketMan, names::kTagEnemyScientist, names::kTagEnemyBoss};

const char* Mermi::handlerName() const {
  return SniperBullet ? names::kEnemyDamageProcessSniperBullet : names::kEnemyDamageProcessBullet;
}

void Mermi::onStart() {
  projectileParticle = projectile::copyOnto(projectileParticle, object());
  if (impactParticle) {
    const Transform& t = impactParticle->transform();
    // The pointer moves from the template to the copy, which starts hidden, so later changes touch
    // this bullet's own effect.
    impactParticle = &Engine::get().instantiate(*impactParticle, t.position(), t.rotation());
    impactParticle->setActive(false);
  }
}

void Mermi::onEnable() {
  hasCollided = false;
  if (auto* body = getComponent<RigidBody>()) body->wakeUp();
  if (SOUND_is_ON) projectile::playSound(projectileParticle);
  invoke(names::kHideBullet, kLifeSeconds);
}

void Mermi::onDisable() {
  if (auto* body = getComponent<RigidBody>()) body->sleep();
  // Drops the pending hide: a bullet that hits at 1 s and is shown again at 2 s would otherwise be
  // hidden by the old timer at 3 s, one second into its new flight.
  cancelInvokes();
}

void Mermi::Hide_Bullet() { object().setActive(false); }

void Mermi::onContactBegin(const Collision& c) {
  if (hasCollided) return;
  // Set before anything is sent, so touching a second collider in the same flight does no second
  // damage.
  hasCollided = true;
  if (SniperBullet && impactParticle) {
    impactParticle->setActive(true);
    impactParticle->transform().setPosition(transform().position());
    projectile::playAll(*impactParticle);
    if (SOUND_is_ON)
      if (auto* s = impactParticle->getComponent<AudioSource>()) s->setEnabled(true);
  }
  for (const char* tag : kTargetTags) {
    if (c.otherTag() != tag) continue;
    Enemy_Damage_info[projectile::kContactHeight] = projectile::contactHeight(c);
    projectile::send(*c.other, handlerName(), Enemy_Damage_info);
  }
  Hide_Bullet();
}

void Mermi::reflect(Reflect<Mermi>& r) {
  using T = Mermi;
  r.field("impactParticle", &T::impactParticle)
      .field("projectileParticle", &T::projectileParticle)
      .field("impactNormal", &T::impactNormal)
      .range(-PhysicsLimits::kMaxDirection, PhysicsLimits::kMaxDirection)
      .field("SniperBullet", &T::SniperBullet)
      .field("SOUND_is_ON", &T::SOUND_is_ON)
      .field("Enemy_Damage_info", &T::Enemy_Damage_info)
      .range(-ContentLimits::kMaxPosition, ContentLimits::kMaxPosition)
      .method("Hide_Bullet", &T::Hide_Bullet);
}

}  // namespace rr
