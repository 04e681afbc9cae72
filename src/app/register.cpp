// Registers every component class of the game with the reflection registry,
// so that content can name them.
#include "app/runtime.h"
#include "platform/core/reflect.h"

#include "bot/register.h"
#include "cameras/register.h"
#include "combat/register.h"
#include "frontend/register.h"

#include "fighter/BackForceControl.h"
#include "fighter/FeetContact.h"
#include "fighter/HandContact.h"
#include "fighter/TovController.h"
#include "fighter/fighterSampler.h"
#include "match/gamecontrol.h"
#include "platform/ui/ui.h"
#include "touch/touch.h"

namespace rr {

void registerGameComponents() {
  registerUiComponents();
  registerTouchComponents();
  registerComponent<TovController>("TovController");
  registerComponent<FeetContact>("FeetContact");
  registerComponent<HandContact>("HandContact");
  registerComponent<BackForceControl>("BackForceControl");
  registerFighterSampler();
  registerComponent<gamecontrol>("gamecontrol");
  registerBotComponents();
  registerCombatComponents();
  registerCamerasComponents();
  registerFrontendComponents();
}

}  // namespace rr
