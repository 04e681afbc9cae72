/*
 * Makes the fields of BackForceControl available by name through reflection and bounds its two
 * wait values between 0 and GameLimits::kLongestWait.
 */
#include "fighter/BackForceControl.h"

#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "frame/bounds.h"

namespace rr {

void BackForceControl::reflect(Reflect<BackForceControl>& r) {
  // Each range() belongs to the field named just before it, so keep the pairs together.
  r.field("isBot", &BackForceControl::isBot)
      .field("inBack", &BackForceControl::inBack)
      .field("Tov_Player", &BackForceControl::Tov_Player)
      .field("bot", &BackForceControl::bot)
      .field("check", &BackForceControl::check)
      .field("inCor", &BackForceControl::inCor)
      .field("waitTimer", &BackForceControl::waitTimer)
      .range(0, GameLimits::kLongestWait)
      .field("waitTime", &BackForceControl::waitTime)
      .range(0, GameLimits::kLongestWait);
}

}  // namespace rr
