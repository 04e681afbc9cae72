#include "fighter/TovController.h"

#include "frame/names.h"
#include "matchstate/match_state.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {

// One arm slot: a player's left or right arm. Both players' left slots drive
// the same left arm, both right slots the same right arm.
struct Slot {
  bool TovController::*engaged;  // punching
  bool TovController::*lock;     // returning to the guard pose
  bool TovController::*done;     // a return sequence has completed once
  SequenceHandle TovController::*handle;
  Sequence (TovController::*wait)();
  ConfigurableJoint* TovController::*upper;
  ConfigurableJoint* TovController::*lower;
  float TovController::*counter;
  bool TovController::*limit;
  bool left;
};

constexpr Slot kSlots[4] = {
    {&TovController::inPunchLeft1, &TovController::armLockL1, &TovController::isl1Cor, &TovController::left1Sequence,
     &TovController::waitForArmL1, &TovController::joint5, &TovController::joint6, &TovController::punchint,
     &TovController::punchlimitbool, true},
    {&TovController::inPunchRight1, &TovController::armLockR1, &TovController::isr1Cor, &TovController::right1Sequence,
     &TovController::waitForArmR1, &TovController::joint3, &TovController::joint4, &TovController::punchint,
     &TovController::punchlimitbool, false},
    {&TovController::inPunchLeft2, &TovController::armLockL2, &TovController::isl2Cor, &TovController::left2Sequence,
     &TovController::waitForArmL2, &TovController::joint5, &TovController::joint6, &TovController::punchint2,
     &TovController::punchlimitbool2, true},
    {&TovController::inPunchRight2, &TovController::armLockR2, &TovController::isr2Cor, &TovController::right2Sequence,
     &TovController::waitForArmR2, &TovController::joint3, &TovController::joint4, &TovController::punchint2,
     &TovController::punchlimitbool2, false},
};

bool key(const std::string& name) { return Input::getKey(name); }
bool keyDown(const std::string& name) { return Input::getKeyDown(name); }

}  // namespace

// ---- arms ---------------------------------------------------------------------

void TovController::releaseSlot(SlotId id) {
  const Slot& s = kSlots[id];
  if (this->*s.done) stopSequence(this->*s.handle);
  this->*s.handle = startSequence((this->*s.wait)());
  this->*s.engaged = false;
}

void TovController::startSlot(SlotId id) {
  const Slot& s = kSlots[id];
  this->*s.lock = false;
  inSound = true;
  this->*s.engaged = true;
}

void TovController::throwFist(RigidBody* fist) {
  // Every slot is held back by the first counter's limit, Blue's too.
  if (!punchlimitbool) throwFistNow(fist);
}

void TovController::PlayerPunch() {
  const float dt = Time::deltaTime();
  const float s = slerpTime;
  const bool modeKnown = gamecontrol && (gamecontrol->whatPlayer == 1 || gamecontrol->whatPlayer == 2);

  // 1. Drive every engaged slot that is not returning towards the punch pose.
  for (const Slot& slot : kSlots) {
    if (!(this->*slot.engaged) || this->*slot.lock) continue;
    if (!(this->*slot.limit)) {
      if (modeKnown) this->*slot.counter -= 1;
      if (!menubool && inSound && emptySource && !emptClips.empty()) {
        playSwing();
        inSound = false;
      }
    }
    slerpStep(this->*slot.upper, slot.left ? kPunchUpperLeft : kPunchUpperRight, dt * s);
    slerpStep(this->*slot.lower, slot.left ? kPunchLowerLeft : kPunchLowerRight, dt * s);
  }

  // 2. Releases: a slot stays engaged only while every input of its test is held.
  if (playerint == 1 && gamecontrol && gamecontrol->whatPlayer == 1) {
    if (inPunchRight1 && !(key(punchRight1) && attackR1 && key(punchLeft2) && attackL2)) releaseSlot(R1);
    if (inPunchLeft1 && !(key(punchLeft1) && attackL1 && key(punchRight2) && attackR2)) releaseSlot(L1);
  } else if (playerint == 1 && gamecontrol && gamecontrol->whatPlayer == 2) {
    if (inPunchRight1 && !(key(punchRight1) && attackR1)) releaseSlot(R1);
    if (inPunchLeft1 && !(key(punchLeft1) && attackL1)) releaseSlot(L1);
  } else if (playerint == 2) {
    if (inPunchRight2 && !(key(punchRight2) && attackR2)) releaseSlot(R2);
    if (inPunchLeft2 && !(key(punchLeft2) && attackL2)) releaseSlot(L2);
  }
}

void TovController::armReset() {
  const float dt = Time::deltaTime();
  const float s = slerpTime;

  // 1. Returns towards the guard pose; the left arm at half the right's rate.
  const Quat upperR = guardUpperRight(), lowerR = guardLowerRight();
  const Quat upperL = guardUpperLeft(), lowerL = guardLowerLeft();
  for (const Slot& slot : kSlots) {
    if (this->*slot.engaged || !(this->*slot.lock)) continue;
    float f = dt * s * (slot.left ? 0.1f : 0.2f);
    slerpStep(this->*slot.upper, slot.left ? upperL : upperR, f);
    slerpStep(this->*slot.lower, slot.left ? lowerL : lowerR, f);
  }

  // 2. Starts and fist throws.
  if (playerint == 1 && gamecontrol && gamecontrol->whatPlayer == 1) {
    // One player: Red answers to both players' keys and buttons.
    if (!inPunchLeft1 && (key(punchLeft1) || attackL1 || key(punchRight2) || attackR2)) startSlot(L1);
    if (keyDown(punchLeft1) || firstattackL1 || keyDown(punchRight2) || firstattackR2) {
      throwFist(LeftHand);
      firstattackL1 = false;
    }
    if (!inPunchRight1 && (key(punchRight1) || attackR1 || key(punchLeft2) || attackL2)) startSlot(R1);
    if (keyDown(punchRight1) || firstattackR1 || keyDown(punchLeft2) || firstattackL2) {
      throwFist(RightHand);
      firstattackR1 = false;
    }
  } else if (playerint == 1 && gamecontrol && gamecontrol->whatPlayer == 2) {
    // A held button starts the slot again even while engaged; a held key does not.
    if ((!inPunchLeft1 && key(punchLeft1)) || attackL1) startSlot(L1);
    if (keyDown(punchLeft1) || firstattackL1) {
      throwFist(LeftHand);
      firstattackL1 = false;
    }
    if ((!inPunchRight1 && key(punchRight1)) || attackR1) startSlot(R1);
    if (keyDown(punchRight1) || firstattackR1) {
      throwFist(RightHand);
      firstattackR1 = false;
    }
  } else if (playerint == 2) {
    if ((!inPunchLeft2 && key(punchLeft2)) || attackL2) startSlot(L2);
    if (keyDown(punchLeft2) || firstattackL2) {
      throwFist(LeftHand);
      firstattackL2 = false;
    }
    if ((!inPunchRight2 && key(punchRight2)) || attackR2) startSlot(R2);
    if (keyDown(punchRight2) || firstattackR2) {
      throwFist(RightHand);
      firstattackR2 = false;
    }
  }
}

// Arm-return sequences: after armResetTime the slot's arm may go back to guard.
Sequence TovController::waitForArmL1() {
  co_await seconds(armResetTime);
  isl1Cor = true;
  armLockL1 = true;
}
Sequence TovController::waitForArmR1() {
  co_await seconds(armResetTime);
  isr1Cor = true;
  armLockR1 = true;
}
Sequence TovController::waitForArmL2() {
  co_await seconds(armResetTime);
  isl2Cor = true;
  armLockL2 = true;
}
Sequence TovController::waitForArmR2() {
  co_await seconds(armResetTime);
  isr2Cor = true;
  armLockR2 = true;
}

// Arms off during an energy refill: upper arms limp while their targets keep
// moving towards the punch pose, forearms still posed.
void TovController::armsOff() {
  const float f = Time::deltaTime() * slerpTime;
  slerpStep(joint5, kPunchUpperLeft, f);
  slerpStep(joint6, kPunchLowerLeft, f);
  slerpStep(joint3, kPunchUpperRight, f);
  slerpStep(joint4, kPunchLowerRight, f);
  armDrivesOff();
}

// Arms driven again after the refill.
void TovController::armsOn() { armDrivesOn(); }

// Each switch acts only on the fighter of its own player.
void TovController::armdeactiveragdoll() {
  if (playerint == 1) armsOff();
}
void TovController::armactiveragdoll() {
  if (playerint == 1) armsOn();
}
void TovController::armdeactiveragdoll2() {
  if (playerint == 2) armsOff();
}
void TovController::armactiveragdoll2() {
  if (playerint == 2) armsOn();
}

// Body colliders to triggers; the feet go to the layer "backforce".
void TovController::setTriggersOn() { setBodyTriggers(true, names::kLayerBackforce); }

// ---- frame step ---------------------------------------------------------------

void TovController::onFrame() {
  EnergyUpkeep();
  if (startBool) {
    WalkingPushes();
    if (useControls && canPunch) PlayerPunch();
    armReset();
  }
  if (balanced && useStepPrediction) StepPrediction();
  CenterOfMass();
}

void TovController::raiseLimit(bool second) {
  (second ? punchlimitbool2 : punchlimitbool) = true;
  // Tells the match controller to start this side's refill.
  if (gamecontrol) (second ? gamecontrol->sliderbool2 : gamecontrol->sliderbool1) = true;
  signalExhausted(StunParticle);
}

void TovController::EnergyUpkeep() {
  if (punchint <= 0) punchint = 0;
  if (punchint2 <= 0) punchint2 = 0;
  // Exact 32-bit equality: a counter that steps past its limit never raises it.
  // Every fighter tests both counters, also the one it never spends.
  if (!menubool) {
    if (punchint == targetPunchlimit) raiseLimit(false);
    if (punchint2 == targetPunchlimit2) raiseLimit(true);
  }
  // Regeneration is per frame, not per second; it settles just above 99.
  const float regen = canPunch ? 0.2f : 0.25f;
  if (punchint < 99) punchint += regen;
  if (punchint2 < 99) punchint2 += regen;
}

void TovController::WalkingPushes() {
  auto push = [this](float sign) { pushTorso(sign); };
  if (playerint == 1 && gamecontrol && gamecontrol->whatPlayer == 1) {
    if (key(forward1) || right1 || key(forward2) || right2) push(1);
    if (key(back1) || left1 || key(back2) || left2) push(-1);
  } else if (playerint == 1 && gamecontrol && gamecontrol->whatPlayer == 2) {
    if (key(forward1) || right1) push(1);
    if (key(back1) || left1) push(-1);
  } else if (playerint == 2 && !menubool) {
    // Blue faces -x: screen-left (back key, left button) is its forward.
    if (key(back2) || left2) push(1);
    if (key(forward2) || right2) push(-1);
  }
}

// ---- reflection -----------------------------------------------------------------

void TovController::reflect(Reflect<TovController>& r) {
  using T = TovController;
  r.inherit<FighterBody>()
      .field("bodyimpact", &T::bodyimpact)
      .field("headimpact", &T::headimpact)
      .field("StunParticle", &T::StunParticle)
      .field("menubool", &T::menubool)
      .field("targetPunchlimit", &T::targetPunchlimit)
      .field("targetPunchlimit2", &T::targetPunchlimit2)
      .field("back1", &T::back1)
      .field("forward1", &T::forward1)
      .field("back2", &T::back2)
      .field("forward2", &T::forward2)
      .field("punchLeft1", &T::punchLeft1)
      .field("punchRight1", &T::punchRight1)
      .field("punchLeft2", &T::punchLeft2)
      .field("punchRight2", &T::punchRight2)
      .field("inKick_L1", &T::inKick_L1)
      .field("inKick_R1", &T::inKick_R1)
      .field("punchint", &T::punchint)
      .field("punchint2", &T::punchint2)
      .field("punchlimitbool", &T::punchlimitbool)
      .field("punchlimitbool2", &T::punchlimitbool2)
      .method("armdeactiveragdoll", &T::armdeactiveragdoll)
      .method("armactiveragdoll", &T::armactiveragdoll)
      .method("armdeactiveragdoll2", &T::armdeactiveragdoll2)
      .method("armactiveragdoll2", &T::armactiveragdoll2)
      .method("setTriggersOn", &T::setTriggersOn)
      .method("attackL1PressDown", &T::attackL1PressDown)
      .method("attackR1PressDown", &T::attackR1PressDown)
      .method("attackL2PressDown", &T::attackL2PressDown)
      .method("attackR2PressDown", &T::attackR2PressDown)
      .method("attackL1PressUp", &T::attackL1PressUp)
      .method("attackR1PressUp", &T::attackR1PressUp)
      .method("attackL2PressUp", &T::attackL2PressUp)
      .method("attackR2PressUp", &T::attackR2PressUp)
      .method("left1PressDown", &T::left1PressDown)
      .method("right1PressDown", &T::right1PressDown)
      .method("left2PressDown", &T::left2PressDown)
      .method("right2PressDown", &T::right2PressDown)
      .method("left1PressUp", &T::left1PressUp)
      .method("right1PressUp", &T::right1PressUp)
      .method("left2PressUp", &T::left2PressUp)
      .method("right2PressUp", &T::right2PressUp);
}

}  // namespace rr
