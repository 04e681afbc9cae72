/*
 * Makes a jointed body stand, step and punch by moving joint targets, swapping joint drives and
 * adding forces. PlayerSetup comes first: it builds the drives, finds the joints and bodies of the
 * parts and records the rest targets that pose resets and leg easing return to. In the frame step
 * of the derived fighters StepPrediction turns the head's place over the feet into walk intent,
 * and the physics step reads that intent in stepLegs to bend the legs. The ragdoll switches share
 * the balanced flag with that frame step, which predicts no steps while it is clear.
 */
#include "fighter/fighter_body.h"

#include <limits>

#include "fighter/HandContact.h"
#include "frame/bounds.h"
#include "frame/names.h"
#include "matchstate/match_state.h"
#include "platform/content/loader.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/events.h"
#include "platform/math/mathf.h"
#include "platform/render/components.h"

namespace rr {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
using Part = FighterBody::Part;

// Bends a joint by adding k to the raw x of its target; nothing is normalised.
void bend(ConfigurableJoint* j, float k) {
  if (!j) return;
  Quat q = j->targetRotation();
  // The bend accumulates, as stepLegs comes here once per physics step: with k 0.09, ten calls add
  // 0.9 to x while y, z and w stay as read.
  q.x += k;
  j->setTargetRotation(q);
}
// Presses a foot down: an impulse of -up × FeetMountForce × t.
void holdDown(RigidBody* foot, float mountForce, float t) {
  // The factor t makes the sum independent of the step length: at 0.02 s, fifty steps add up to
  // one mountForce of impulse per second.
  if (foot) foot->addForce(-Vec3::up() * mountForce * t, ForceMode::Impulse);
}

}  // namespace

// Moves the target by the fraction f of the way still left, so repeated calls slow down near q:
// with f 0.1, two calls leave 0.81 of the angle.
void FighterBody::slerpStep(ConfigurableJoint* j, Quat q, float f) {
  if (j) j->setTargetRotation(slerp(j->targetRotation(), q, f));
}
// The normalised blend for the legs: besides easing towards q it brings a target that bend has
// stretched back to unit length.
void FighterBody::lerpStep(ConfigurableJoint* j, Quat q, float f) {
  if (j) j->setTargetRotation(nlerp(j->targetRotation(), q, f));
}

// ---- creation and setup -------------------------------------------------------

namespace {
// Every rigid body of an object and of the objects under it.
void collectBodies(SceneObject& o, std::vector<RigidBody*>& out) {
  // An object without a body does not end the search; its children are still visited. Parents come
  // before their children in the list.
  if (auto* b = o.getComponent<RigidBody>()) out.push_back(b);
  for (Transform* c : o.transform().children()) collectBodies(c->object(), out);
}
}  // namespace

// PlayerSetup is virtual, so a derived fighter's own setup runs here as well, before the start
// pose is recorded.
void FighterBody::onCreate() {
  gamecontrol = Engine::get().findComponent<MatchState>();
  PlayerSetup();
  // Where every part stands as the scene starts, for backToStart.
  std::vector<RigidBody*> bodies;
  collectBodies(object(), bodies);
  // Emptied first so that a second run does not list a body twice. The entries hold bare pointers,
  // so the bodies must still exist when backToStart runs.
  startPose_.clear();
  for (RigidBody* b : bodies) startPose_.push_back({b, b->position(), b->rotation()});
}

// Puts the bodies back but leaves joint targets, drives and walk flags as they are; those have
// their own resets.
void FighterBody::backToStart() {
  for (const PartPose& p : startPose_) {
    p.body->teleport(p.position, p.rotation);
    // Without clearing both velocities a body would carry its old motion on from the start
    // position.
    p.body->setVelocity({});
    p.body->setAngularVelocity({});
  }
}

// The rest targets are whatever the joints aim at when this runs. Calling it again in the middle
// of a punch or a step would make that pose the new rest pose.
void FighterBody::PlayerSetup() {
  // The drives copy the strength fields now, so a strength changed later has no effect on them
  // until setup runs again. ArmPoseoff, despite its name, is the setting that holds the right arm
  // up while the fighter stands; DriveOff is the limp one.
  BalanceOn = JointDrive{balanceStrength, 0, kInf};
  PoseOn = JointDrive{limbStrength, 0, kInf};
  ArmPoseoff = JointDrive{armStrength, 0, kInf};
  DriveOff = JointDrive{kDriveOffSpring, 0, kInf};

  // The position in this list is the part's number. The two tables below and CenterOfMass pair
  // entry i with joint i and body i, so all must keep one order: entry 11 is the right foot, and
  // rigid11 is the body stepLegs presses down for the right leg.
  Tov_Parts = {Root,          Body,          Head,         UpperRightArm, LowerRightArm, UpperLeftArm, LowerLeftArm,
               UpperRightLeg, LowerRightLeg, UpperLeftLeg, LowerLeftLeg,  RightFoot,     LeftFoot};

  ConfigurableJoint* FighterBody::*joints[kPartCount] = {
      &FighterBody::joint0,  &FighterBody::joint1,  &FighterBody::joint2, &FighterBody::joint3, &FighterBody::joint4,
      &FighterBody::joint5,  &FighterBody::joint6,  &FighterBody::joint7, &FighterBody::joint8, &FighterBody::joint9,
      &FighterBody::joint10, &FighterBody::joint11, &FighterBody::joint12};
  RigidBody* FighterBody::*bodies[kPartCount] = {&FighterBody::rigid0, &FighterBody::bodyRigid, &FighterBody::headRigid,
                                                 &FighterBody::rigid3, &FighterBody::rigid4,    &FighterBody::rigid5,
                                                 &FighterBody::rigid6, &FighterBody::rigid7,    &FighterBody::rigid8,
                                                 &FighterBody::rigid9, &FighterBody::rigid10,   &FighterBody::rigid11,
                                                 &FighterBody::rigid12};
  // A missing part or component sets the field to null, even over a value from content, which is
  // why later code tests joints and bodies before using them.
  for (size_t i = 0; i < kPartCount; ++i)
    this->*joints[i] = Tov_Parts[i] ? Tov_Parts[i]->getComponent<ConfigurableJoint>() : nullptr;

  auto rest = [](ConfigurableJoint* j, Quat& out) {
    if (j) out = j->targetRotation();
  };
  // Joints 0, 2, 11 and 12 (root, head and feet) get no rest target: the code here switches their
  // drives but does not re-aim them.
  rest(joint1, BodyTarget);
  rest(joint3, UpperRightArmTarget);
  rest(joint4, LowerRightArmTarget);
  rest(joint5, UpperLeftArmTarget);
  rest(joint6, LowerLeftArmTarget);
  rest(joint7, UpperRightLegTarget);
  rest(joint8, LowerRightLegTarget);
  rest(joint9, UpperLeftLegTarget);
  rest(joint10, LowerLeftLegTarget);

  for (size_t i = 0; i < kPartCount; ++i)
    this->*bodies[i] = Tov_Parts[i] ? Tov_Parts[i]->getComponent<RigidBody>() : nullptr;
}

// ---- physics step -------------------------------------------------------------

void FighterBody::onPhysicsStep() {
  // Once the fight has started, the collider follows the midpoint of the feet along x only; y and
  // z stay its own. Feet at x 1 and 2 put it at 1.5.
  if (startBool && plColider && RightFoot && LeftFoot) {
    Vec3 p = plColider->position();
    p.x = 0.5f * RightFoot->transform().position().x + 0.5f * LeftFoot->transform().position().x;
    plColider->setPosition(p);
  }
  MassForce();
  if (playerint == 1) Walking1();
  if (playerint == 2) Walking2();
  // While useControls is clear, a reset asked for by DeactivateRagdoll stays pending and is
  // carried out in the first step after the controls return.
  if (useControls) ResetPlayerPose();
}

// Applied in every physics step, standing or limp. A positive massforce lifts the root, a negative
// one presses it down.
void FighterBody::MassForce() {
  if (rigid0) rigid0->addForce(Vec3::up() * massforce, ForceMode::Force);
}

// Acts once per request. The early returns for missing joints leave ResetPose set, so the next
// step tries again. The legs are not reset here, since stepLegs eases them back by itself.
void FighterBody::ResetPlayerPose() {
  if (!ResetPose) return;
  if (!joint1 || !joint3 || !joint4) return;
  // A fighter that does not stand on its left arm needs no left joints for the reset, and its left
  // arm keeps its target.
  if (standsLeftArm_ && (!joint5 || !joint6)) return;
  joint1->setTargetRotation(BodyTarget);
  joint3->setTargetRotation(UpperRightArmTarget);
  joint4->setTargetRotation(LowerRightArmTarget);
  if (standsLeftArm_) {
    joint5->setTargetRotation(UpperLeftArmTarget);
    joint6->setTargetRotation(LowerLeftArmTarget);
  }
  ResetPose = false;
}

// ---- balance --------------------------------------------------------------------

void FighterBody::StepPrediction() {
  // Tests the intent of the previous call, before it is worked out anew below, so a leftover step
  // ends one call after the head has come back between the feet. Clearing the alert flags is what
  // lets the next episode start a step.
  if (!WalkForward && !WalkBackward) {
    // No intent left: end whatever step the last walking episode left over.
    StepRight = StepLeft = false;
    Alert_Leg_Right = Alert_Leg_Left = false;
    Step_R_timer = Step_L_timer = 0;
  }
  SceneObject* head = part(Part::Head);
  SceneObject* rf = part(Part::RightFoot);
  SceneObject* lf = part(Part::LeftFoot);
  // With a part missing, the last intent stays in force.
  if (!head || !rf || !lf) return;
  float h = head->transform().position().x;
  float r = rf->transform().position().x;
  float l = lf->transform().position().x;
  // For Red with feet at x 1.0 and 1.4, a head at 1.5 walks forward, at 0.9 backward, and at 1.2
  // or level with a foot neither. A playerint other than 1 or 2 leaves the flags alone.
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

void FighterBody::CenterOfMass() {
  // Same order as the part numbers, because the loop uses i for both lookups.
  RigidBody* bodies[kPartCount] = {rigid0, bodyRigid, headRigid, rigid3,  rigid4,  rigid5, rigid6,
                                   rigid7, rigid8,    rigid9,    rigid10, rigid11, rigid12};
  Vec3 sum;
  float total = 0;
  for (size_t i = 0; i < kPartCount; ++i) {
    SceneObject* p = part(static_cast<Part>(i));
    // A part lacking its object or its body is left out of both sums, so it does not pull the
    // average towards zero.
    if (!p || !bodies[i]) continue;
    float m = bodies[i]->mass;
    // Weights the position of the part's transform by its mass: mass 3 at x 0 and mass 1 at x 4
    // give 4 / 4 = 1.
    sum += p->transform().position() * m;
    total += m;
  }
  // A body without mass has no centre; keep the last one rather than divide by 0.
  if (total <= 0) return;
  CenterOfMassPoint = Vec3{sum.x / total, sum.y / total, sum.z / total};
  if (COMP) COMP->setPosition(CenterOfMassPoint);
}

// The torso and the left arm keep the drives they had.
void FighterBody::ActivateRagdoll() {
  // Cleared before any check, so the fighter counts as down even if a missing joint ends the
  // switch early. Since the frame step then skips StepPrediction, the walk flags keep their last
  // values until it is balanced again.
  balanced = false;
  if (!joint0) return;
  joint0->setDrive(DriveOff);
  if (joint2) joint2->setDrive(DriveOff);
  // Without both right arm joints the legs keep their drives too.
  if (!joint3 || !joint4) return;
  joint3->setDrive(DriveOff);
  joint4->setDrive(DriveOff);
  for (ConfigurableJoint* j : {joint7, joint8, joint9, joint10, joint11, joint12})
    if (j) j->setDrive(DriveOff);
}

// Switches the standing drives on and asks for a pose reset, which is left to the next physics
// step that has useControls set. The torso's joint1 is not in the list because ActivateRagdoll
// does not loosen it.
void FighterBody::DeactivateRagdoll() {
  balanced = true;
  struct Switch {
    ConfigurableJoint* joint;
    const JointDrive* drive;
    bool leftArm;
  };
  const Switch order[] = {
      {joint0, &BalanceOn, false},  {joint2, &PoseOn, false},  {joint3, &ArmPoseoff, false},
      {joint4, &ArmPoseoff, false}, {joint5, &PoseOn, true},   {joint6, &PoseOn, true},
      {joint7, &PoseOn, false},     {joint8, &PoseOn, false},  {joint9, &PoseOn, false},
      {joint10, &PoseOn, false},    {joint11, &PoseOn, false}, {joint12, &PoseOn, false},
  };
  for (const Switch& s : order) {
    // Must come before the null test, so that a fighter without a standing left arm may lack
    // joint5 and joint6 and still get its legs driven.
    if (s.leftArm && !standsLeftArm_) continue;
    // The order of the list therefore matters: with joint4 missing, joints 0, 2 and 3 are driven,
    // the legs keep their old drives and no pose reset is requested, though balanced is already
    // true.
    if (!s.joint) return;  // content left a joint out: stop here
    s.joint->setDrive(*s.drive);
  }
  ResetPose = true;
}

// ---- gait -------------------------------------------------------------------

void FighterBody::Walking1() { stepLegs(false); }
void FighterBody::Walking2() { stepLegs(true); }

// The first section only begins an episode; after that the two legs hand over to each other when
// their timers run out. A leg that is not stepping is eased to rest, and both feet are pressed
// down in either case.
void FighterBody::stepLegs(bool facingMinusX) {
  const float t = Time::fixedDeltaTime();
  SceneObject* rf = part(Part::RightFoot);
  SceneObject* lf = part(Part::LeftFoot);

  // 1. Step starts: at most once per walking episode (the alert flags).
  if (rf && lf) {
    if (WalkForward) {
      // Pick the leg that is behind in the facing direction.
      float r = rf->transform().position().x, l = lf->transform().position().x;
      // Setting both alert flags blocks the second test below in this call and any new start until
      // StepPrediction clears them. For Red with the right foot at x 1.0 and the left at 1.3 the
      // right leg starts; with equal x neither does.
      if ((facingMinusX ? r > l : r < l) && !StepLeft && !Alert_Leg_Right)
        StepRight = Alert_Leg_Right = Alert_Leg_Left = true;
      r = rf->transform().position().x;
      l = lf->transform().position().x;
      if ((facingMinusX ? r < l : r > l) && !StepRight && !Alert_Leg_Left)
        StepLeft = Alert_Leg_Right = Alert_Leg_Left = true;
    }
    if (WalkBackward) {
      // Walking back picks the leg by z instead of x: Red's right leg starts when its z is the
      // greater, Blue's when it is the smaller.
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
      // With StepHeight 1 each physics step adds 0.09 to the right thigh, -0.18 to the right shin
      // and -0.06 to the left thigh. There is no time factor, so the total bend grows with the
      // number of steps in StepDuration. The left thigh is also eased towards rest in section 3 of
      // the same call while the left leg is not stepping.
      bend(joint7, StepHeight * 0.09f);
      bend(joint8, 2 * StepHeight * -0.09f);
      bend(joint9, 0.5f * StepHeight * -0.12f);
    }
    if (WalkBackward) {
      // The stepping thigh gets no bend when walking back; it keeps the target it has until the
      // step ends.
      bend(joint8, 2 * StepHeight * -0.08f);
      bend(joint9, 0.5f * StepHeight * 0.02f);
    }
    // The test is strict: with a duration of 0.25 and steps of 0.02 the leg steps for 13 calls, as
    // 0.24 is not enough and 0.26 is.
    if (Step_R_timer > StepDuration) {
      Step_R_timer = 0;
      StepRight = false;
      // The left leg takes over within this same call, as section 3 comes next. Without walk
      // intent the chain ends here.
      if (WalkForward || WalkBackward) StepLeft = true;
    }
  } else {
    // Undoes the bends gathered during the step: at 0.02 s the thigh covers 0.16 and the shin 0.34
    // of the remaining way per call.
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
      // Section 2 has already run, so the right leg starts only in the next physics step, unlike
      // the handover from right to left.
      if (WalkForward || WalkBackward) StepRight = true;
    }
  } else {
    // At 0.02 s these rates come to 0.14 for the thigh and 0.36 for the shin.
    lerpStep(joint9, UpperLeftLegTarget, t * 7);
    lerpStep(joint10, LowerLeftLegTarget, t * 18);
    holdDown(rigid12, FeetMountForce, t);
  }
}

// ---- pieces the brains share ------------------------------------------------

void FighterBody::pushTorso(float sign) {
  // The sign is relative to where the fighter faces, not to the screen: 1 pushes along forward, -1
  // against it. One call is one full impulse with no time factor.
  if (bodyRigid && forceTransform) bodyRigid->addForce(forceTransform->forward() * (sign * force), ForceMode::Impulse);
}

// Checks neither energy nor canPunch; the throwFist of each derived fighter does that first. The
// fist flies along the root's forward, and as a velocity change punchForce acts the same whatever
// the fist weighs.
void FighterBody::throwFistNow(RigidBody* fist) {
  SceneObject* root = part(Part::Root);
  if (!fist || !root) return;
  fist->addForce(root->transform().forward() * punchForce, ForceMode::VelocityChange);
}

void FighterBody::playSwing() {
  if (!emptySource || emptClips.empty()) return;
  // Relies on the upper bound being exclusive: with three clips the index must be 0, 1 or 2.
  int i = random().range(0, static_cast<int>(emptClips.size()));
  emptySource->clip = emptClips[static_cast<size_t>(i)];
  emptySource->play();
}

// Reports a fall to the limit once, with the memory kept in the caller's flag, one per counter. At
// limit 10, a counter of 10.5 arms it, 9.5 then returns true, and 9.7 returns false until the
// counter has been above 10 again. A counter that starts at 0 and climbs reports nothing.
bool FighterBody::comesDownToLimit(float counter, float limit, bool& above) {
  if (counter > limit) {
    above = true;
    return false;
  }
  if (!above) return false;
  above = false;
  return true;
}

// The event goes out even if the sound source or the particles are missing. Callers reach this
// through comesDownToLimit, which keeps it to one signal per exhaustion.
void FighterBody::signalExhausted(ParticleSystem* stun, Side side) {
  events::emit("stun", {{"side", sideName(side)}});
  if (energySource) {
    energySource->clip = energyLow;
    energySource->play();
  }
  if (stun) stun->play();
}

void FighterBody::armDrivesOff() {
  // All or nothing: one missing arm joint leaves the four drives as they were, so the arms are not
  // left half limp.
  if (!joint3 || !joint4 || !joint5 || !joint6) return;
  joint3->setDrive(DriveOff);
  joint4->setDrive(PoseOn);
  joint5->setDrive(DriveOff);
  joint6->setDrive(PoseOn);
}

// Gives the arms the same drives as DeactivateRagdoll does, so a change to one needs the other.
// Here the left arm is driven even for a fighter that does not stand on it.
void FighterBody::armDrivesOn() {
  if (!joint3 || !joint4 || !joint5 || !joint6) return;
  joint3->setDrive(ArmPoseoff);
  joint4->setDrive(ArmPoseoff);
  joint5->setDrive(PoseOn);
  joint6->setDrive(PoseOn);
}

// The feet are not in the list of colliders to switch; they only change layer. The hand colliders
// are separate fields and are handled after the loop.
void FighterBody::setBodyTriggers(bool trigger, const char* feetLayer) {
  for (SceneObject* o : {Root, Body, Head, UpperRightArm, LowerRightArm, UpperLeftArm, LowerLeftArm, UpperRightLeg,
                         LowerRightLeg, UpperLeftLeg, LowerLeftLeg, body_2, body_4})
    if (o)
      if (auto* c = o->getComponent<Collider>()) c->setTrigger(trigger);
  if (RightHandCol) RightHandCol->setTrigger(trigger);
  if (LeftHandCol) LeftHandCol->setTrigger(trigger);
  if (RightFoot) RightFoot->setLayer(feetLayer);
  if (LeftFoot) LeftFoot->setLayer(feetLayer);
}

// Undoes the setTriggersOn of either derived fighter. The feet go to this one layer whichever
// player the fighter belongs to, not back to a remembered one.
void FighterBody::setTriggersOff() { setBodyTriggers(false, names::kLayerPlayer1); }

// ---- reflection -----------------------------------------------------------------

void FighterBody::reflect(Reflect<FighterBody>& r) {
  using T = FighterBody;
  // Both derived fighters take this list over through inherit, so an entry added here appears in
  // each. A range or atLeast belongs to the field just before it; keep the pair together when
  // inserting entries.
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
      .field("SoundSource", &T::SoundSource)
      .field("Hits", &T::Hits)
      .field("emptySource", &T::emptySource)
      .field("emptClips", &T::emptClips)
      .field("energySource", &T::energySource)
      .field("energyLow", &T::energyLow)
      .field("energyOk", &T::energyOk)
      .field("joint1x", &T::joint1x)
      .range(-PhysicsLimits::kMaxDirection, PhysicsLimits::kMaxDirection)
      .field("joint1y", &T::joint1y)
      .range(-PhysicsLimits::kMaxDirection, PhysicsLimits::kMaxDirection)
      .field("joint1z", &T::joint1z)
      .range(-PhysicsLimits::kMaxDirection, PhysicsLimits::kMaxDirection)
      .field("joint1j", &T::joint1j)
      .range(-PhysicsLimits::kMaxDirection, PhysicsLimits::kMaxDirection)
      .field("joint2x", &T::joint2x)
      .range(-PhysicsLimits::kMaxDirection, PhysicsLimits::kMaxDirection)
      .field("joint2y", &T::joint2y)
      .range(-PhysicsLimits::kMaxDirection, PhysicsLimits::kMaxDirection)
      .field("joint2z", &T::joint2z)
      .range(-PhysicsLimits::kMaxDirection, PhysicsLimits::kMaxDirection)
      .field("joint2j", &T::joint2j)
      .range(-PhysicsLimits::kMaxDirection, PhysicsLimits::kMaxDirection)
      .field("playerint", &T::playerint)
      .range(0, 2)
      .field("useControls", &T::useControls)
      .field("useStepPrediction", &T::useStepPrediction)
      .field("balanceStrength", &T::balanceStrength)
      .atLeast(0)
      .field("limbStrength", &T::limbStrength)
      .atLeast(0)
      .field("armStrength", &T::armStrength)
      .atLeast(0)
      .field("StepDuration", &T::StepDuration)
      .range(0, GameLimits::kLongestWait)
      .field("StepHeight", &T::StepHeight)
      .range(0, 10)
      .field("FeetMountForce", &T::FeetMountForce)
      .range(0, 1000)
      .field("force", &T::force)
      .range(0, 100)
      .field("massforce", &T::massforce)
      .range(-300, 300)
      .field("punchForce", &T::punchForce)
      .range(0, 100)
      .field("slerpTime", &T::slerpTime)
      .range(0, GameLimits::kFastestRate)
      .field("armResetTime", &T::armResetTime)
      .range(0, GameLimits::kLongestWait)
      .field("canPunch", &T::canPunch)
      // Run-time state that content or a debugging --set may start from.
      // (The parts' joints, bodies and rest targets above are rebuilt by setup.)
      .field("startBool", &T::startBool)
      .field("balanced", &T::balanced)
      .field("ResetPose", &T::ResetPose)
      .field("WalkForward", &T::WalkForward)
      .field("WalkBackward", &T::WalkBackward)
      .field("CenterOfMassPoint", &T::CenterOfMassPoint)
      .range(-ContentLimits::kMaxPosition, ContentLimits::kMaxPosition)
      // Operations callable by name.
      .method("ActivateRagdoll", &T::ActivateRagdoll)
      .method("DeactivateRagdoll", &T::DeactivateRagdoll)
      .method("MassForce", &T::MassForce)
      .method("setTriggersOff", &T::setTriggersOff);
}

}  // namespace rr
