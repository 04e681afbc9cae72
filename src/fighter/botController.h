// The computer fighter: Blue of the one-player fight. The same fighter body
// as a player's (FighterBody), driven only by its brain (botControl) through
// eight press handlers. It has one energy counter and one arm slot per arm:
// a held attack keeps its arm out (0.5 energy a frame per arm), a release
// stops every sequence of the fighter and starts that arm's return, which
// waits armResetTime of real time. It stands on its drives from creation on;
// its standing switch and pose reset leave the left arm as its last punch or
// refill left it. Its frame step does not wait for the fight to start.
#pragma once

#include "fighter/fighter_body.h"
#include "fighter/hit_detector.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"
#include "platform/render/components.h"

namespace rr {

class botController : public FighterBody {
 public:
  botController() : FighterBody(/*standsLeftArm=*/false) {}

  // ---- references of the computer fighter ---------------------------------
  HitDetector* bodyimpact = nullptr;  // its hit detectors on torso and head (botimpactContact)
  HitDetector* headimpact = nullptr;
  ParticleSystem* stunparticle = nullptr;  // shown while the energy is exhausted

  // ---- energy: one counter ------------------------------------------------
  float targetPunchlimit2 = 10;
  float punchint2 = 0;
  bool punchlimitbool2 = false;

  // ---- one arm slot per arm -----------------------------------------------
  bool attackl2 = false, attackr2 = false;            // an attack is held (the player detectors count these)
  bool firstattackl2 = false, firstattackr2 = false;  // the fist's throw is still due
  bool inPunchL = false, inPunchR = false;            // the arm is driven out
  bool armLockL = false, armLockR = false;            // the arm is returning to the guard pose

  // Energy spent per frame by each driven arm.
  static constexpr float kDriveCost = 0.5f;
  static constexpr float kRegeneration = 0.2f;

  // ---- engine steps -------------------------------------------------------
  void onFrame() override;

  // Setup, then straight onto the standing drives.
  void PlayerSetup() override;

  // ---- arms and energy ----------------------------------------------------
  void PlayerPunch();
  void armReset();
  Sequence waitForArmL();
  Sequence waitForArmR();
  void armdeactiveragdoll2();
  void armactiveragdoll2();
  void setTriggersOn();

  // ---- press handlers (the brain) -----------------------------------------
  void attackL2PressDown() {
    firstattackl2 = true;
    attackl2 = true;
  }
  void attackL2PressUp() { attackl2 = false; }
  void attackR2PressDown() {
    firstattackr2 = true;
    attackr2 = true;
  }
  void attackR2PressUp() { attackr2 = false; }
  void left2PressDown() { left2 = true; }
  void left2PressUp() { left2 = false; }
  void right2PressDown() { right2 = true; }
  void right2PressUp() { right2 = false; }

  static void reflect(Reflect<botController>& r);

 private:
  void driveArm(ConfigurableJoint* upper, ConfigurableJoint* lower, Quat upperPose, Quat lowerPose);
  void throwFist(RigidBody* fist);
  bool aboveLimit_ = false;  // the counter has been above its limit since it last raised it
};

}  // namespace rr
