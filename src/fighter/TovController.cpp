#include "fighter/TovController.h"

#include <limits>

#include "combat/ImpactContact.h"  // the head and torso detectors, set by content
#include "fighter/HandContact.h"
#include "frame/names.h"
#include "match/match_state.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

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

// Slerp step of a joint's target towards q by fraction f (clamped).
void slerpStep(ConfigurableJoint* j, Quat q, float f) {
  if (j) j->setTargetRotation(slerp(j->targetRotation(), q, f));
}
// Lerp step (normalised linear interpolation).
void lerpStep(ConfigurableJoint* j, Quat q, float f) {
  if (j) j->setTargetRotation(nlerp(j->targetRotation(), q, f));
}
// Bends a joint by adding k to the raw x of its target; nothing is normalised.
void bend(ConfigurableJoint* j, float k) {
  if (!j) return;
  Quat q = j->targetRotation();
  q.x += k;
  j->setTargetRotation(q);
}
// Presses a foot down: an impulse of -up × FeetMountForce × t.
void holdDown(RigidBody* foot, float mountForce, float t) {
  if (foot) foot->addForce(-Vec3::up() * mountForce * t, ForceMode::Impulse);
}
bool key(const std::string& name) { return Input::getKey(name); }
bool keyDown(const std::string& name) { return Input::getKeyDown(name); }

}  // namespace

// ---- creation and setup -------------------------------------------------------

void TovController::onCreate() {
  gamecontrol = Engine::get().findComponent<MatchState>();
  PlayerSetup();
}

void TovController::PlayerSetup() {
  BalanceOn = JointDrive{balanceStrength, 0, kInf};
  PoseOn = JointDrive{limbStrength, 0, kInf};
  ArmPoseoff = JointDrive{armStrength, 0, kInf};
  DriveOff = JointDrive{kDriveOffSpring, 0, kInf};

  Tov_Parts = {Root,          Body,          Head,         UpperRightArm, LowerRightArm, UpperLeftArm, LowerLeftArm,
               UpperRightLeg, LowerRightLeg, UpperLeftLeg, LowerLeftLeg,  RightFoot,     LeftFoot};

  ConfigurableJoint* TovController::*joints[13] = {
      &TovController::joint0, &TovController::joint1, &TovController::joint2,  &TovController::joint3,
      &TovController::joint4, &TovController::joint5, &TovController::joint6,  &TovController::joint7,
      &TovController::joint8, &TovController::joint9, &TovController::joint10, &TovController::joint11,
      &TovController::joint12};
  for (size_t i = 0; i < 13; ++i)
    this->*joints[i] = Tov_Parts[i] ? Tov_Parts[i]->getComponent<ConfigurableJoint>() : nullptr;

  auto rest = [](ConfigurableJoint* j, Quat& out) {
    if (j) out = j->targetRotation();
  };
  rest(joint1, BodyTarget);
  rest(joint3, UpperRightArmTarget);
  rest(joint4, LowerRightArmTarget);
  rest(joint5, UpperLeftArmTarget);
  rest(joint6, LowerLeftArmTarget);
  rest(joint7, UpperRightLegTarget);
  rest(joint8, LowerRightLegTarget);
  rest(joint9, UpperLeftLegTarget);
  rest(joint10, LowerLeftLegTarget);

  RigidBody* TovController::*bodies[13] = {&TovController::rigid0, &TovController::bodyRigid, &TovController::headRigid,
                                           &TovController::rigid3, &TovController::rigid4,    &TovController::rigid5,
                                           &TovController::rigid6, &TovController::rigid7,    &TovController::rigid8,
                                           &TovController::rigid9, &TovController::rigid10,   &TovController::rigid11,
                                           &TovController::rigid12};
  for (size_t i = 0; i < 13; ++i) this->*bodies[i] = Tov_Parts[i] ? Tov_Parts[i]->getComponent<RigidBody>() : nullptr;
}

// ---- physics step -------------------------------------------------------------

void TovController::onPhysicsStep() {
  if (startBool && plColider && RightFoot && LeftFoot) {
    Vec3 p = plColider->position();
    p.x = 0.5f * RightFoot->transform().position().x + 0.5f * LeftFoot->transform().position().x;
    plColider->setPosition(p);
  }
  MassForce();
  if (playerint == 1) Walking1();
  if (playerint == 2) Walking2();
  if (useControls) ResetPlayerPose();
}

void TovController::MassForce() {
  if (rigid0) rigid0->addForce(Vec3::up() * massforce, ForceMode::Force);
}

void TovController::ResetPlayerPose() {
  if (!ResetPose) return;
  if (!joint1 || !joint3 || !joint4 || !joint5 || !joint6) return;
  joint1->setTargetRotation(BodyTarget);
  joint3->setTargetRotation(UpperRightArmTarget);
  joint4->setTargetRotation(LowerRightArmTarget);
  joint5->setTargetRotation(UpperLeftArmTarget);
  joint6->setTargetRotation(LowerLeftArmTarget);
  ResetPose = false;
}

// ---- balance --------------------------------------------------------------------

void TovController::StepPrediction() {
  if (!WalkForward && !WalkBackward) {
    // No intent left: end whatever step the last walking episode left over.
    StepRight = StepLeft = false;
    Alert_Leg_Right = Alert_Leg_Left = false;
    Step_R_timer = Step_L_timer = 0;
  }
  SceneObject* head = part(2);
  SceneObject* rf = part(11);
  SceneObject* lf = part(12);
  if (!head || !rf || !lf) return;
  float h = head->transform().position().x;
  float r = rf->transform().position().x;
  float l = lf->transform().position().x;
  if (playerint == 1) {
    // Red faces +x: a head behind both feet steps back, in front steps forward.
    WalkBackward = h < r && h < l;
    WalkForward = h > r && h > l;
  } else if (playerint == 2) {
    // Blue faces -x.
    WalkBackward = h > r && h > l;
    WalkForward = h < r && h < l;
  }
}

void TovController::CenterOfMass() {
  RigidBody* bodies[13] = {rigid0, bodyRigid, headRigid, rigid3,  rigid4,  rigid5, rigid6,
                           rigid7, rigid8,    rigid9,    rigid10, rigid11, rigid12};
  Vec3 sum;
  float total = 0;
  for (size_t i = 0; i < 13; ++i) {
    SceneObject* p = part(i);
    if (!p || !bodies[i]) continue;
    float m = bodies[i]->mass;
    sum += p->transform().position() * m;
    total += m;
  }
  // A body without mass has no centre; keep the last one rather than divide by 0.
  if (total <= 0) return;
  CenterOfMassPoint = Vec3{sum.x / total, sum.y / total, sum.z / total};
  if (COMP) COMP->setPosition(CenterOfMassPoint);
}

void TovController::ActivateRagdoll() {
  balanced = false;
  if (!joint0) return;
  joint0->setDrive(DriveOff);
  if (joint2) joint2->setDrive(DriveOff);
  if (!joint3 || !joint4) return;
  joint3->setDrive(DriveOff);
  joint4->setDrive(DriveOff);
  for (ConfigurableJoint* j : {joint7, joint8, joint9, joint10, joint11, joint12})
    if (j) j->setDrive(DriveOff);
}

void TovController::DeactivateRagdoll() {
  balanced = true;
  ConfigurableJoint* order[13] = {joint0, joint2, joint3,  joint4,  joint5,  joint6, joint7,
                                  joint8, joint9, joint10, joint11, joint12, nullptr};
  const JointDrive* drives[12] = {&BalanceOn, &PoseOn, &ArmPoseoff, &ArmPoseoff, &PoseOn, &PoseOn,
                                  &PoseOn,    &PoseOn, &PoseOn,     &PoseOn,     &PoseOn, &PoseOn};
  for (size_t i = 0; i < 12; ++i) {
    if (!order[i]) return;  // content left a joint out: stop here
    order[i]->setDrive(*drives[i]);
  }
  ResetPose = true;
}

// ---- gait -------------------------------------------------------------------

void TovController::Walking1() { stepLegs(false); }
void TovController::Walking2() { stepLegs(true); }

void TovController::stepLegs(bool facingMinusX) {
  const float t = Time::fixedDeltaTime();
  SceneObject* rf = part(11);
  SceneObject* lf = part(12);

  // 1. Step starts: at most once per walking episode (the alert flags).
  if (rf && lf) {
    if (WalkForward) {
      // Pick the leg that is behind in the facing direction.
      float r = rf->transform().position().x, l = lf->transform().position().x;
      if ((facingMinusX ? r > l : r < l) && !StepLeft && !Alert_Leg_Right)
        StepRight = Alert_Leg_Right = Alert_Leg_Left = true;
      r = rf->transform().position().x;
      l = lf->transform().position().x;
      if ((facingMinusX ? r < l : r > l) && !StepRight && !Alert_Leg_Left)
        StepLeft = Alert_Leg_Right = Alert_Leg_Left = true;
    }
    if (WalkBackward) {
      float r = rf->transform().position().z, l = lf->transform().position().z;
      if ((facingMinusX ? r < l : r > l) && !StepLeft && !Alert_Leg_Right)
        StepRight = Alert_Leg_Right = Alert_Leg_Left = true;
      r = rf->transform().position().z;
      l = lf->transform().position().z;
      if ((facingMinusX ? r > l : r < l) && !StepRight && !Alert_Leg_Left)
        StepLeft = Alert_Leg_Right = Alert_Leg_Left = true;
    }
  }

  // 2. Right leg.
  if (StepRight) {
    Step_R_timer += t;
    holdDown(rigid11, FeetMountForce, t);
    if (WalkForward) {
      bend(joint7, StepHeight * 0.09f);
      bend(joint8, 2 * StepHeight * -0.09f);
      bend(joint9, 0.5f * StepHeight * -0.12f);
    }
    if (WalkBackward) {
      bend(joint8, 2 * StepHeight * -0.08f);
      bend(joint9, 0.5f * StepHeight * 0.02f);
    }
    if (Step_R_timer > StepDuration) {
      Step_R_timer = 0;
      StepRight = false;
      if (WalkForward || WalkBackward) StepLeft = true;
    }
  } else {
    lerpStep(joint7, UpperRightLegTarget, t * 8);
    lerpStep(joint8, LowerRightLegTarget, t * 17);
    holdDown(rigid11, FeetMountForce, t);
  }

  // 3. Left leg, the mirror with the same numbers; the easing rates differ.
  if (StepLeft) {
    Step_L_timer += t;
    holdDown(rigid12, FeetMountForce, t);
    if (WalkForward) {
      bend(joint9, StepHeight * 0.09f);
      bend(joint10, 2 * StepHeight * -0.09f);
      bend(joint7, 0.5f * StepHeight * -0.12f);
    }
    if (WalkBackward) {
      bend(joint10, 2 * StepHeight * -0.08f);
      bend(joint7, 0.5f * StepHeight * 0.02f);
    }
    if (Step_L_timer > StepDuration) {
      Step_L_timer = 0;
      StepLeft = false;
      if (WalkForward || WalkBackward) StepRight = true;
    }
  } else {
    lerpStep(joint9, UpperLeftLegTarget, t * 7);
    lerpStep(joint10, LowerLeftLegTarget, t * 18);
    holdDown(rigid12, FeetMountForce, t);
  }
}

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
  if (punchlimitbool) return;
  SceneObject* root = part(0);
  if (!fist || !root) return;
  fist->addForce(root->transform().forward() * punchForce, ForceMode::VelocityChange);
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
        int i = random().range(0, static_cast<int>(emptClips.size()));
        emptySource->clip = emptClips[static_cast<size_t>(i)];
        emptySource->play();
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
  const Quat upperR{joint1x, joint1y, joint1z, joint1j};
  const Quat lowerR{joint2x, joint2y, joint2z, joint2j};
  const Quat upperL{-joint1x, joint1y, -joint1z, joint1j};
  const Quat lowerL{-joint2x, joint2y, -joint2z, joint2j};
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
  if (!joint3 || !joint4 || !joint5 || !joint6) return;
  joint3->setDrive(DriveOff);
  joint4->setDrive(PoseOn);
  joint5->setDrive(DriveOff);
  joint6->setDrive(PoseOn);
}

// Arms driven again after the refill.
void TovController::armsOn() {
  if (!joint3 || !joint4 || !joint5 || !joint6) return;
  joint3->setDrive(ArmPoseoff);
  joint4->setDrive(ArmPoseoff);
  joint5->setDrive(PoseOn);
  joint6->setDrive(PoseOn);
}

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

// Body colliders to triggers (and back); the feet change layer.
void TovController::setTriggersOn() {
  for (SceneObject* o : {Root, Body, Head, UpperRightArm, LowerRightArm, UpperLeftArm, LowerLeftArm, UpperRightLeg,
                         LowerRightLeg, UpperLeftLeg, LowerLeftLeg, body_2, body_4})
    if (o)
      if (auto* c = o->getComponent<Collider>()) c->setTrigger(true);
  if (RightHandCol) RightHandCol->setTrigger(true);
  if (LeftHandCol) LeftHandCol->setTrigger(true);
  if (RightFoot) RightFoot->setLayer(names::kLayerBackforce);
  if (LeftFoot) LeftFoot->setLayer(names::kLayerBackforce);
}

void TovController::setTriggersOff() {
  for (SceneObject* o : {Root, Body, Head, UpperRightArm, LowerRightArm, UpperLeftArm, LowerLeftArm, UpperRightLeg,
                         LowerRightLeg, UpperLeftLeg, LowerLeftLeg, body_2, body_4})
    if (o)
      if (auto* c = o->getComponent<Collider>()) c->setTrigger(false);
  if (RightHandCol) RightHandCol->setTrigger(false);
  if (LeftHandCol) LeftHandCol->setTrigger(false);
  if (RightFoot) RightFoot->setLayer(names::kLayerPlayer1);
  if (LeftFoot) LeftFoot->setLayer(names::kLayerPlayer1);
}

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
  if (energySource) {
    energySource->clip = energyLow;
    energySource->play();
  }
  if (StunParticle) StunParticle->play();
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
  auto push = [this](float sign) {
    if (bodyRigid && forceTransform)
      bodyRigid->addForce(forceTransform->forward() * (sign * force), ForceMode::Impulse);
  };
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
  r.field("Root", &T::Root)
      .field("Body", &T::Body)
      .field("Head", &T::Head)
      .field("UpperRightArm", &T::UpperRightArm)
      .field("LowerRightArm", &T::LowerRightArm)
      .field("UpperLeftArm", &T::UpperLeftArm)
      .field("LowerLeftArm", &T::LowerLeftArm)
      .field("UpperRightLeg", &T::UpperRightLeg)
      .field("LowerRightLeg", &T::LowerRightLeg)
      .field("UpperLeftLeg", &T::UpperLeftLeg)
      .field("LowerLeftLeg", &T::LowerLeftLeg)
      .field("RightFoot", &T::RightFoot)
      .field("LeftFoot", &T::LeftFoot)
      .field("Tov_Parts", &T::Tov_Parts)
      .field("joint0", &T::joint0)
      .field("joint1", &T::joint1)
      .field("joint2", &T::joint2)
      .field("joint3", &T::joint3)
      .field("joint4", &T::joint4)
      .field("joint5", &T::joint5)
      .field("joint6", &T::joint6)
      .field("joint7", &T::joint7)
      .field("joint8", &T::joint8)
      .field("joint9", &T::joint9)
      .field("joint10", &T::joint10)
      .field("joint11", &T::joint11)
      .field("joint12", &T::joint12)
      .field("rigid0", &T::rigid0)
      .field("bodyRigid", &T::bodyRigid)
      .field("headRigid", &T::headRigid)
      .field("rigid3", &T::rigid3)
      .field("rigid4", &T::rigid4)
      .field("rigid5", &T::rigid5)
      .field("rigid6", &T::rigid6)
      .field("rigid7", &T::rigid7)
      .field("rigid8", &T::rigid8)
      .field("rigid9", &T::rigid9)
      .field("rigid10", &T::rigid10)
      .field("rigid11", &T::rigid11)
      .field("rigid12", &T::rigid12)
      .field("BodyTarget", &T::BodyTarget)
      .field("UpperRightArmTarget", &T::UpperRightArmTarget)
      .field("LowerRightArmTarget", &T::LowerRightArmTarget)
      .field("UpperLeftArmTarget", &T::UpperLeftArmTarget)
      .field("LowerLeftArmTarget", &T::LowerLeftArmTarget)
      .field("UpperRightLegTarget", &T::UpperRightLegTarget)
      .field("LowerRightLegTarget", &T::LowerRightLegTarget)
      .field("UpperLeftLegTarget", &T::UpperLeftLegTarget)
      .field("LowerLeftLegTarget", &T::LowerLeftLegTarget)
      .field("body_2", &T::body_2)
      .field("body_4", &T::body_4)
      .field("RightHand", &T::RightHand)
      .field("LeftHand", &T::LeftHand)
      .field("RightHandCol", &T::RightHandCol)
      .field("LeftHandCol", &T::LeftHandCol)
      .field("GrabRight", &T::GrabRight)
      .field("GrabLeft", &T::GrabLeft)
      .field("forceTransform", &T::forceTransform)
      .field("plColider", &T::plColider)
      .field("COMP", &T::COMP)
      .field("bodyimpact", &T::bodyimpact)
      .field("headimpact", &T::headimpact)
      .field("StunParticle", &T::StunParticle)
      .field("SoundSource", &T::SoundSource)
      .field("Hits", &T::Hits)
      .field("emptySource", &T::emptySource)
      .field("emptClips", &T::emptClips)
      .field("energySource", &T::energySource)
      .field("energyLow", &T::energyLow)
      .field("energyOk", &T::energyOk)
      .field("joint1x", &T::joint1x)
      .field("joint1y", &T::joint1y)
      .field("joint1z", &T::joint1z)
      .field("joint1j", &T::joint1j)
      .field("joint2x", &T::joint2x)
      .field("joint2y", &T::joint2y)
      .field("joint2z", &T::joint2z)
      .field("joint2j", &T::joint2j)
      .field("playerint", &T::playerint)
      .field("menubool", &T::menubool)
      .field("useControls", &T::useControls)
      .field("useStepPrediction", &T::useStepPrediction)
      .field("balanceStrength", &T::balanceStrength)
      .field("limbStrength", &T::limbStrength)
      .field("armStrength", &T::armStrength)
      .field("StepDuration", &T::StepDuration)
      .field("StepHeight", &T::StepHeight)
      .field("FeetMountForce", &T::FeetMountForce)
      .field("force", &T::force)
      .field("massforce", &T::massforce)
      .field("punchForce", &T::punchForce)
      .field("slerpTime", &T::slerpTime)
      .field("armResetTime", &T::armResetTime)
      .field("targetPunchlimit", &T::targetPunchlimit)
      .field("targetPunchlimit2", &T::targetPunchlimit2)
      .field("canPunch", &T::canPunch)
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
      // Run-time state that content or a debugging --set may start from.
      // (The parts' joints, bodies and rest targets above are rebuilt by setup.)
      .field("startBool", &T::startBool)
      .field("balanced", &T::balanced)
      .field("ResetPose", &T::ResetPose)
      .field("WalkForward", &T::WalkForward)
      .field("WalkBackward", &T::WalkBackward)
      .field("CenterOfMassPoint", &T::CenterOfMassPoint)
      .field("punchint", &T::punchint)
      .field("punchint2", &T::punchint2)
      .field("punchlimitbool", &T::punchlimitbool)
      .field("punchlimitbool2", &T::punchlimitbool2)
      // Operations callable by name.
      .method("ActivateRagdoll", &T::ActivateRagdoll)
      .method("DeactivateRagdoll", &T::DeactivateRagdoll)
      .method("MassForce", &T::MassForce)
      .method("armdeactiveragdoll", &T::armdeactiveragdoll)
      .method("armactiveragdoll", &T::armactiveragdoll)
      .method("armdeactiveragdoll2", &T::armdeactiveragdoll2)
      .method("armactiveragdoll2", &T::armactiveragdoll2)
      .method("setTriggersOn", &T::setTriggersOn)
      .method("setTriggersOff", &T::setTriggersOff)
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
