/*
 * Runs a bullet that can be shown again and again: enabling it re-arms the contact flag and starts
 * the hide timer, while a player hit or that timer deactivates the object.
 */
#include "props/Enemy_Bullet_Script.h"

#include "frame/names.h"
#include "platform/content/loader.h"
#include "platform/physics/physics.h"

namespace rr {

// The copy replaces the template in the same field, so later code reaches only the copy.
void Enemy_Bullet_Script::onStart() { projectileParticle = projectile::copyOnto(projectileParticle, object()); }

void Enemy_Bullet_Script::onEnable() {
  hasCollided = false;
  if (auto* body = getComponent<RigidBody>()) body->wakeUp();
  if (SOUND) projectile::playSound(projectileParticle);
  invoke(names::kHideBullet, kLifeSeconds);
}

void Enemy_Bullet_Script::onDisable() {
  if (auto* body = getComponent<RigidBody>()) body->sleep();
  hasCollided = false;
  // Without this, a bullet that hit at 1 s and was shown again at 2 s would be hidden by its old
  // timer at 3 s.
  cancelInvokes();
}

void Enemy_Bullet_Script::Hide_Bullet() { object().setActive(false); }

void Enemy_Bullet_Script::onContactBegin(const Collision& c) {
  if (hasCollided) return;
  hasCollided = true;
  if (c.otherTag() != names::kTagPlayer) return;
  // Rewritten for each hit, just before sending: a contact height of 1.2 is sent as 0.6.
  Enemy_Damage_info[projectile::kContactHeight] = projectile::contactHeight(c) * 0.5f;
  projectile::send(*c.other, names::kDamageProcess, Enemy_Damage_info);
  Hide_Bullet();
}

void Enemy_Bullet_Script::reflect(Reflect<Enemy_Bullet_Script>& r) {
  using T = Enemy_Bullet_Script;
  r.field("projectileParticle", &T::projectileParticle)
      .field("trailParticles", &T::trailParticles)
      .field("impactNormal", &T::impactNormal)
      .range(-PhysicsLimits::kMaxDirection, PhysicsLimits::kMaxDirection)
      .field("SOUND", &T::SOUND)
      .field("Enemy_Damage_info", &T::Enemy_Damage_info)
      .range(-ContentLimits::kMaxPosition, ContentLimits::kMaxPosition)
      .method("Hide_Bullet", &T::Hide_Bullet);
}

}  // namespace rr
