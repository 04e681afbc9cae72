// The computer fighter as the match controller, the hit detectors and the
// button router see it: only the fields and operations they use. This is the
// interface the computer fighter's own work fills in (its body, balance,
// gait, arms and energy); until then it is a stand-in that holds the fields
// and whose operations do nothing.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"

namespace rr {

class botController : public Component {
 public:
  SceneObject* Root = nullptr;  // the fight camera follows it
  bool startBool = false;       // the fight is running for this fighter
  // A left or right attack is held (the player hit detectors count these).
  bool attackl2 = false;
  bool attackr2 = false;
  // Energy: the counter the bar shows, its limit flag, and whether it may punch.
  float punchint2 = 0;
  bool punchlimitbool2 = false;
  bool canPunch = true;
  float massforce = 0;
  Collider* LeftHandCol = nullptr;
  Collider* RightHandCol = nullptr;
  ParticleSystem* stunparticle = nullptr;
  AudioSource* energySource = nullptr;
  AudioClip* energyOk = nullptr;

  // Full ragdoll at a knock-out, and back to standing.
  void ActivateRagdoll() {}
  void DeactivateRagdoll() {}
  // Arms limp during an energy refill, and driven again after it.
  void armdeactiveragdoll2() {}
  void armactiveragdoll2() {}

  static void reflect(Reflect<botController>& r);
};

}  // namespace rr
