/*
 * Binds the fighters' concrete component classes to the strings content refers to them by.
 */
#include "fighter/register.h"

#include "fighter/BackForceControl.h"
#include "fighter/FeetContact.h"
#include "fighter/HandContact.h"
#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "fighter/fighter_sampler.h"
#include "platform/core/reflect.h"

namespace rr {

// JabbingBrain and HitDetector are absent: their protected constructors leave them as bases only.
// Changing a string here breaks content that uses it.
void registerFighterComponents() {
  registerComponent<TovController>("TovController");
  registerComponent<botController>("botController");
  registerComponent<FeetContact>("FeetContact");
  registerComponent<HandContact>("HandContact");
  registerComponent<BackForceControl>("BackForceControl");
  registerComponent<FighterSampler>("FighterSampler");
}

}  // namespace rr
