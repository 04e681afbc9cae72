/*
 * Moves scenery each frame, either by adding a fixed spin step or by setting a rocking angle
 * computed from the clock.
 */
#include "props/rotatescript.h"

#include "frame/bounds.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {
constexpr float kRockSpan = 15;   // the wave's height: 0..15
constexpr float kRockOffset = 7;  // shifted so the boat rocks -7..+8
}  // namespace

// pingPong folds the scaled time into 0..15 before the shift: at t = 10 and frequency 2, 20 folds
// back to 10 and the angle is 3 degrees.
float rotatescript::rockAngle(float t, float frequency) { return pingPong(t * frequency, kRockSpan) - kRockOffset; }

void rotatescript::onStart() { randomfloat = sceneryRandom().range(minrotate, maxrotate); }

void rotatescript::onFrame() {
  if (isboat) transform().setRotation(Quat::angleAxis(rockAngle(Time::time(), frequency), Vec3::forward()));
  else transform().rotate({0, 0, randomfloat});
}

void rotatescript::reflect(Reflect<rotatescript>& r) {
  using T = rotatescript;
  r.field("frequency", &T::frequency)
      .range(0, GameLimits::kFastestSway)
      .field("isboat", &T::isboat)
      .field("maxrotate", &T::maxrotate)
      .range(-GameLimits::kWholeTurn, GameLimits::kWholeTurn)
      .field("minrotate", &T::minrotate)
      .range(-GameLimits::kWholeTurn, GameLimits::kWholeTurn);
}

}  // namespace rr
