// Energy upkeep of the fighter's frame step: clamp, exact limits, per-frame
// regeneration, and the frame step's switches.
#include <gtest/gtest.h>

#include <ostream>

#include "fighter_rig.h"
#include "platform/audio/audio.h"
#include "platform/render/components.h"

namespace rr::test {
namespace {

// Steps a fighter's onFrame by hand and checks its two energy counters, which are clamped,
// compared with their limits and then raised, in that order within a frame. A counter that equals
// its limit sets a flag on the fighter and one on the match stub, and starts the stun particles.
// The rig adds the sound source, clip and particles this needs to the common fighter body.
struct EnergyRig : FighterRig {
  AudioSource* energySource = nullptr;
  ParticleSystem* stun = nullptr;
  AudioClip* low = nullptr;
  explicit EnergyRig(RigOptions o = {}) : FighterRig(o) {
    low = &AudioClip::add("test_energy_low", std::vector<float>(441, 0.0f));
    SceneObject& s = Engine::get().createObject("EnergySound");
    energySource = s.addComponent<AudioSource>();
    stun = s.addComponent<ParticleSystem>();
    // The base constructor has already run its own activation, so the sound object created after
    // it needs another pass.
    Engine::get().activatePending();
    tov->energySource = energySource;
    tov->energyLow = low;
    tov->StunParticle = stun;
    tov->startBool = false;  // upkeep does not wait for the fight
  }
};

// The limit test is for equality, and 0.2 has no exact binary form, so the rounded sums step over
// 10 without hitting it. Reaching 99 takes about 495 frames, which 600 cover.
TEST(Energy, FromZeroByPointTwoPerFrameNeverEqualsTheLimit) {
  EnergyRig rig;
  TovController& t = *rig.tov;
  bool crossed = false;
  for (int frame = 0; frame < 600; ++frame) {
    t.onFrame();
    EXPECT_NE(t.punchint, 10.0f) << frame;
    // Without proof that the counter went past 10, the inequality above would also hold for one
    // that stands still.
    crossed = crossed || t.punchint > 10;
  }
  EXPECT_TRUE(crossed);
  EXPECT_FALSE(t.punchlimitbool);
  EXPECT_FALSE(rig.gc->sliderbool1);
  // It settles just above 99 and stays there.
  EXPECT_GE(t.punchint, 99.0f);
  // The last step starts below 99 and adds 0.2, so the result stays under 99.2.
  EXPECT_LT(t.punchint, 99.2f);
  EXPECT_EQ(t.punchint, t.punchint2);
}

TEST(Energy, FromZeroByAQuarterEqualsTheLimitOnTheFortiethStep) {
  EnergyRig rig;
  TovController& t = *rig.tov;
  // Switches regeneration to 0.25 a frame, which floats hold exactly: 40 steps make 10.0 with no
  // rounding.
  t.canPunch = false;
  for (int frame = 1; frame <= 40; ++frame) {
    t.onFrame();
    EXPECT_FALSE(t.punchlimitbool) << frame;
  }
  // Frame 40 tests 9.75 and then adds 0.25, so the counter is at its limit while the flag is still
  // down.
  EXPECT_EQ(t.punchint, 10.0f);
  EXPECT_EQ(rig.energySource->playCount(), 0u);
  // The next frame's limit test sees the exact value.
  t.onFrame();
  EXPECT_TRUE(t.punchlimitbool);
  EXPECT_TRUE(rig.gc->sliderbool1);
  EXPECT_TRUE(t.punchlimitbool2);  // the second counter climbed the same way
  EXPECT_TRUE(rig.gc->sliderbool2);
  // The rig sets energyLow but no clip on the source, so the fighter itself must have assigned it.
  EXPECT_EQ(rig.energySource->clip, rig.low);
  EXPECT_TRUE(rig.energySource->isPlaying());
  EXPECT_TRUE(rig.stun->isPlaying());
}

struct RegenCase {
  const char* what;
  float start;
  bool canPunch;
  // Compared exactly, so the values are written as the float sums the fighter makes. From -3 the
  // clamp gives 0, then 0.2 and 0.4; from 98.9 one step gives 99.1 and the next frame adds
  // nothing.
  float after1, after2;
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const RegenCase& c, std::ostream* os) { *os << c.what; }

class RegenerationTest : public ::testing::TestWithParam<RegenCase> {};

TEST_P(RegenerationTest, StepsPerFrameAndStopsAt99) {
  const RegenCase& c = GetParam();
  EnergyRig rig;
  TovController& t = *rig.tov;
  t.canPunch = c.canPunch;
  t.punchint = t.punchint2 = c.start;
  t.onFrame();
  EXPECT_EQ(t.punchint, c.after1);
  EXPECT_EQ(t.punchint2, c.after1);
  t.onFrame();
  EXPECT_EQ(t.punchint, c.after2);
}

INSTANTIATE_TEST_SUITE_P(Counters, RegenerationTest,
                         ::testing::Values(RegenCase{"just_below_99", 98.9f, true, 98.9f + 0.2f, 98.9f + 0.2f},
                                           RegenCase{"exactly_99", 99, true, 99, 99},
                                           RegenCase{"refill_rate", 50, false, 50.25f, 50.5f},
                                           RegenCase{"negative_clamps_to_zero", -3, true, 0.2f, 0.4f},
                                           RegenCase{"zero", 0, true, 0.2f, 0.2f + 0.2f}),
                         [](const auto& info) { return std::string(info.param.what); });

struct LimitCase {
  const char* what;
  int playerint;
  bool second;  // the counter set to its limit
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.what; }

class BothCountersTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BothCountersTest, EveryFighterTestsBothCounters) {
  const LimitCase& c = GetParam();
  EnergyRig rig({.playerint = c.playerint});
  TovController& t = *rig.tov;
  // Different limits show that each counter is held against its own: 20 in punchint2 matches the
  // second limit and not the first.
  t.targetPunchlimit = 10;
  t.targetPunchlimit2 = 20;
  (c.second ? t.punchint2 : t.punchint) = c.second ? 20.0f : 10.0f;
  t.onFrame();
  EXPECT_EQ(t.punchlimitbool, !c.second);
  EXPECT_EQ(t.punchlimitbool2, c.second);
  EXPECT_EQ(rig.gc->sliderbool1, !c.second);
  EXPECT_EQ(rig.gc->sliderbool2, c.second);
  EXPECT_TRUE(rig.stun->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(RedAndBlue, BothCountersTest,
                         ::testing::Values(LimitCase{"red_first", 1, false}, LimitCase{"red_second", 1, true},
                                           LimitCase{"blue_first", 2, false}, LimitCase{"blue_second", 2, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// The frame tests 9.99 and then raises it to about 10.19, so the limit is passed without being
// met.
TEST(Energy, ValueBelowTheLimitDoesNotCount) {
  EnergyRig rig;
  rig.tov->punchint = 9.99f;
  rig.tov->onFrame();
  EXPECT_FALSE(rig.tov->punchlimitbool);
}

// Both counters sit exactly on the limit, so the menu flag alone keeps the flags and particles
// off, while regeneration goes on.
TEST(Energy, MenuFighterNeverRaisesALimit) {
  EnergyRig rig;
  rig.tov->menubool = true;
  rig.tov->punchint = 10;
  rig.tov->punchint2 = 10;
  rig.tov->onFrame();
  EXPECT_FALSE(rig.tov->punchlimitbool || rig.tov->punchlimitbool2);
  EXPECT_FALSE(rig.gc->sliderbool1 || rig.gc->sliderbool2);
  EXPECT_FALSE(rig.stun->isPlaying());
  EXPECT_FLOAT_EQ(rig.tov->punchint, 10.2f);  // still climbs
}

// gc is null in this rig, so the checks cover what the fighter does on its own: its flag and its
// particles.
TEST(Energy, LimitWithoutAMatchControllerStillExhaustsTheFighter) {
  EnergyRig rig({.withGameControl = false});
  rig.tov->punchint = 10;
  rig.tov->onFrame();
  EXPECT_TRUE(rig.tov->punchlimitbool);
  EXPECT_TRUE(rig.stun->isPlaying());
}

}  // namespace
}  // namespace rr::test
