// An enemy's bullet: flies under physics, is ready for one contact each
// time it is shown and hides itself after 3 s of game time. Only its first
// contact counts: when that strikes an object tagged "Player", the object's
// components get the damage record, with half the contact's height in
// element 2, through their handler "DamageProcess", and the bullet hides at
// once. Any other first contact only spends it: it flies on, harmless,
// until its timed hide.
//
// The object needs a RigidBody and a Collider; the flight effect (with an
// audio source for the flight sound, played when `SOUND` is set) is a
// template the bullet copies at its first frame.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "props/projectile_effects.h"

namespace rr {

class Enemy_Bullet_Script : public Component {
 public:
  SceneObject* projectileParticle = nullptr;  // template, then its copy (a child of the bullet)
  std::vector<SceneObject*> trailParticles;   // kept for content; not used
  Vec3 impactNormal;                          // kept for content; not used
  bool SOUND = false;
  projectile::DamageRecord Enemy_Damage_info{};

  static constexpr float kLifeSeconds = 3;

  bool spent() const { return hasCollided; }

  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onContactBegin(const Collision& c) override;
  void Hide_Bullet();

  static void reflect(Reflect<Enemy_Bullet_Script>& r);

 private:
  bool hasCollided = false;
};

}  // namespace rr
