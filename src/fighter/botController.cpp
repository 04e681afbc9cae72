#include "fighter/botController.h"

#include "frame/bounds.h"
#include "frame/names.h"
#include "matchstate/match_state.h"
#include "platform/core/time.h"

namespace rr {

void botController::PlayerSetup() {
  FighterBody::PlayerSetup();
  // On the standing drives before the first physics step, and the torso and
  // right arm back on their rest targets in it.
  DeactivateRagdoll();
}

// ---- frame step ---------------------------------------------------------------

void botController::onFrame() {
  // 1-3. Energy: clamp, the limit (a counter that comes down to it or
  // below, as the player fighter's), regeneration per frame whether or not
  // it may punch.
  if (punchint2 <= 0) punchint2 = 0;
  if (gamecontrol && gamecontrol->refillsEnergy() && comesDownToLimit(punchint2, targetPunchlimit2, aboveLimit_)) {
    punchlimitbool2 = true;
    signalExhausted(stunparticle, Side::Blue);
    gamecontrol->sliderboolBot = true;  // the match controller refills it
  }
  if (punchint2 < 99) punchint2 += kRegeneration;

  // 4. Walking pushes, fight started or not. Blue faces -x: its right
  // button walks it towards +x, along -forward.
  if (playerint == 1) {
    if (right1) pushTorso(1);
    if (left1) pushTorso(-1);
  } else if (playerint == 2) {
    if (right2) pushTorso(-1);
    if (left2) pushTorso(1);
  }

  // 5-8.
  if (useControls && canPunch) PlayerPunch();
  armReset();
  if (balanced && useStepPrediction) StepPrediction();
  CenterOfMass();
}

// ---- arms -----------------------------------------------------------------------

void botController::driveArm(ConfigurableJoint* upper, ConfigurableJoint* lower, Quat upperPose, Quat lowerPose) {
  const float f = Time::deltaTime() * slerpTime;
  slerpStep(upper, upperPose, f);
  slerpStep(lower, lowerPose, f);
  if (punchlimitbool2) return;
  punchint2 -= kDriveCost;
  // The swing sound. A new swing starts only once the last one has played
  // out: restarting the clip on every frame of a held arm would stutter its
  // first few milliseconds into a buzz.
  if (!emptySource || !emptySource->isPlaying()) playSwing();
}

void botController::PlayerPunch() {
  // 1-2. Drive the engaged arms out to the punch pose.
  if (inPunchR && !armLockR) driveArm(joint3, joint4, kPunchUpperRight, kPunchLowerRight);
  if (inPunchL && !armLockL) driveArm(joint5, joint6, kPunchUpperLeft, kPunchLowerLeft);

  // 3. Releases, once, on the first frame after the brain lets go. Each
  // release stops every sequence of the fighter: a return still waiting for
  // the other arm is cancelled (that arm then stays put until its next
  // press), and when both go in one frame only the right arm returns.
  if (playerint != 2) return;
  if (!attackl2 && inPunchL) {
    stopAllSequences();
    startSequence(waitForArmL());
    inPunchL = false;
  }
  if (!attackr2 && inPunchR) {
    stopAllSequences();
    startSequence(waitForArmR());
    inPunchR = false;
  }
}

void botController::armReset() {
  const float f = Time::deltaTime() * slerpTime;
  // 1-2. Returns to the guard pose; the left arm at half the right's rate.
  if (!inPunchR && armLockR) {
    slerpStep(joint3, guardUpperRight(), f * 0.2f);
    slerpStep(joint4, guardLowerRight(), f * 0.2f);
  }
  if (!inPunchL && armLockL) {
    slerpStep(joint5, guardUpperLeft(), f * 0.1f);
    slerpStep(joint6, guardLowerLeft(), f * 0.1f);
  }
  // 3. Starts and fist throws. A held attack engages its arm on every frame;
  // the throw waits for a full bar (no limit raised, no refill under way).
  if (playerint != 2) return;
  if (attackl2) {
    armLockL = false;
    inPunchL = true;
  }
  if (attackr2) {
    armLockR = false;
    inPunchR = true;
  }
  if (firstattackl2) {
    throwFist(LeftHand);
    firstattackl2 = false;
  }
  if (firstattackr2) {
    throwFist(RightHand);
    firstattackr2 = false;
  }
}

// An exhausted fighter throws no punch until its bar is full again.
void botController::throwFist(RigidBody* fist) {
  if (!punchlimitbool2 && canPunch) throwFistNow(fist);
}

// Arm returns wait in real time: the game speed and a pause do not stretch them.
Sequence botController::waitForArmL() {
  co_await realSeconds(armResetTime);
  armLockL = true;
}
Sequence botController::waitForArmR() {
  co_await realSeconds(armResetTime);
  armLockR = true;
}

// During an energy refill: the left arm drifts out to the punch pose and the
// right, at a fifth of that rate, to the guard pose; both upper arms hang limp.
void botController::armdeactiveragdoll2() {
  const float f = Time::deltaTime() * slerpTime;
  slerpStep(joint5, kPunchUpperLeft, f);
  slerpStep(joint6, kPunchLowerLeft, f);
  slerpStep(joint3, guardUpperRight(), f * 0.2f);
  slerpStep(joint4, guardLowerRight(), f * 0.2f);
  armDrivesOff();
}

void botController::armactiveragdoll2() { armDrivesOn(); }

// Body colliders to triggers; the feet go to the layer "FootBack".
void botController::setTriggersOn() { setBodyTriggers(true, names::kLayerFootBack); }

// ---- reflection -----------------------------------------------------------------

void botController::reflect(Reflect<botController>& r) {
  using T = botController;
  r.inherit<FighterBody>()
      .field("bodyimpact", &T::bodyimpact)
      .field("headimpact", &T::headimpact)
      .field("stunparticle", &T::stunparticle)
      .field("targetPunchlimit2", &T::targetPunchlimit2)
      .range(0, GameLimits::kMostEnergy)
      .field("punchint2", &T::punchint2)
      .range(0, GameLimits::kMostEnergy)
      .field("punchlimitbool2", &T::punchlimitbool2)
      .field("attackl2", &T::attackl2)
      .field("attackr2", &T::attackr2)
      .method("armdeactiveragdoll2", &T::armdeactiveragdoll2)
      .method("armactiveragdoll2", &T::armactiveragdoll2)
      .method("setTriggersOn", &T::setTriggersOn)
      .method("attackL2PressDown", &T::attackL2PressDown)
      .method("attackL2PressUp", &T::attackL2PressUp)
      .method("attackR2PressDown", &T::attackR2PressDown)
      .method("attackR2PressUp", &T::attackR2PressUp)
      .method("left2PressDown", &T::left2PressDown)
      .method("left2PressUp", &T::left2PressUp)
      .method("right2PressDown", &T::right2PressDown)
      .method("right2PressUp", &T::right2PressUp);
}

}  // namespace rr
