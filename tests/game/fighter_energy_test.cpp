// Energy upkeep of the fighter's frame step: clamp, the limits a counter
// raises when punching brings it down to them or below, per-frame
// regeneration, and the frame step's switches.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "fighter_rig.h"
#include "platform/audio/audio.h"
#include "platform/log/events.h"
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

// A counter climbing from 0 (every fight starts there) passes its limit
// without raising it, at either rate, whether or not it lands on it
// exactly (by a quarter it equals 10 on the fortieth step).
TEST(Energy, ACounterClimbingFromZeroNeverRaisesItsLimit) {
  for (bool canPunch : {true, false}) {
    SCOPED_TRACE(canPunch ? "0.2 a frame" : "0.25 a frame");
    EnergyRig rig;
    TovController& t = *rig.tov;
    t.canPunch = canPunch;
    bool crossed = false;
    for (int frame = 0; frame < 600; ++frame) {
      t.onFrame();
      crossed = crossed || t.punchint > 10;
    }
    EXPECT_TRUE(crossed);
    EXPECT_FALSE(t.punchlimitbool || t.punchlimitbool2);
    EXPECT_FALSE(rig.gc->sliderbool1 || rig.gc->sliderbool2);
    EXPECT_EQ(rig.energySource->playCount(), 0u);
    // It settles just above 99 and stays there.
    EXPECT_GE(t.punchint, 99.0f);
    EXPECT_LT(t.punchint, 99.3f);
    EXPECT_EQ(t.punchint, t.punchint2);
  }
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
  bool second;  // the counter that comes down to its limit
  float to;     // where it comes down to
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.what; }

class LimitTest : public ::testing::TestWithParam<LimitCase> {};

// Punching brings a counter down in steps of 1 less the 0.2 it gets back:
// it lands on its limit only now and then, and it counts at or below it.
TEST_P(LimitTest, ACounterComingDownToItsLimitOrBelowRaisesItOnce) {
  const LimitCase& c = GetParam();
  EnergyRig rig({.playerint = c.playerint});
  std::ostringstream stream;
  events::setStream(&stream);
  TovController& t = *rig.tov;
  t.targetPunchlimit = 10;
  t.targetPunchlimit2 = 20;
  t.punchint = t.punchint2 = 50;
  t.onFrame();  // both above their limits
  (c.second ? t.punchint2 : t.punchint) = c.to;
  t.onFrame();
  EXPECT_EQ(t.punchlimitbool, !c.second);
  EXPECT_EQ(t.punchlimitbool2, c.second);
  // Red's counter starts Red's refill, the second one Blue's.
  EXPECT_EQ(rig.gc->sliderbool1, !c.second);
  EXPECT_EQ(rig.gc->sliderbool2, c.second);
  EXPECT_EQ(rig.energySource->clip, rig.low);
  EXPECT_TRUE(rig.energySource->isPlaying());
  EXPECT_TRUE(rig.stun->isPlaying());
  EXPECT_NE(stream.str().find(std::string("\"ev\":\"stun\"")), std::string::npos);
  EXPECT_NE(stream.str().find(c.second ? "\"side\":\"blue\"" : "\"side\":\"red\""), std::string::npos);
  // Still below it on the next frames: raised once, not again.
  rig.gc->sliderbool1 = rig.gc->sliderbool2 = false;
  for (int i = 0; i < 5; ++i) t.onFrame();
  EXPECT_FALSE(rig.gc->sliderbool1 || rig.gc->sliderbool2);
  EXPECT_EQ(rig.energySource->playCount(), 1u);
  // Refilled above it (the refill sets 99), it can be raised again.
  (c.second ? t.punchint2 : t.punchint) = 99;
  t.onFrame();
  (c.second ? t.punchint2 : t.punchint) = c.to;
  t.onFrame();
  EXPECT_EQ(rig.energySource->playCount(), 2u);
  events::setStream(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    RedAndBlue, LimitTest,
    ::testing::Values(LimitCase{"red_first_exactly_at", 1, false, 10}, LimitCase{"red_first_past", 1, false, 9.4f},
                      LimitCase{"red_second_far_below", 1, true, 3}, LimitCase{"blue_first_past", 2, false, 9.8f},
                      LimitCase{"blue_second_exactly_at", 2, true, 20}, LimitCase{"blue_second_at_zero", 2, true, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// A menu fighter spends energy freely, and so does a fighter where no match
// would refill it (no match controller, or a scene without a match such as
// the Sandbox): it would stay stunned for good.
TEST(Energy, WithoutAMatchToRefillItNoFighterIsExhausted) {
  struct Case {
    const char* what;
    bool menubool, withGameControl, refills;
  } cases[] = {{"menu fighter", true, true, true},
               {"no match controller", false, false, true},
               {"scene without a match", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnergyRig rig({.withGameControl = c.withGameControl});
    if (rig.gc) rig.gc->refills = c.refills;
    TovController& t = *rig.tov;
    t.menubool = c.menubool;
    t.punchint = t.punchint2 = 50;
    t.onFrame();
    t.punchint = t.punchint2 = 5;
    t.onFrame();
    EXPECT_FALSE(t.punchlimitbool || t.punchlimitbool2);
    EXPECT_FALSE(rig.stun->isPlaying());
    if (rig.gc) {
      EXPECT_FALSE(rig.gc->sliderbool1 || rig.gc->sliderbool2);
    }
    EXPECT_FLOAT_EQ(t.punchint, 5.2f);  // still climbs
  }
}

}  // namespace
}  // namespace rr::test
