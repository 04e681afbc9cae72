#include "bot/register.h"

#include "bot/botControl.h"
#include "bot/botController.h"

namespace rr {

void botController::reflect(Reflect<botController>& r) {
  using T = botController;
  r.field("Root", &T::Root)
      .field("startBool", &T::startBool)
      .field("attackl2", &T::attackl2)
      .field("attackr2", &T::attackr2)
      .field("punchint2", &T::punchint2)
      .field("punchlimitbool2", &T::punchlimitbool2)
      .field("canPunch", &T::canPunch)
      .field("massforce", &T::massforce)
      .field("LeftHandCol", &T::LeftHandCol)
      .field("RightHandCol", &T::RightHandCol)
      .field("stunparticle", &T::stunparticle)
      .field("energySource", &T::energySource)
      .field("energyOk", &T::energyOk)
      .method("ActivateRagdoll", &T::ActivateRagdoll)
      .method("DeactivateRagdoll", &T::DeactivateRagdoll)
      .method("armdeactiveragdoll2", &T::armdeactiveragdoll2)
      .method("armactiveragdoll2", &T::armactiveragdoll2);
}

void botControl::reflect(Reflect<botControl>& r) {
  r.field("bot", &botControl::bot).method("startFight", &botControl::startFight);
}

void registerBotComponents() {
  registerComponent<botController>("botController");
  registerComponent<botControl>("botControl");
}

}  // namespace rr
