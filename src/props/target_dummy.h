// A target of the scenery that shows it was hit: when one of its object's
// damage handlers gets a record ("Enemy_Damage_Process_Bullet",
// "Enemy_Damage_Process_SniperBullet" or "DamageProcess"), it rocks its
// `wobble` pivot about the pivot's own z axis, a swing of `wobbleDegrees`
// that dies away over about `wobbleSeconds`, flashes its `flash` meshes in
// `flashColor` for `flashSeconds` and plays `hitSound`. A sniper's record
// rocks it half as far again.
//
// Carry it on the object with the target's collider and tag ("Kukla" for
// Mermi bullets, "Player" for enemy bullets): the bullets ask the struck
// collider's object.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/components.h"

namespace rr {

class AudioSource;

class targetDummy : public Component {
 public:
  Transform* wobble = nullptr;       // the pivot that rocks (none: no rocking)
  std::vector<MeshRenderer*> flash;  // meshes that flash
  Color flashColor{1, 0.95f, 0.6f, 1};
  float flashSeconds = 0.15f;
  float wobbleDegrees = 14;
  float wobbleSeconds = 1.2f;
  AudioSource* hitSound = nullptr;

  // What it got so far, for the scene's tests and events.
  int hits = 0;
  std::string lastHandler;
  std::vector<float> lastRecord;

  // Its rocking angle now (degrees) and whether it is flashing.
  float wobbleAngle() const { return angle_; }
  bool flashing() const { return flashLeft_ > 0; }

  void onStart() override;
  void onFrame() override;
  void Enemy_Damage_Process_Bullet(const std::vector<float>& record);
  void Enemy_Damage_Process_SniperBullet(const std::vector<float>& record);
  void DamageProcess(const std::vector<float>& record);

  static void reflect(Reflect<targetDummy>& r);

 private:
  void struck(const char* handler, const std::vector<float>& record, float strength);
  void showFlash(bool on);
  Quat rest_;
  bool haveRest_ = false;
  std::vector<Color> colors_;
  float swing_ = 0;  // degrees of the swing just begun
  float since_ = 0;  // game seconds since the last hit
  float angle_ = 0;
  float flashLeft_ = 0;
};

}  // namespace rr
