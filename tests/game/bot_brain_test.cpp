// The computer fighter's brain on a small rig: the match state's near flag,
// a bare computer fighter whose buttons the brain presses, its root and the
// three marks of the ring. Whole engine frames run the brain's sequences on
// the fixed clock; every press and release is recorded with its game time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bot/botControl.h"
#include "fighter/botController.h"
#include "fighter_rig.h"
#include "platform/audio/audio.h"

namespace rr::test {
namespace {

struct Press {
  std::string button;  // "right", "left", "attackL", "attackR"
  bool down;
  double t;
};

struct BrainRig {
  MatchStub* gc = nullptr;
  botController* bot = nullptr;
  botControl* brain = nullptr;
  SceneObject* root = nullptr;
  AudioSource* moveSource = nullptr;
  std::vector<Press> presses;
  double t0 = 0;  // when the fight started

  BrainRig() {
    Engine& e = Engine::get();
    e.reset();
    stopPhysics();
    Input::reset();
    startPhysics(PhysicsSettings{});
    SceneObject& g = e.createObject("GameControl");
    gc = g.addComponent<MatchStub>();
    bot = e.createObject("Bot").addComponent<botController>();
    bot->playerint = 2;
    bot->startBool = true;
    root = &e.createObject("BotRoot");
    auto mark = [&](const char* name, float x) {
      SceneObject& m = e.createObject(name);
      m.transform().setPosition({x, 0, 0});
      return &m.transform();
    };
    SceneObject& b = e.createObject("Brain");
    brain = b.addComponent<botControl>();
    moveSource = b.addComponent<AudioSource>();
    brain->bot = bot;
    brain->root2 = &root->transform();
    brain->centerpoint = mark("Centre", 0);
    brain->rightpoint = mark("Right", -1);
    brain->leftpoint = mark("Left", 1);
    brain->moveSource = moveSource;
    brain->moveClips = {&AudioClip::add("test_move", std::vector<float>(441, 0.0f))};
    setBounds(0.5f, 0.25f, 0.4f);
    e.activatePending();
    tick();  // the brain's first frame: it finds the match controller
  }
  ~BrainRig() {
    Engine::get().reset();
    stopPhysics();
  }
  BrainRig(const BrainRig&) = delete;
  BrainRig& operator=(const BrainRig&) = delete;

  void setBounds(float punch, float attack, float walk) {
    brain->punchMin = brain->punchMax = punch;
    brain->attackMin = brain->attackMax = attack;
    brain->minTime = brain->maxTime = walk;
  }
  void setX(float x) { root->transform().setPosition({x, 0, 0}); }
  void start() {
    t0 = Time::timeAsDouble();
    brain->startFight();
  }
  void tick() {
    const bool before[4] = {bot->right2, bot->left2, bot->attackl2, bot->attackr2};
    Engine::get().runFrame(Engine::kTickSeconds);
    const bool after[4] = {bot->right2, bot->left2, bot->attackl2, bot->attackr2};
    const char* names[4] = {"right", "left", "attackL", "attackR"};
    for (int i = 0; i < 4; ++i)
      if (before[i] != after[i]) presses.push_back({names[i], after[i], Time::timeAsDouble() - t0});
  }
  // Runs until `s` seconds after the start, calling `each` after every tick.
  void runUntil(double s, const std::function<void()>& each = {}) {
    while (Time::timeAsDouble() - t0 < s - 1e-9) {
      tick();
      if (each) each();
    }
  }
  std::vector<Press> of(const std::string& button) const {
    std::vector<Press> out;
    for (const Press& p : presses)
      if (p.button == button) out.push_back(p);
    return out;
  }
  int attacks() const {
    int n = 0;
    for (const Press& p : presses) n += p.down && (p.button == "attackL" || p.button == "attackR");
    return n;
  }
};

// ---- position loop ----------------------------------------------------------------

struct PositionCase {
  const char* what;
  float x;
  bool walksRight, walksLeft;
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.what; }

class BrainPosition : public ::testing::TestWithParam<PositionCase> {};

// Marks: right -1, centre 0, left 1; the comparisons are strict.
TEST_P(BrainPosition, WalksBackOnlyFromBeyondAMark) {
  const PositionCase& c = GetParam();
  BrainRig rig;
  rig.setX(c.x);
  rig.start();
  rig.runUntil(3);
  EXPECT_EQ(!rig.of("right").empty(), c.walksRight);
  EXPECT_EQ(!rig.of("left").empty(), c.walksLeft);
  EXPECT_EQ(rig.attacks(), 0) << "never near";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrainPosition,
                         ::testing::Values(PositionCase{"at_the_centre", 0, false, false},
                                           PositionCase{"short_of_the_centre_inside_the_right_mark", -0.5f, false,
                                                        false},
                                           PositionCase{"on_the_right_mark", -1, false, false},
                                           PositionCase{"beyond_the_right_mark_walks_right", -1.5f, true, false},
                                           PositionCase{"past_the_centre_inside_the_left_mark", 0.5f, false, false},
                                           PositionCase{"on_the_left_mark", 1, false, false},
                                           PositionCase{"beyond_the_left_mark_walks_left", 1.5f, false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(BrainPosition, AtTheCentreItChecksAgainEveryFifthOfASecond) {
  BrainRig rig;
  rig.setX(0);
  rig.start();
  // Checks decide at 0.5, 0.7, 0.9, 1.1 s...: stray between two of them and
  // the walk starts at the next.
  rig.runUntil(1.05);
  EXPECT_TRUE(rig.presses.empty());
  rig.setX(-1.5f);
  rig.runUntil(1.5);
  auto right = rig.of("right");
  ASSERT_FALSE(right.empty());
  EXPECT_NEAR(right.front().t, 1.1, 1e-6);
}

TEST(BrainPosition, EqualBoundsGiveExactWalks) {
  BrainRig rig;
  rig.setX(1.5f);  // beyond the left mark for good
  rig.start();
  rig.runUntil(2.5);
  // A walk of 0.4 s from 0.5; its end starts a check that decides 0.2 s later.
  const double expect[][2] = {{0.5, 0.9}, {1.1, 1.5}, {1.7, 2.1}};
  auto left = rig.of("left");
  ASSERT_GE(left.size(), 6u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(left[2 * k].down);
    EXPECT_NEAR(left[2 * k].t, expect[k][0], 1e-6) << k;
    EXPECT_FALSE(left[2 * k + 1].down);
    EXPECT_NEAR(left[2 * k + 1].t, expect[k][1], 1e-6) << k;
  }
  EXPECT_FLOAT_EQ(rig.brain->leftTime, 0.4f);
}

// Two position loops (a fight continued after a pause starts a second one):
// a check of the second loop cuts the first loop's walk short. The button of
// that walk must not stay down, or the fighter would walk off to the ropes.
// A fight continued after a pause calls startFight again: the loops that
// run on (their waits stood still with game time) are the only ones, so the
// brain attacks and checks its position as often as before.
TEST(Brain, StartingTheFightAgainStartsNoSecondCopyOfItsLoops) {
  BrainRig rig;
  rig.gc->botyakin = true;
  rig.setBounds(0.3f, 0.2f, 0.4f);
  rig.setX(0);  // at the centre: the position check repeats every 0.2 s
  rig.start();
  rig.runUntil(10);
  const int before = rig.attacks();
  const size_t sequences = Engine::get().runningSequences();
  for (int i = 0; i < 3; ++i) rig.brain->startFight();
  EXPECT_EQ(Engine::get().runningSequences(), sequences);
  rig.runUntil(20);
  EXPECT_GE(before, 18);
  EXPECT_NEAR(rig.attacks() - before, before, 1);
}

// ---- punch loop -----------------------------------------------------------------

TEST(BrainPunch, EqualBoundsGiveExactWaitsAndHoldsAndBothArmsGetUsed) {
  BrainRig rig;
  rig.gc->botyakin = true;
  rig.start();
  rig.runUntil(16);
  // The punch loop starts at 0.6 s: wait 0.5, hold 0.25, wait 0.5, ...
  std::vector<Press> attacks;
  for (const Press& p : rig.presses)
    if (p.button != "right" && p.button != "left") attacks.push_back(p);
  ASSERT_GE(attacks.size(), 40u);
  int lefts = 0;
  for (size_t i = 0; i < 40; ++i) {
    const double cycle = 0.6 + 0.75 * static_cast<double>(i / 2);
    EXPECT_EQ(attacks[i].down, i % 2 == 0) << i;
    EXPECT_NEAR(attacks[i].t, cycle + (i % 2 == 0 ? 0.5 : 0.75), 1e-6) << i;
    if (i % 2 == 1) {
      EXPECT_EQ(attacks[i].button, attacks[i - 1].button) << "released what it pressed";
    }
    lefts += attacks[i].down && attacks[i].button == "attackL";
  }
  EXPECT_GT(lefts, 3);
  EXPECT_LT(lefts, 17);
  EXPECT_FLOAT_EQ(rig.brain->punchWait, 0.5f);
  EXPECT_FLOAT_EQ(rig.brain->attacktime, 0.25f);
  // A move sound a punch.
  EXPECT_EQ(rig.moveSource->playCount(), static_cast<uint64_t>(rig.attacks()));
}

TEST(BrainPunch, NeverNearMeansNoAttackAndExactlyOnePunchLoop) {
  BrainRig rig;
  rig.start();
  size_t most = 0, least = 99;
  rig.runUntil(20, [&] {
    if (Time::timeAsDouble() - rig.t0 < 0.7) return;  // both loops under way
    most = std::max(most, Engine::get().runningSequences());
    least = std::min(least, Engine::get().runningSequences());
  });
  EXPECT_EQ(rig.attacks(), 0);
  // One position check and one punch sequence at any moment.
  EXPECT_EQ(most, 2u);
  EXPECT_EQ(least, 2u);
}

TEST(BrainPunch, AnAttackThatEndsApartLeavesOneMorePunchLoop) {
  BrainRig rig;
  rig.gc->botyakin = true;
  rig.start();
  rig.runUntil(1.2);  // the first attack: 1.1 to 1.35
  ASSERT_EQ(rig.attacks(), 1);
  rig.gc->botyakin = false;  // they come apart during the hold
  rig.runUntil(1.4);
  EXPECT_EQ(Engine::get().runningSequences(), 3u);  // a check and two punch loops
  rig.runUntil(10);
  EXPECT_EQ(Engine::get().runningSequences(), 3u);
  // Near again: both loops attack.
  rig.gc->botyakin = true;
  const int before = rig.attacks();
  rig.runUntil(13);
  EXPECT_GE(rig.attacks() - before, 6);
}

TEST(BrainPunch, AFightThatEndsDuringAnAttackReleasesItAtTheEndOfItsHoldThenStopsBothLoops) {
  BrainRig rig;
  rig.gc->botyakin = true;
  rig.start();
  rig.runUntil(1.2);
  ASSERT_EQ(rig.attacks(), 1);
  rig.bot->startBool = false;  // the fight is decided
  rig.setX(-1.5f);             // and the fighter strays: a walk starts at 1.3
  rig.runUntil(6);
  auto attack = rig.of(rig.presses.front().button);
  ASSERT_EQ(attack.size(), 2u);
  EXPECT_FALSE(attack[1].down);
  EXPECT_NEAR(attack[1].t, 1.35, 1e-6);
  // Everything stops with the attack's end; the walk under way lets go of its button.
  auto right = rig.of("right");
  ASSERT_EQ(right.size(), 2u);
  EXPECT_NEAR(right[0].t, 1.3, 1e-6);
  EXPECT_NEAR(right[1].t, 1.35, 1e-6);
  EXPECT_EQ(rig.presses.size(), 4u);
  EXPECT_EQ(Engine::get().runningSequences(), 0u);
}

TEST(BrainPunch, APunchDecisionThatFindsTheFightOverAndApartEndsItsLoop) {
  BrainRig rig;
  rig.start();
  rig.runUntil(0.7);
  rig.bot->startBool = false;
  rig.runUntil(3);
  EXPECT_EQ(Engine::get().runningSequences(), 1u) << "the position loop goes on";
  EXPECT_EQ(rig.attacks(), 0);
}

TEST(Brain, WithoutItsMarksOrBeforeTheFightItStandsStill) {
  BrainRig rig;
  rig.brain->leftpoint = nullptr;
  rig.setX(5);
  rig.gc->botyakin = true;
  rig.runUntil(2);  // not started: nothing
  EXPECT_TRUE(rig.presses.empty());
  rig.start();
  rig.runUntil(3);
  EXPECT_TRUE(rig.of("left").empty());
  EXPECT_TRUE(rig.of("right").empty());
  EXPECT_GT(rig.attacks(), 0) << "the punch loop does not need the marks";
}

}  // namespace
}  // namespace rr::test
