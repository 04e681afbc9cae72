// A bullet that flies under physics. Each time it is shown (a launcher
// shows a pooled bullet again) it is ready for one contact and hides itself
// after 3 s of game time. Its first contact hides it at once, whatever it
// struck; when the struck object carries one of the target tags ("Enemy",
// "Kukla", "Enemy_Ranged", "Enemy_Sniper", "Enemy_FlamerMan",
// "Enemy_RocketMan", "Enemy_Scientist", "EnemyBoss") that object's
// components get the damage record, with the contact's height in element 2,
// through their handler "Enemy_Damage_Process_Bullet" (a sniper bullet's:
// "Enemy_Damage_Process_SniperBullet"). A sniper bullet also shows its
// impact effect where it struck.
//
// The object needs a RigidBody and a Collider; the flight effect (with an
// audio source for the flight sound) and the impact effect (with an audio
// source, disabled, for the impact sound) are templates that the bullet
// copies at its first frame.
#pragma once

#include <array>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "props/projectile_effects.h"

namespace rr {

class Mermi : public Component {
 public:
  SceneObject* impactParticle = nullptr;      // template, then its copy
  SceneObject* projectileParticle = nullptr;  // template, then its copy (a child of the bullet)
  Vec3 impactNormal;                          // kept for content; not used
  bool SniperBullet = false;
  bool SOUND_is_ON = true;
  projectile::DamageRecord Enemy_Damage_info{};

  static constexpr float kLifeSeconds = 3;
  // The tags whose objects get the damage record, in the order they are tried.
  static const std::array<const char*, 8> kTargetTags;

  bool spent() const { return hasCollided; }
  const char* handlerName() const;

  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onContactBegin(const Collision& c) override;
  void Hide_Bullet();

  static void reflect(Reflect<Mermi>& r);

 private:
  bool hasCollided = false;
};

}  // namespace rr
