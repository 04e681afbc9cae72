// The human-controlled fighter: an active ragdoll of thirteen rigid bodies
// held up by joint drives. It stands, steps, walks and punches only by
// choosing joint drive strengths and target rotations and by adding a few
// forces; the physics does the rest. Red is playerint 1, Blue playerint 2.
#pragma once

#include <string>
#include <vector>

#include "frame/names.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"
#include "platform/math/vec.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"

namespace rr {

class MatchState;  // the match controller's shared state
class HandContact;
class ImpactContact;  // hit detectors on head and torso

class TovController : public Component {
 public:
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
  SceneObject* body_2 = nullptr;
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
  ImpactContact* bodyimpact = nullptr;
  ImpactContact* headimpact = nullptr;
  ParticleSystem* StunParticle = nullptr;
  AudioSource* SoundSource = nullptr;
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
  int playerint = 0;  // 1 Red, 2 Blue; 0 ignores every control
  bool menubool = false;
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
  float targetPunchlimit = 10;
  float targetPunchlimit2 = 10;
  bool canPunch = true;
  std::string back1 = names::kKeyZ, forward1 = names::kKeyC;
  std::string back2 = names::kKeyLeft, forward2 = names::kKeyRight;
  std::string punchLeft1 = names::kKeyS, punchRight1 = names::kKeyW;
  std::string punchLeft2 = names::kKeyS, punchRight2 = names::kKeyW;
  bool inKick_L1 = false, inKick_R1 = false;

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
  bool attackL1 = false, attackR1 = false, attackL2 = false, attackR2 = false;
  bool firstattackL1 = false, firstattackR1 = false, firstattackL2 = false, firstattackR2 = false;
  bool left1 = false, right1 = false, left2 = false, right2 = false;
  bool inPunchLeft1 = false, inPunchRight1 = false, inPunchLeft2 = false, inPunchRight2 = false;
  bool armLockL1 = false, armLockR1 = false, armLockL2 = false, armLockR2 = false;
  SequenceHandle left1Sequence, right1Sequence, left2Sequence, right2Sequence;
  bool isl1Cor = false, isr1Cor = false, isl2Cor = false, isr2Cor = false;
  bool inSound = false;
  float punchint = 0, punchint2 = 0;
  bool punchlimitbool = false, punchlimitbool2 = false;

  // ---- punch pose (raw components) ----------------------------------------
  static constexpr Quat kPunchUpperLeft{-0.74f, 0.04f, 0, 1};
  static constexpr Quat kPunchLowerLeft{-0.2f, 0, 0, 1};
  static constexpr Quat kPunchUpperRight{0.74f, 0.04f, 0, 1};
  static constexpr Quat kPunchLowerRight{0.2f, 0, 0, 1};
  static constexpr float kDriveOffSpring = 25;

  // ---- engine steps -------------------------------------------------------
  void onCreate() override;
  void onPhysicsStep() override;
  void onFrame() override;

  // ---- setup, balance and ragdoll -----------------------------------------
  void PlayerSetup();
  void StepPrediction();
  void CenterOfMass();
  void MassForce();
  void ActivateRagdoll();
  void DeactivateRagdoll();
  void ResetPlayerPose();

  // ---- gait (one physics step each) ---------------------------------------
  void Walking1();
  void Walking2();

  // ---- arms and energy ----------------------------------------------------
  void PlayerPunch();
  void armReset();
  Sequence waitForArmL1();
  Sequence waitForArmR1();
  Sequence waitForArmL2();
  Sequence waitForArmR2();
  void armdeactiveragdoll();
  void armactiveragdoll();
  void armdeactiveragdoll2();
  void armactiveragdoll2();
  void setTriggersOn();
  void setTriggersOff();

  // ---- frame-step pieces --------------------------------------------------
  void EnergyUpkeep();  // clamp, limits, regeneration
  void WalkingPushes();

  // ---- press handlers (buttons and menu drivers) --------------------------
  void attackL1PressDown() {
    firstattackL1 = true;
    attackL1 = true;
  }
  void attackR1PressDown() {
    firstattackR1 = true;
    attackR1 = true;
  }
  void attackL2PressDown() {
    firstattackL2 = true;
    attackL2 = true;
  }
  void attackR2PressDown() {
    firstattackR2 = true;
    attackR2 = true;
  }
  void attackL1PressUp() { attackL1 = false; }
  void attackR1PressUp() { attackR1 = false; }
  void attackL2PressUp() { attackL2 = false; }
  void attackR2PressUp() { attackR2 = false; }
  void left1PressDown() { left1 = true; }
  void right1PressDown() { right1 = true; }
  void left2PressDown() { left2 = true; }
  void right2PressDown() { right2 = true; }
  void left1PressUp() { left1 = false; }
  void right1PressUp() { right1 = false; }
  void left2PressUp() { left2 = false; }
  void right2PressUp() { right2 = false; }

  // Part i of Tov_Parts, or nullptr before setup or when content left it out.
  SceneObject* part(size_t i) const { return i < Tov_Parts.size() ? Tov_Parts[i] : nullptr; }

  static void reflect(Reflect<TovController>& r);

 private:
  enum SlotId { L1 = 0, R1 = 1, L2 = 2, R2 = 3 };
  void stepLegs(bool facingMinusX);
  void releaseSlot(SlotId s);
  void startSlot(SlotId s);
  void throwFist(RigidBody* fist);
  void armsOff();
  void armsOn();
  void raiseLimit(bool second);
};

}  // namespace rr
