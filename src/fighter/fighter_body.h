// The active-ragdoll body every fighter shares: thirteen rigid-body parts
// linked by joints whose drives hold the standing pose, the drive presets and
// rest targets taken at setup, the physics step (upward root force, gait,
// pose reset), the step prediction that turns a leaning head into steps, the
// centre of mass, the two gaits, the ragdoll switches and the trigger
// switches. It has no controls: a brain on top of it (the player fighter
// `TovController`, the computer fighter `botController`) adds what presses
// its buttons, its arm slots and its energy. One body, several brains.
#pragma once

#include <cstddef>
#include <vector>

#include "matchstate/side.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"
#include "platform/physics/physics.h"

namespace rr {

class MatchState;  // the match controller's shared state
class HandContact;
class ParticleSystem;

class FighterBody : public Component {
 public:
  // The parts of Tov_Parts, in its fixed order.
  enum class Part : size_t {
    Root,
    Body,
    Head,
    UpperRightArm,
    LowerRightArm,
    UpperLeftArm,
    LowerLeftArm,
    UpperRightLeg,
    LowerRightLeg,
    UpperLeftLeg,
    LowerLeftLeg,
    RightFoot,
    LeftFoot,
  };
  static constexpr size_t kPartCount = 13;

  // ---- body parts, in the order of Tov_Parts ------------------------------
  SceneObject* Root = nullptr;
  SceneObject* Body = nullptr;
  SceneObject* Head = nullptr;
  SceneObject* UpperRightArm = nullptr;
  SceneObject* LowerRightArm = nullptr;
  SceneObject* UpperLeftArm = nullptr;
  SceneObject* LowerLeftArm = nullptr;
  SceneObject* UpperRightLeg = nullptr;
  SceneObject* LowerRightLeg = nullptr;
  SceneObject* UpperLeftLeg = nullptr;
  SceneObject* LowerLeftLeg = nullptr;
  SceneObject* RightFoot = nullptr;
  SceneObject* LeftFoot = nullptr;

  // Built by PlayerSetup from the part fields above (13 entries).
  std::vector<SceneObject*> Tov_Parts;

  // Joints and bodies of the parts, taken at setup.
  ConfigurableJoint* joint0 = nullptr;
  ConfigurableJoint* joint1 = nullptr;
  ConfigurableJoint* joint2 = nullptr;
  ConfigurableJoint* joint3 = nullptr;
  ConfigurableJoint* joint4 = nullptr;
  ConfigurableJoint* joint5 = nullptr;
  ConfigurableJoint* joint6 = nullptr;
  ConfigurableJoint* joint7 = nullptr;
  ConfigurableJoint* joint8 = nullptr;
  ConfigurableJoint* joint9 = nullptr;
  ConfigurableJoint* joint10 = nullptr;
  ConfigurableJoint* joint11 = nullptr;
  ConfigurableJoint* joint12 = nullptr;
  RigidBody* rigid0 = nullptr;
  RigidBody* bodyRigid = nullptr;
  RigidBody* headRigid = nullptr;
  RigidBody* rigid3 = nullptr;
  RigidBody* rigid4 = nullptr;
  RigidBody* rigid5 = nullptr;
  RigidBody* rigid6 = nullptr;
  RigidBody* rigid7 = nullptr;
  RigidBody* rigid8 = nullptr;
  RigidBody* rigid9 = nullptr;
  RigidBody* rigid10 = nullptr;
  RigidBody* rigid11 = nullptr;
  RigidBody* rigid12 = nullptr;

  // Standing pose: the joints' targets as content set them, taken at setup.
  Quat BodyTarget;
  Quat UpperRightArmTarget;
  Quat LowerRightArmTarget;
  Quat UpperLeftArmTarget;
  Quat LowerLeftArmTarget;
  Quat UpperRightLegTarget;
  Quat LowerRightLegTarget;
  Quat UpperLeftLegTarget;
  Quat LowerLeftLegTarget;

  // ---- further body references --------------------------------------------
  SceneObject* body_2 = nullptr;  // two more torso pieces (trigger switch only)
  SceneObject* body_4 = nullptr;
  RigidBody* RightHand = nullptr;  // fists
  RigidBody* LeftHand = nullptr;
  Collider* RightHandCol = nullptr;
  Collider* LeftHandCol = nullptr;
  HandContact* GrabRight = nullptr;
  HandContact* GrabLeft = nullptr;
  Transform* forceTransform = nullptr;  // forward = direction of the walking push
  Transform* plColider = nullptr;       // follows the feet's midpoint along x
  Transform* COMP = nullptr;            // center-of-mass marker
  AudioSource* SoundSource = nullptr;   // the fighter's voice (the hit detectors use it)
  std::vector<AudioClip*> Hits;
  AudioSource* emptySource = nullptr;  // swing sound
  std::vector<AudioClip*> emptClips;
  AudioSource* energySource = nullptr;
  AudioClip* energyLow = nullptr;
  AudioClip* energyOk = nullptr;

  // ---- joint drive presets (built at setup) -------------------------------
  JointDrive BalanceOn;
  JointDrive PoseOn;
  JointDrive ArmPoseoff;
  JointDrive DriveOff;

  // Guard pose: raw components of the right upper and lower arm targets an
  // arm returns to; the left arm uses them with x and z negated.
  float joint1x = -0.62f, joint1y = 0.51f, joint1z = 0.02f, joint1j = 1;
  float joint2x = 1.31f, joint2y = 0.5f, joint2z = -0.5f, joint2j = 1;

  // ---- tuning -------------------------------------------------------------
  int playerint = 0;  // 1 Red, 2 Blue; selects the gait, the step prediction and the controls
  bool useControls = true;
  bool useStepPrediction = true;
  float balanceStrength = 5000;
  float limbStrength = 500;
  float armStrength = 500;
  float StepDuration = 0.2f;
  float StepHeight = 1.7f;
  float FeetMountForce = 25;
  float force = 0;
  float massforce = 0;
  float punchForce = 15;
  float slerpTime = 0;
  float armResetTime = 0;
  bool canPunch = true;

  // ---- run-time state -----------------------------------------------------
  MatchState* gamecontrol = nullptr;  // the match controller, found at creation
  bool startBool = false;
  bool balanced = true;
  bool ResetPose = false;
  bool WalkForward = false, WalkBackward = false;
  bool StepRight = false, StepLeft = false;
  bool Alert_Leg_Right = false, Alert_Leg_Left = false;
  float Step_R_timer = 0, Step_L_timer = 0;
  Vec3 CenterOfMassPoint;
  bool left1 = false, right1 = false, left2 = false, right2 = false;  // walk buttons held

  // ---- punch pose (raw components) ----------------------------------------
  static constexpr Quat kPunchUpperLeft{-0.74f, 0.04f, 0, 1};
  static constexpr Quat kPunchLowerLeft{-0.2f, 0, 0, 1};
  static constexpr Quat kPunchUpperRight{0.74f, 0.04f, 0, 1};
  static constexpr Quat kPunchLowerRight{0.2f, 0, 0, 1};
  static constexpr float kDriveOffSpring = 25;

  // ---- engine steps -------------------------------------------------------
  void onCreate() override;  // finds the match controller, then PlayerSetup
  void onPhysicsStep() override;

  // ---- setup, balance and ragdoll -----------------------------------------
  virtual void PlayerSetup();
  void StepPrediction();
  void CenterOfMass();
  void MassForce();
  void ActivateRagdoll();
  void DeactivateRagdoll();
  void ResetPlayerPose();

  // ---- gait (one physics step each) ---------------------------------------
  void Walking1();
  void Walking2();

  void setTriggersOff();
  // Every part back where it stood as the scene started, at rest: the
  // referee's break that parts two fighters who cannot fight on.
  void backToStart();

  // Part p of Tov_Parts, or nullptr before setup or when content left it out.
  SceneObject* part(Part p) const {
    const auto i = static_cast<size_t>(p);
    return i < Tov_Parts.size() ? Tov_Parts[i] : nullptr;
  }

  static void reflect(Reflect<FighterBody>& r);

 protected:
  // `standsLeftArm`: the standing switch and the pose reset put the left arm
  // back too. The computer fighter leaves its left arm as its last punch or
  // refill left it.
  explicit FighterBody(bool standsLeftArm) : standsLeftArm_(standsLeftArm) {}

  // Slerp step of a joint's target towards q by fraction f (clamped); a
  // missing joint is skipped.
  static void slerpStep(ConfigurableJoint* j, Quat q, float f);
  static void lerpStep(ConfigurableJoint* j, Quat q, float f);
  // The guard pose an arm returns to: right upper/lower, left upper/lower.
  Quat guardUpperRight() const { return {joint1x, joint1y, joint1z, joint1j}; }
  Quat guardLowerRight() const { return {joint2x, joint2y, joint2z, joint2j}; }
  Quat guardUpperLeft() const { return {-joint1x, joint1y, -joint1z, joint1j}; }
  Quat guardLowerLeft() const { return {-joint2x, joint2y, -joint2z, joint2j}; }

  // A walking push: an impulse of forceTransform's forward × sign × force on the torso.
  void pushTorso(float sign);
  // A fist thrown: a velocity change along the root's forward × punchForce.
  void throwFistNow(RigidBody* fist);
  // The swing sound: a clip picked at random from emptClips on emptySource.
  void playSwing();
  // The energy limit both fighters keep: a counter that comes down to its
  // limit or below it raises the limit, once; it must climb above the limit
  // again (the refill puts it at 99) before it can raise it anew. A counter
  // that has not yet been above it (every fight starts at 0) raises nothing.
  // `above` is the counter's own "has been above" mark. True when the limit
  // is raised now.
  static bool comesDownToLimit(float counter, float limit, bool& above);
  // Exhausted: the energy-low sound, the stun effect and the "stun" event
  // line naming the exhausted side.
  void signalExhausted(ParticleSystem* stun, Side side);
  // Arm drives of an energy refill: upper arms limp, forearms posed; and back.
  void armDrivesOff();
  void armDrivesOn();
  // Body colliders to triggers (or solid again); the feet go to `feetLayer`.
  void setBodyTriggers(bool trigger, const char* feetLayer);

 private:
  void stepLegs(bool facingMinusX);
  bool standsLeftArm_;
  struct PartPose {
    RigidBody* body;
    Vec3 position;
    Quat rotation;
  };
  std::vector<PartPose> startPose_;  // every rigid body of the fighter, at creation
};

}  // namespace rr
