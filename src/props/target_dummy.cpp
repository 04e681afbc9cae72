/*
 * Turns a damage record into a visible and audible hit. The three handlers differ only in the name
 * and strength they pass to struck(), which records the hit and starts the swing and the flash;
 * onFrame then runs both down independently. onStart captures the rest pose and mesh colours that
 * the effects return to.
 */
#include "props/target_dummy.h"

#include <cmath>

#include "frame/bounds.h"
#include "frame/names.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"

namespace rr {

namespace {
constexpr float kSwingsPerSecond = 2.5f;  // a stiff spring: a quick rock
constexpr float kSniperStrength = 1.5f;
}  // namespace

void targetDummy::onStart() {
  if (wobble) {
    rest_ = wobble->localRotation;
    haveRest_ = true;
  }
  colors_.clear();
  // A null mesh still takes a slot, so colors_ stays index-aligned with flash. Colours are read
  // here, not per hit, so a hit during a flash cannot save the flash colour as the original.
  for (MeshRenderer* m : flash) colors_.push_back(m ? m->color : Color{});
}

void targetDummy::Enemy_Damage_Process_Bullet(const std::vector<float>& record) {
  struck(names::kEnemyDamageProcessBullet, record, 1);
}
void targetDummy::Enemy_Damage_Process_SniperBullet(const std::vector<float>& record) {
  struck(names::kEnemyDamageProcessSniperBullet, record, kSniperStrength);
}
void targetDummy::DamageProcess(const std::vector<float>& record) { struck(names::kDamageProcess, record, 1); }

void targetDummy::struck(const char* handler, const std::vector<float>& record, float strength) {
  ++hits;
  lastHandler = handler;
  lastRecord = record;
  // A new hit replaces the swing under way instead of adding to it; a sniper hit at the default 14
  // degrees gives 21.
  swing_ = wobbleDegrees * strength;
  since_ = 0;
  flashLeft_ = flashSeconds;
  showFlash(true);
  if (hitSound) hitSound->play();
}

void targetDummy::showFlash(bool on) {
  for (size_t i = 0; i < flash.size() && i < colors_.size(); ++i)
    if (flash[i]) flash[i]->color = on ? flashColor : colors_[i];
}

void targetDummy::onFrame() {
  const float dt = Time::deltaTime();
  if (flashLeft_ > 0) {
    flashLeft_ -= dt;
    if (flashLeft_ <= 0) showFlash(false);
  }
  if (swing_ == 0) return;
  since_ += dt;
  // A damped swing: gone (under a twentieth) after wobbleSeconds.
  const float decay = wobbleSeconds > 0 ? 3.0f / wobbleSeconds : 1e3f;
  // With wobbleSeconds at 1.2, decay is 2.5, so after 1.2 s left is exp(-3), about 0.0498, just
  // under the cut-off below.
  const float left = std::exp(-decay * since_);
  angle_ = swing_ * left * std::sin(2 * kPi * kSwingsPerSecond * since_);
  if (left < 0.05f) {
    swing_ = 0;
    angle_ = 0;
  }
  // Also runs on the frame that ends the swing, with angle_ at 0, so the pivot finishes at its
  // rest pose.
  if (haveRest_) wobble->localRotation = rest_ * Quat::angleAxis(angle_, Vec3::forward());
}

void targetDummy::reflect(Reflect<targetDummy>& r) {
  using T = targetDummy;
  r.field("wobble", &T::wobble)
      .field("flash", &T::flash)
      .field("flashColor", &T::flashColor)
      .check(isUnitColour, kUnitColour)
      .field("flashSeconds", &T::flashSeconds)
      .range(0, GameLimits::kLongestWait)
      .field("wobbleDegrees", &T::wobbleDegrees)
      .range(-180, 180)
      .field("wobbleSeconds", &T::wobbleSeconds)
      .range(0, GameLimits::kLongestWait)
      .field("hitSound", &T::hitSound)
      .method(names::kEnemyDamageProcessBullet, &T::Enemy_Damage_Process_Bullet)
      .method(names::kEnemyDamageProcessSniperBullet, &T::Enemy_Damage_Process_SniperBullet)
      .method(names::kDamageProcess, &T::DamageProcess);
}

}  // namespace rr
