// The walking gait, one physics step at a time (0.02 s), on a rig built in code.
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "fighter_rig.h"

namespace rr::test {
namespace {

constexpr int kRightFoot = 11, kLeftFoot = 12;
constexpr float kStep = 0.02f;

// Number of physics steps a step of the given duration lasts (its timer must pass it).
int stepsPerStep(float duration) {
  float timer = 0;
  int n = 0;
  do {
    timer += kStep;
    ++n;
  } while (!(timer > duration));
  return n;
}

struct StartCase {
  const char* what;
  int playerint;
  bool forward;       // else backward
  float right, left;  // x for forward, z for backward
  bool rightStarts, leftStarts;
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

class StepStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StepStartTest, PicksTheLegBehindInTheFacingDirection) {
  const StartCase& c = GetParam();
  FighterRig rig({.playerint = c.playerint});
  TovController& t = *rig.tov;
  if (c.forward) {
    rig.setX(kRightFoot, c.right);
    rig.setX(kLeftFoot, c.left);
    t.WalkForward = true;
  } else {
    rig.setZ(kRightFoot, c.right);
    rig.setZ(kLeftFoot, c.left);
    t.WalkBackward = true;
  }
  t.onPhysicsStep();
  EXPECT_EQ(t.StepRight, c.rightStarts);
  EXPECT_EQ(t.StepLeft, c.leftStarts);
  EXPECT_EQ(t.Alert_Leg_Right, c.rightStarts || c.leftStarts);
  EXPECT_EQ(t.Alert_Leg_Left, c.rightStarts || c.leftStarts);
}

INSTANTIATE_TEST_SUITE_P(RedAndBlue, StepStartTest,
                         ::testing::Values(StartCase{"red_fwd_right_behind", 1, true, -0.1f, 0.1f, true, false},
                                           StartCase{"red_fwd_left_behind", 1, true, 0.1f, -0.1f, false, true},
                                           StartCase{"red_fwd_feet_level", 1, true, 0.1f, 0.1f, false, false},
                                           StartCase{"red_back_right_z_greater", 1, false, 0.1f, -0.1f, true, false},
                                           StartCase{"red_back_left_z_greater", 1, false, -0.1f, 0.1f, false, true},
                                           StartCase{"red_back_feet_level", 1, false, 0.0f, 0.0f, false, false},
                                           StartCase{"blue_fwd_right_greater_x", 2, true, 0.1f, -0.1f, true, false},
                                           StartCase{"blue_fwd_left_greater_x", 2, true, -0.1f, 0.1f, false, true},
                                           StartCase{"blue_back_right_z_smaller", 2, false, -0.1f, 0.1f, true, false},
                                           StartCase{"blue_back_left_z_smaller", 2, false, 0.1f, -0.1f, false, true},
                                           StartCase{"nobody_without_playerint", 0, true, -0.1f, 0.1f, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Gait, StartTestsFireOncePerWalkingEpisode) {
  FighterRig rig({.playerint = 1});
  TovController& t = *rig.tov;
  rig.setX(kRightFoot, -0.1f);
  rig.setX(kLeftFoot, 0.1f);
  t.WalkForward = true;
  t.Walking1();
  ASSERT_TRUE(t.StepRight);
  // The right step is cut short; with the alert flags still up nothing starts again.
  t.StepRight = false;
  t.Step_R_timer = 0;
  for (int i = 0; i < 20; ++i) t.Walking1();
  EXPECT_FALSE(t.StepRight);
  EXPECT_FALSE(t.StepLeft);
}

class HandOverTest : public ::testing::TestWithParam<float> {};

// 0.04 is reached exactly by two steps of 0.02: the timer must pass it.
INSTANTIATE_TEST_SUITE_P(Durations, HandOverTest, ::testing::Values(0.2f, 0.04f));

TEST_P(HandOverTest, RightHandsOverToLeftInTheSameStepLeftToRightOnTheNext) {
  FighterRig rig({.playerint = 1});
  TovController& t = *rig.tov;
  rig.setX(kRightFoot, -0.1f);
  rig.setX(kLeftFoot, 0.1f);
  t.WalkForward = true;
  t.StepDuration = GetParam();
  const int k = stepsPerStep(t.StepDuration);
  if (GetParam() == 0.04f) {
    ASSERT_EQ(k, 3);
  }
  for (int call = 1; call <= 2 * k; ++call) {
    t.Walking1();
    SCOPED_TRACE(call);
    if (call < k) {
      EXPECT_TRUE(t.StepRight);
      EXPECT_FALSE(t.StepLeft);
    } else if (call == k) {
      // The right step ends and the left leg already takes its first step.
      EXPECT_FALSE(t.StepRight);
      EXPECT_TRUE(t.StepLeft);
      EXPECT_EQ(t.Step_R_timer, 0.0f);
      EXPECT_FLOAT_EQ(t.Step_L_timer, kStep);
    } else if (call < 2 * k - 1) {
      EXPECT_FALSE(t.StepRight);
      EXPECT_TRUE(t.StepLeft);
    } else if (call == 2 * k - 1) {
      // The left step ends; the right leg waits for the next physics step.
      EXPECT_TRUE(t.StepRight);
      EXPECT_FALSE(t.StepLeft);
      EXPECT_EQ(t.Step_R_timer, 0.0f);
      EXPECT_EQ(t.Step_L_timer, 0.0f);
    } else {
      EXPECT_TRUE(t.StepRight);
      EXPECT_FLOAT_EQ(t.Step_R_timer, kStep);
    }
  }
}

TEST(Gait, DroppedIntentFinishesTheStepWithoutHandOver) {
  FighterRig rig({.playerint = 1});
  TovController& t = *rig.tov;
  t.StepRight = true;
  t.Alert_Leg_Right = t.Alert_Leg_Left = true;
  t.Step_R_timer = 0.15f;
  for (int i = 0; i < 3; ++i) t.Walking1();
  EXPECT_FALSE(t.StepRight);
  EXPECT_FALSE(t.StepLeft);
}

TEST(Gait, RagdollWithAFrozenIntentKeepsStepping) {
  FighterRig rig({.playerint = 1});
  TovController& t = *rig.tov;
  rig.setX(kRightFoot, -0.1f);
  rig.setX(kLeftFoot, 0.1f);
  rig.setX(2, 1.0f);  // head in front of both feet
  t.onFrame();
  ASSERT_TRUE(t.WalkForward);
  t.ActivateRagdoll();
  rig.setX(2, 0.0f);  // head between the feet: a balanced fighter would stop
  for (int i = 0; i < 40; ++i) {
    t.onFrame();
    t.onPhysicsStep();
  }
  EXPECT_TRUE(t.WalkForward);
  EXPECT_TRUE(t.StepRight || t.StepLeft);
}

float dx(Quat after, Quat before) { return after.x - before.x; }

TEST(Gait, ForwardStepBendsByTheInitialAmounts) {
  FighterRig rig({.playerint = 1});
  TovController& t = *rig.tov;
  t.WalkForward = true;
  t.StepRight = true;
  t.Alert_Leg_Right = t.Alert_Leg_Left = true;
  Quat j7 = rig.target(7), j8 = rig.target(8), j9 = rig.target(9);
  t.Walking1();
  EXPECT_NEAR(dx(rig.target(7), j7), 0.153f, 1e-6f);
  EXPECT_NEAR(dx(rig.target(8), j8), -0.306f, 1e-6f);
  // Only x changes, and nothing is normalised.
  EXPECT_EQ(rig.target(7).y, j7.y);
  EXPECT_EQ(rig.target(7).w, j7.w);
  // The standing thigh is bent back first, then the resting left leg eases it.
  Quat bent9 = j9;
  bent9.x += -0.102f;
  expectQuatNear(rig.target(9), nlerp(bent9, t.UpperLeftLegTarget, kStep * 7), 1e-6f);
}

struct BendCase {
  const char* what;
  bool forward;
  float upperStepping, lowerStepping;
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const BendCase& c, std::ostream* os) { *os << c.what; }

class LeftStepBendTest : public ::testing::TestWithParam<BendCase> {};

// On a left step every bend is the last change of its joint in the physics
// step, so the difference to the same step at StepHeight 0 is the bend itself.
TEST_P(LeftStepBendTest, BendsPerPhysicsStep) {
  const BendCase& c = GetParam();
  auto run = [&](float height) {
    auto rig = std::make_unique<FighterRig>(RigOptions{.playerint = 1});
    TovController& t = *rig->tov;
    t.StepHeight = height;
    (c.forward ? t.WalkForward : t.WalkBackward) = true;
    t.StepLeft = true;
    t.Alert_Leg_Right = t.Alert_Leg_Left = true;
    t.Walking1();
    t.Walking1();  // accumulates over the steps of a step
    return std::array<float, 2>{rig->target(9).x, rig->target(10).x};
  };
  auto bent = run(1.7f), flat = run(0);
  EXPECT_NEAR(bent[0] - flat[0], 2 * c.upperStepping, 2e-6f);
  EXPECT_NEAR(bent[1] - flat[1], 2 * c.lowerStepping, 2e-6f);
}

INSTANTIATE_TEST_SUITE_P(Amounts, LeftStepBendTest,
                         ::testing::Values(BendCase{"forward", true, 0.153f, -0.306f},
                                           BendCase{"backward", false, 0.0f, -0.272f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Gait, LeftStepBendsTheStandingThighAfterItEased) {
  // A single left step: the right leg eases first, then the left step bends
  // the right thigh by 0.5 × StepHeight × -0.12 forward, × 0.02 backward.
  struct Case {
    float height;
    bool forward;
    float want;
  };
  for (auto [height, forward, want] : {Case{1.7f, true, -0.102f}, Case{1.7f, false, 0.017f}, Case{0, true, 0}}) {
    FighterRig rig({.playerint = 1});
    TovController& t = *rig.tov;
    t.StepHeight = height;
    (forward ? t.WalkForward : t.WalkBackward) = true;
    t.StepLeft = true;
    Quat eased = nlerp(rig.target(7), t.UpperRightLegTarget, kStep * 8);
    t.Walking1();
    EXPECT_NEAR(rig.target(7).x - eased.x, want, 1e-6f);
  }
}

TEST(Gait, BackwardRightStepLeavesTheSteppingThigh) {
  FighterRig rig({.playerint = 1});
  TovController& t = *rig.tov;
  t.WalkBackward = true;
  t.StepRight = true;
  Quat j7 = rig.target(7), j8 = rig.target(8);
  t.Walking1();
  EXPECT_TRUE(rig.target(7).exactlyEquals(j7));
  EXPECT_NEAR(dx(rig.target(8), j8), -0.272f, 1e-6f);
}

struct EaseCase {
  int joint;
  float rate;  // per second, times the physics step
};

TEST(Gait, RestingLegsEaseBackAtTheirOwnRates) {
  FighterRig rig({.playerint = 1});
  TovController& t = *rig.tov;
  const Quat off{0.6f, -0.1f, 0.2f, 0.8f};
  const EaseCase cases[] = {{7, 8}, {8, 17}, {9, 7}, {10, 18}};
  for (auto& c : cases) rig.joints[c.joint]->setTargetRotation(off);
  // One rest pose for all four, so only the rates tell them apart.
  t.UpperRightLegTarget = t.LowerRightLegTarget = t.UpperLeftLegTarget = t.LowerLeftLegTarget = Quat{0, 0, 0, 1};
  t.Walking1();
  Quat rest[] = {t.UpperRightLegTarget, t.LowerRightLegTarget, t.UpperLeftLegTarget, t.LowerLeftLegTarget};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].joint);
    expectQuatNear(rig.target(cases[i].joint), nlerp(off, rest[i], kStep * cases[i].rate), 1e-6f);
  }
  // The rates differ: the same offset eases by different amounts.
  EXPECT_NE(rig.target(7).x, rig.target(9).x);
  EXPECT_NE(rig.target(8).x, rig.target(10).x);
}

TEST(Gait, AbsentLegJointsAreSkipped) {
  FighterRig rig({.playerint = 1});
  TovController& t = *rig.tov;
  t.joint7 = t.joint8 = t.joint9 = t.joint10 = nullptr;
  t.rigid11 = t.rigid12 = nullptr;
  t.WalkForward = true;
  t.StepRight = true;
  for (int i = 0; i < 30; ++i) t.Walking1();
  for (int i : {7, 8, 9, 10}) EXPECT_TRUE(rig.target(i).exactlyEquals(contentTarget(i)));
  EXPECT_TRUE(t.StepRight || t.StepLeft);  // the alternation still runs
}

}  // namespace
}  // namespace rr::test
