#include "fighter/jabbing_brain.h"

#include "platform/math/mathf.h"

namespace rr {

int JabbingBrain::stepJabs(float dt, bool mayStart, bool mustEnd, bool keepOut, bool shortPause) {
  if (jabArm_ >= 0) {
    holdLeft_ -= dt;
    if ((holdLeft_ <= 0 && !keepOut) || mustEnd) {
      jabArm_ = -1;
      pauseLeft_ = shortPause ? pauseMin : random().range(pauseMin, pauseMax);
    }
  } else {
    pauseLeft_ -= dt;
    if (pauseLeft_ <= 0 && mayStart) {
      jabArm_ = nextLeft_ ? 0 : 1;
      nextLeft_ = !nextLeft_;
      holdLeft_ = random().range(holdMin, holdMax);
    }
  }
  return jabArm_;
}

void JabbingBrain::reflect(Reflect<JabbingBrain>& r) {
  using T = JabbingBrain;
  r.field("closeIn", &T::closeIn)
      .positive()
      .field("tooClose", &T::tooClose)
      .atLeast(0)
      .field("reach", &T::reach)
      .positive()
      .field("holdMin", &T::holdMin)
      .atLeast(0)
      .field("holdMax", &T::holdMax)
      .atLeast(0)
      .field("pauseMin", &T::pauseMin)
      .atLeast(0)
      .field("pauseMax", &T::pauseMax)
      .atLeast(0)
      .field("standOff", &T::standOff)
      .atLeast(0)
      .field("tiredBelow", &T::tiredBelow)
      .range(0, 99)
      .field("restedAbove", &T::restedAbove)
      .range(0, 99)
      .field("airborneAbove", &T::airborneAbove)
      .positive()
      .field("ringHalf", &T::ringHalf)
      .positive()
      .field("ropeMargin", &T::ropeMargin)
      .atLeast(0);
}

}  // namespace rr
