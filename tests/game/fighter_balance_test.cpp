// Fighter setup, step prediction, ragdoll switches, pose reset and centre of
// mass on a small rig built in code.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <vector>

#include "fighter_rig.h"

namespace rr::test {
namespace {

// Indices into the rig's parts, joints and bodies, which share one order: 0 root, 1 torso, 2 head,
// 3 and 4 right arm (upper, lower), 5 and 6 left arm, 7 and 8 right leg, 9 and 10 left leg, 11
// right foot, 12 left foot.
constexpr int kHead = 2, kRightFoot = 11, kLeftFoot = 12;

// Setup has already run by the time the rig is built, so the test only reads what it left in the
// fields.
TEST(FighterSetup, FindsMatchControllerAndBuildsPartsPresetsAndRestTargets) {
  FighterRig rig;
  TovController& t = *rig.tov;
  EXPECT_EQ(t.gamecontrol, rig.gc);
  ASSERT_EQ(t.Tov_Parts.size(), 13u);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(t.Tov_Parts[i], rig.parts[i]) << kPartNames[i];
  // Listed in part order, so that entry i can be compared with the rig's entry i. Moving one name
  // here would pair it with the wrong part.
  ConfigurableJoint* joints[13] = {t.joint0, t.joint1, t.joint2, t.joint3,  t.joint4,  t.joint5, t.joint6,
                                   t.joint7, t.joint8, t.joint9, t.joint10, t.joint11, t.joint12};
  // Same order as the joints, although entries 1 and 2 break the numbering: they are bodyRigid and
  // headRigid.
  RigidBody* bodies[13] = {t.rigid0, t.bodyRigid, t.headRigid, t.rigid3,  t.rigid4,  t.rigid5, t.rigid6,
                           t.rigid7, t.rigid8,    t.rigid9,    t.rigid10, t.rigid11, t.rigid12};
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(joints[i], rig.joints[i]) << kPartNames[i];
    EXPECT_EQ(bodies[i], rig.bodies[i]) << kPartNames[i];
  }
  // With the strength fields at their defaults the springs are 5000, 500 and 500. DriveOff is 25
  // and follows none of the three fields, as the next test shows.
  expectDrive(t.BalanceOn, 5000);
  expectDrive(t.PoseOn, 500);
  expectDrive(t.ArmPoseoff, 500);
  expectDrive(t.DriveOff, 25);
  // Rest targets are the content targets, raw.
  std::pair<Quat*, int> rest[] = {
      {&t.BodyTarget, 1},          {&t.UpperRightArmTarget, 3}, {&t.LowerRightArmTarget, 4},
      {&t.UpperLeftArmTarget, 5},  {&t.LowerLeftArmTarget, 6},  {&t.UpperRightLegTarget, 7},
      {&t.LowerRightLegTarget, 8}, {&t.UpperLeftLegTarget, 9},  {&t.LowerLeftLegTarget, 10}};
  // Compared without tolerance, so a target that was normalised or rounded while being stored
  // would fail if that changed its numbers. Root, head and feet are absent from the list.
  for (auto& [q, i] : rest) EXPECT_TRUE(q->exactlyEquals(contentTarget(i))) << kPartNames[i];
  // Setup applies no drive: every joint keeps what content gave it.
  for (auto* j : rig.joints) {
    EXPECT_EQ(j->angularXDrive.positionSpring, kContentDrive.positionSpring);
    EXPECT_EQ(j->angularYZDrive.positionDamper, kContentDrive.positionDamper);
  }
}

// Built without FighterRig, so there is no match controller and no body part. The strength fields
// have to be set before activatePending(), because the presets are derived from them during
// activation; set later, they would leave the defaults in place.
TEST(FighterSetup, PresetsFollowTheStrengthFieldsAndNoControllerLeavesTheFieldEmpty) {
  Engine& e = Engine::get();
  e.reset();
  auto* t = e.createObject("Fighter").addComponent<TovController>();
  t->balanceStrength = 1234;
  t->limbStrength = 56;
  t->armStrength = 78;
  e.activatePending();
  EXPECT_EQ(t->gamecontrol, nullptr);
  expectDrive(t->BalanceOn, 1234);
  expectDrive(t->PoseOn, 56);
  expectDrive(t->ArmPoseoff, 78);
  expectDrive(t->DriveOff, 25);
  // A fighter without parts still runs its steps without touching anything.
  t->onPhysicsStep();
  // Nothing is asserted about these calls. The test passes if the physics step, the frame step and
  // both ragdoll switches get through with all part, joint and body pointers unset.
  t->onFrame();
  t->ActivateRagdoll();
  t->DeactivateRagdoll();
  e.reset();
}

// One head and feet layout along x with the intent expected from it. The text in "what" also
// becomes part of the test name, so it may hold only letters, digits and underscores, and must be
// unique in the suite.
struct PredictionCase {
  const char* what;
  int playerint;
  float head, right, left;
  bool forward, backward;
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const PredictionCase& c, std::ostream* os) { *os << c.what; }

class StepPredictionTest : public ::testing::TestWithParam<PredictionCase> {};

TEST_P(StepPredictionTest, ComparesHeadWithBothFeetStrictly) {
  const PredictionCase& c = GetParam();
  FighterRig rig({.playerint = c.playerint});
  rig.setX(kHead, c.head);
  rig.setX(kRightFoot, c.right);
  rig.setX(kLeftFoot, c.left);
  rig.tov->StepPrediction();
  // Both flags are checked in each case, so a call that sets the right intent but also the
  // opposite one fails.
  EXPECT_EQ(rig.tov->WalkForward, c.forward);
  EXPECT_EQ(rig.tov->WalkBackward, c.backward);
}

// The level cases pin each comparison as strict. In red_fwd_level_right the head and right foot
// are at 0.2 and the left foot at 0.1: the left test passes and the right one is a tie, so
// accepting ties there would turn forward on. Head and foot must use the same literal for the tie
// to be exact.
INSTANTIATE_TEST_SUITE_P(RedAndBlue, StepPredictionTest,
                         ::testing::Values(PredictionCase{"red_ahead_of_both", 1, 0.3f, 0.1f, 0.2f, true, false},
                                           PredictionCase{"red_behind_both", 1, -0.3f, 0.1f, 0.2f, false, true},
                                           PredictionCase{"red_between", 1, 0.15f, 0.1f, 0.2f, false, false},
                                           // Level with one foot and past the other, for each of the four tests.
                                           PredictionCase{"red_fwd_level_right", 1, 0.2f, 0.2f, 0.1f, false, false},
                                           PredictionCase{"red_fwd_level_left", 1, 0.2f, 0.1f, 0.2f, false, false},
                                           PredictionCase{"red_back_level_right", 1, 0.1f, 0.1f, 0.2f, false, false},
                                           PredictionCase{"red_back_level_left", 1, 0.1f, 0.2f, 0.1f, false, false},
                                           PredictionCase{"red_level_with_both", 1, 0.1f, 0.1f, 0.1f, false, false},
                                           PredictionCase{"blue_towards_minus_x", 2, -0.3f, 0.1f, 0.2f, true, false},
                                           PredictionCase{"blue_towards_plus_x", 2, 0.3f, 0.1f, 0.2f, false, true},
                                           PredictionCase{"blue_between", 2, 0.15f, 0.1f, 0.2f, false, false},
                                           PredictionCase{"blue_fwd_level_right", 2, 0.1f, 0.1f, 0.2f, false, false},
                                           PredictionCase{"blue_fwd_level_left", 2, 0.1f, 0.2f, 0.1f, false, false},
                                           PredictionCase{"blue_back_level_right", 2, 0.2f, 0.2f, 0.1f, false, false},
                                           PredictionCase{"blue_back_level_left", 2, 0.2f, 0.1f, 0.2f, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A playerint other than 1 or 2 has no walking direction, so the intent set beforehand has to
// survive the call and no backward intent may appear.
TEST(StepPrediction, OtherPlayerintsKeepTheirIntent) {
  FighterRig rig({.playerint = 0});
  rig.tov->WalkForward = true;
  rig.setX(kHead, -1);
  rig.tov->StepPrediction();
  EXPECT_TRUE(rig.tov->WalkForward);
  EXPECT_FALSE(rig.tov->WalkBackward);
}

// The step state is judged by the intent found on entry, before the call works out the new one.
// Losing the intent therefore takes two calls to clear the state: the first drops the intent, the
// second finds none and clears.
TEST(StepPrediction, ClearsTheStepStateOnlyWhenNoIntentWasLeft) {
  FighterRig rig({.playerint = 1});
  TovController& t = *rig.tov;
  // Puts a non-zero value in each field the clearing touches, so that a field left out of it shows
  // up.
  auto dirty = [&] {
    t.StepRight = t.StepLeft = t.Alert_Leg_Right = t.Alert_Leg_Left = true;
    t.Step_R_timer = 0.1f;
    t.Step_L_timer = 0.05f;
  };
  // Head level with a foot: no intent now. The state left over is still
  // kept this frame because an intent was set before the call...
  rig.setX(kHead, 0.1f);
  // Head 0.1 is level with the right foot and ahead of the left one only, which is not enough for
  // an intent.
  rig.setX(kRightFoot, 0.1f);
  rig.setX(kLeftFoot, 0.0f);
  dirty();
  t.WalkForward = true;
  t.StepPrediction();
  EXPECT_FALSE(t.WalkForward);
  EXPECT_TRUE(t.StepRight && t.StepLeft && t.Alert_Leg_Right && t.Alert_Leg_Left);
  EXPECT_FLOAT_EQ(t.Step_R_timer, 0.1f);
  // ...and cleared on the next frame.
  t.StepPrediction();
  // This call started with both intents false and the head unmoved, so the flags drop and both
  // timers return to zero.
  EXPECT_FALSE(t.StepRight || t.StepLeft || t.Alert_Leg_Right || t.Alert_Leg_Left);
  EXPECT_EQ(t.Step_R_timer, 0.0f);
  EXPECT_EQ(t.Step_L_timer, 0.0f);
}

// With the head at x = 1, ahead of both feet, WalkForward tells whether the prediction ran. Each
// pass builds a new rig, so an intent from the first pass cannot carry over into the next.
TEST(StepPrediction, FrameStepRunsItOnlyWhileBalancedAndAllowed) {
  for (auto [balanced, allowed] : {std::pair{true, true}, {false, true}, {true, false}}) {
    FighterRig rig({.playerint = 1});
    rig.tov->balanced = balanced;
    rig.tov->useStepPrediction = allowed;
    rig.setX(kHead, 1);
    rig.tov->onFrame();
    EXPECT_EQ(rig.tov->WalkForward, balanced && allowed);
  }
}

// Which drive each switch leaves on each joint; 0 = the content's drive.
struct SwitchCase {
  const char* what;
  int playerint;
  std::function<void(TovController&)> run;
  // Expected spring per joint, in part order. Because 0 is taken as "untouched", a case cannot
  // express a switch that sets a spring of zero.
  std::array<float, 13> springs;
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.what; }

class DriveSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

// Runs one switch on a new fighter and checks all 13 joints, so a switch that reaches a joint
// outside its set fails just like one that misses a joint.
TEST_P(DriveSwitchTest, SetsBothDrivesWithNoDamperAndUnlimitedForce) {
  const SwitchCase& c = GetParam();
  FighterRig rig({.playerint = c.playerint});
  rig.tov->balanceStrength = 5001;  // tell BalanceOn, PoseOn and ArmPoseoff apart
  rig.tov->limbStrength = 502;
  rig.tov->armStrength = 503;
  // The presets were already built with the default strengths, where PoseOn and ArmPoseoff are
  // both 500. Setup has to run again to take over 5001, 502 and 503; without it the two could not
  // be told apart.
  rig.tov->PlayerSetup();
  c.run(*rig.tov);
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(kPartNames[i]);
    ConfigurableJoint* j = rig.joints[i];
    if (c.springs[i] == 0) {
      // An untouched joint is recognised by values sampled from both of its drives: spring and
      // damper on X, force limit on YZ.
      EXPECT_EQ(j->angularXDrive.positionSpring, kContentDrive.positionSpring);
      EXPECT_EQ(j->angularXDrive.positionDamper, kContentDrive.positionDamper);
      EXPECT_EQ(j->angularYZDrive.maximumForce, kContentDrive.maximumForce);
    } else {
      expectDrive(j->angularXDrive, c.springs[i]);
      expectDrive(j->angularYZDrive, c.springs[i]);
    }
  }
}

// Short names for the tables below: B is BalanceOn, P is PoseOn, A is ArmPoseoff, O is DriveOff
// and K keeps the content's drive. The first three must match the strengths set in the test body.
constexpr float B = 5001, P = 502, A = 503, O = 25, K = 0;

// The switches are not exact opposites. DeactivateRagdoll also drives the left arm, which
// ActivateRagdoll leaves alone, and neither touches the torso. The armdeactive pair loosens only
// the upper arms (3 and 5) and puts the lower arms on PoseOn; the armactive pair gives the right
// arm ArmPoseoff and the left arm PoseOn.
INSTANTIATE_TEST_SUITE_P(Switches, DriveSwitchTest,
                         ::testing::Values(
                             // Root, head, right arm, legs and feet go limp; torso and left arm keep theirs.
                             SwitchCase{"ActivateRagdoll",
                                        1,
                                        [](TovController& t) { t.ActivateRagdoll(); },
                                        {O, K, O, O, O, K, K, O, O, O, O, O, O}},
                             SwitchCase{"DeactivateRagdoll",
                                        1,
                                        [](TovController& t) { t.DeactivateRagdoll(); },
                                        {B, K, P, A, A, P, P, P, P, P, P, P, P}},
                             SwitchCase{"armdeactiveragdoll_red",
                                        1,
                                        [](TovController& t) { t.armdeactiveragdoll(); },
                                        {K, K, K, O, P, O, P, K, K, K, K, K, K}},
                             SwitchCase{"armactiveragdoll_red",
                                        1,
                                        [](TovController& t) { t.armactiveragdoll(); },
                                        {K, K, K, A, A, P, P, K, K, K, K, K, K}},
                             SwitchCase{"armdeactiveragdoll2_blue",
                                        2,
                                        [](TovController& t) { t.armdeactiveragdoll2(); },
                                        {K, K, K, O, P, O, P, K, K, K, K, K, K}},
                             SwitchCase{"armactiveragdoll2_blue",
                                        2,
                                        [](TovController& t) { t.armactiveragdoll2(); },
                                        {K, K, K, A, A, P, P, K, K, K, K, K, K}},
                             // The arm switches leave a fighter of the other player alone.
                             SwitchCase{"armdeactiveragdoll_on_blue",
                                        2,
                                        [](TovController& t) { t.armdeactiveragdoll(); },
                                        {K, K, K, K, K, K, K, K, K, K, K, K, K}},
                             SwitchCase{"armactiveragdoll_on_blue",
                                        2,
                                        [](TovController& t) { t.armactiveragdoll(); },
                                        {K, K, K, K, K, K, K, K, K, K, K, K, K}},
                             SwitchCase{"armdeactiveragdoll2_on_red",
                                        1,
                                        [](TovController& t) { t.armdeactiveragdoll2(); },
                                        {K, K, K, K, K, K, K, K, K, K, K, K, K}},
                             SwitchCase{"armactiveragdoll2_on_red",
                                        1,
                                        [](TovController& t) { t.armactiveragdoll2(); },
                                        {K, K, K, K, K, K, K, K, K, K, K, K, K}}),
                         [](const auto& info) { return std::string(info.param.what); });

// Both variants are called on each fighter, and only the one for its playerint may act. A single
// slerp covers 0.02 * 4 = 0.08 of the way to the punch pose; if the other variant acted too, the
// arms would be further along than expected.
TEST(DriveSwitch, ArmsOffSlerpTheArmTargetsTowardsThePunchPoseOnlyOnTheMatchingFighter) {
  for (int player : {1, 2}) {
    FighterRig rig({.playerint = player});
    FighterRig::setFrameTime(0.02f);
    rig.tov->slerpTime = 4;
    rig.tov->armdeactiveragdoll();
    rig.tov->armdeactiveragdoll2();
    const float f = 0.02f * 4;
    expectQuatNear(rig.target(5), slerp(contentTarget(5), TovController::kPunchUpperLeft, f));
    expectQuatNear(rig.target(6), slerp(contentTarget(6), TovController::kPunchLowerLeft, f));
    expectQuatNear(rig.target(3), slerp(contentTarget(3), TovController::kPunchUpperRight, f));
    expectQuatNear(rig.target(4), slerp(contentTarget(4), TovController::kPunchLowerRight, f));
  }
}

TEST(Ragdoll, StateFlagsAndPoseReset) {
  FighterRig rig;
  TovController& t = *rig.tov;
  t.ActivateRagdoll();
  EXPECT_FALSE(t.balanced);
  // Moves the torso and arm targets away from their rest values, so that the later snap back can
  // be seen.
  for (int i : {1, 3, 4, 5, 6}) rig.joints[i]->setTargetRotation(Quat{0.5f, 0.5f, 0.5f, 0.5f});
  rig.joints[7]->setTargetRotation(Quat{0.9f, 0, 0, 1});
  t.DeactivateRagdoll();
  EXPECT_TRUE(t.balanced);
  // DeactivateRagdoll restores balance at once but only requests the pose reset through this flag.
  // The targets change in the next physics step, which also clears the flag.
  EXPECT_TRUE(t.ResetPose);
  // The pose reset waits for the physics step; torso and arms snap back, legs stay.
  EXPECT_FALSE(rig.target(1).exactlyEquals(contentTarget(1)));
  t.onPhysicsStep();
  EXPECT_FALSE(t.ResetPose);
  for (int i : {1, 3, 4, 5, 6}) EXPECT_TRUE(rig.target(i).exactlyEquals(contentTarget(i))) << i;
}

TEST(Ragdoll, PoseResetWaitsWhileControlsAreOff) {
  FighterRig rig;
  rig.tov->useControls = false;
  rig.joints[1]->setTargetRotation(Quat{0.5f, 0, 0, 1});
  rig.tov->DeactivateRagdoll();
  rig.tov->onPhysicsStep();
  // The request is held rather than dropped: the flag stays set and the disturbed torso target is
  // left as it was.
  EXPECT_TRUE(rig.tov->ResetPose);
  EXPECT_TRUE(rig.target(1).exactlyEquals(Quat{0.5f, 0, 0, 1}));
}

TEST(Ragdoll, AbsentHeadLegAndFootJointsAreSkipped) {
  FighterRig rig;
  TovController& t = *rig.tov;
  // Clears only the fighter's own pointers. The rig still holds these three joints, so the test
  // can check that they kept the content's drive.
  t.joint2 = t.joint8 = t.joint12 = nullptr;
  t.ActivateRagdoll();
  // These are the joints ActivateRagdoll loosens, less the three removed above. Each missing joint
  // has a present one after it, so stopping at the first gap would fail here.
  for (int i : {0, 3, 4, 7, 9, 10, 11}) expectDrive(rig.joints[i]->angularXDrive, 25);
  for (int i : {2, 8, 12}) EXPECT_EQ(rig.joints[i]->angularXDrive.positionSpring, kContentDrive.positionSpring) << i;
}

// The follower takes the midpoint of the feet on x, (0.4 - 0.2) / 2 = 0.1, and keeps its own y and
// z. Before startBool is set, the same physics step leaves it where it was.
TEST(PhysicsStep, FeetFollowerMovesOnlyOnceTheFightRuns) {
  FighterRig rig({.startBool = false});
  rig.plColider->transform().setPosition({5, 1, 2});
  rig.setX(kRightFoot, 0.4f);
  rig.setX(kLeftFoot, -0.2f);
  rig.tov->onPhysicsStep();
  EXPECT_EQ(rig.plColider->transform().position(), Vec3(5, 1, 2));
  rig.tov->startBool = true;
  rig.tov->onPhysicsStep();
  EXPECT_EQ(rig.plColider->transform().position(), Vec3(0.1f, 1, 2));
}

// The positions vary on all three axes, and z repeats every three parts: part 4 sits at (0.4, 1.2,
// -0.2). The expected point is the sum of position times mass divided by the total mass.
TEST(CenterOfMass, IsTheMassWeightedMeanOfThePartsAndMovesTheMarker) {
  FighterRig rig;
  Vec3 sum;
  float total = 0;
  for (int i = 0; i < 13; ++i) {
    Vec3 p{0.1f * i, 1.0f + 0.05f * i, -0.2f * (i % 3)};
    rig.parts[i]->transform().setPosition(p);
    sum += p * rig.bodies[i]->mass;
    total += rig.bodies[i]->mass;
  }
  // One frame step has to do both jobs: compute the point and move the marker to it.
  rig.tov->onFrame();
  Vec3 want = sum / total;
  EXPECT_EQ(rig.tov->CenterOfMassPoint, want);
  EXPECT_EQ(rig.comp->transform().position(), want);
}

// With a total mass of zero the mean would be 0 / 0, and the resulting NaN would spread to
// whatever uses the point. The starting point is non-zero so that falling back to the origin would
// fail as well.
TEST(CenterOfMass, MasslessBodyKeepsTheLastPoint) {
  FighterRig rig;
  rig.tov->CenterOfMassPoint = {1, 2, 3};
  for (auto* b : rig.bodies) b->mass = 0;
  rig.tov->CenterOfMass();
  EXPECT_TRUE(rig.tov->CenterOfMassPoint.isFinite());
  EXPECT_EQ(rig.tov->CenterOfMassPoint, Vec3(1, 2, 3));
}

}  // namespace
}  // namespace rr::test
