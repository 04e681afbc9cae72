/*
 * Times a brain's jabs and gives content its bounded tuning fields. The timer is either holding an
 * arm or pausing, and one stepJabs call a frame moves it at most one state, so a frame with no arm
 * out separates two jabs.
 */
#include "fighter/jabbing_brain.h"

#include "frame/bounds.h"
#include "platform/math/mathf.h"

namespace rr {

int JabbingBrain::stepJabs(float dt, bool mayStart, bool mustEnd, bool keepOut, bool shortPause) {
  if (jabArm_ >= 0) {
    holdLeft_ -= dt;
    // mustEnd wins over keepOut. The hold time runs on below zero while keepOut lasts, so the jab
    // ends on the first frame without it.
    if ((holdLeft_ <= 0 && !keepOut) || mustEnd) {
      jabArm_ = -1;
      pauseLeft_ = shortPause ? pauseMin : random().range(pauseMin, pauseMax);
    }
  } else {
    pauseLeft_ -= dt;
    // An overdue pause stays at or below zero, so a jab starts the moment mayStart allows.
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
  // Energy thresholds stop at 99 because the counters peak just above it: restedAbove can still be
  // passed.
  r.field("closeIn", &T::closeIn)
      .positive()
      .atMost(GameLimits::kFarthestLook)
      .field("tooClose", &T::tooClose)
      .atLeast(0)
      .atMost(GameLimits::kFarthestLook)
      .field("reach", &T::reach)
      .positive()
      .atMost(GameLimits::kFarthestLook)
      .field("holdMin", &T::holdMin)
      .atLeast(0)
      .atMost(GameLimits::kLongestWait)
      .field("holdMax", &T::holdMax)
      .atLeast(0)
      .atMost(GameLimits::kLongestWait)
      .field("pauseMin", &T::pauseMin)
      .atLeast(0)
      .atMost(GameLimits::kLongestWait)
      .field("pauseMax", &T::pauseMax)
      .atLeast(0)
      .atMost(GameLimits::kLongestWait)
      .field("standOff", &T::standOff)
      .atLeast(0)
      .atMost(GameLimits::kFarthestLook)
      .field("tiredBelow", &T::tiredBelow)
      .range(0, 99)
      .field("restedAbove", &T::restedAbove)
      .range(0, 99)
      .field("airborneAbove", &T::airborneAbove)
      .positive()
      .atMost(GameLimits::kFarthestLook)
      .field("ringHalf", &T::ringHalf)
      .positive()
      .atMost(GameLimits::kFarthestLook)
      .field("ropeMargin", &T::ropeMargin)
      .atLeast(0)
      .atMost(GameLimits::kFarthestLook);
}

}  // namespace rr
