// The NORMAL and HARD brain (BoxerBrain) on a small rig: the computer
// fighter whose buttons it presses and a bare Red, each with a torso the
// test puts where it likes along the ring. The brain's frame steps run on
// the fixed frame time, with every random bound equal so each wait is exact.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "bot/BoxerBrain.h"
#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "fighter_rig.h"

namespace rr::test {
namespace {

// The computer fighter of the fighters' rig (its parts stay where the test
// puts them), a bare Red and the brain, stepped frame by frame.
struct BoxerRig : BotRig {
  TovController* red = nullptr;
  BoxerBrain* brain = nullptr;

  BoxerRig() {
    Engine& e = Engine::get();
    red = e.createObject("Red").addComponent<TovController>();
    red->playerint = 1;
    red->Body = &e.createObject("RedBody");
    brain = e.createObject("Brain").addComponent<BoxerBrain>();
    brain->bot = bot;
    brain->opponent = red;
    brain->holdMin = brain->holdMax = 0.15f;
    brain->pauseMin = brain->pauseMax = 0.3f;
    brain->reactMin = brain->reactMax = 0.1f;
    brain->heldPunchAfter = 0.5f;
    brain->pressBelow = 25;
    e.activatePending();
    // The fight runs, both bars full.
    bot->startBool = true;
    bot->punchint2 = red->punchint = 99;
  }

  // The computer fighter's torso at x, Red's `gap` metres ahead of it (Red
  // stands at smaller x), at `height`.
  void place(float x, float gap, float height = 1.33f) {
    parts[1]->transform().setPosition({x, 1.33f, 0});
    red->Body->transform().setPosition({x - gap, height, 0});
  }
  void frames(int n, const std::function<void()>& each = {}) {
    for (int i = 0; i < n; ++i) {
      setFrameTime(1.0f / 60);
      brain->onFrame();
      if (each) each();
    }
  }
  // -1 walking back (its right button: Blue faces -x), +1 in, 0 standing.
  int walk() const { return bot->left2 ? 1 : bot->right2 ? -1 : 0; }
};

struct WalkCase {
  const char* what;
  float x, gap;
  std::function<void(BoxerRig&)> set;
  int walk;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.what; }

class BoxerWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(BoxerWalk, ItsFeetGoWhereTheFightSays) {
  const WalkCase& c = GetParam();
  BoxerRig rig;
  rig.place(c.x, c.gap);
  if (c.set) c.set(rig);
  rig.frames(3);
  EXPECT_EQ(rig.walk(), c.walk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxerWalk,
    ::testing::Values(
        WalkCase{"far_walks_in", 1, 2, {}, 1}, WalkCase{"in_reach_stands", 0.5f, 0.7f, {}, 0},
        WalkCase{"too_close_steps_back", 0.5f, 0.3f, {}, -1}, WalkCase{"behind_it_backs_into_it", 0.5f, -0.4f, {}, -1},
        WalkCase{"tired_backs_off", 0.5f, 0.8f, [](BoxerRig& r) { r.bot->punchint2 = 15; }, -1},
        WalkCase{"tired_at_its_ropes_stands", 2.2f, 0.8f, [](BoxerRig& r) { r.bot->punchint2 = 15; }, 0},
        WalkCase{"refilling_backs_off", 0.5f, 0.8f, [](BoxerRig& r) { r.bot->canPunch = false; }, -1},
        WalkCase{"opponent_stunned_is_pressed", 0.5f, 0.8f, [](BoxerRig& r) { r.red->canPunch = false; }, 1},
        WalkCase{"opponent_low_on_energy_is_pressed", 0.5f, 0.8f, [](BoxerRig& r) { r.red->punchint = 20; }, 1},
        WalkCase{"opponent_airborne_gives_way", 0.5f, 1.5f,
                 [](BoxerRig& r) {
                   r.red->Body->transform().setPosition({-1, 2, 0});
                 },
                 -1}),
    [](const auto& info) { return std::string(info.param.what); });

// In reach: the first jab a reaction time after the opponent came in, held
// its hold time, the next one a pause later with the other arm.
TEST(BoxerFists, JabsWithTheArmsInTurnAfterAReactionTimeAndAPause) {
  BoxerRig rig;
  rig.place(0.5f, 2);
  rig.frames(2);
  EXPECT_EQ(rig.brain->armHeld(), -1) << "out of reach: no jab";
  rig.place(0.5f, 0.7f);
  int frame = 0, leftAt = -1, leftUp = -1, rightAt = -1;
  rig.frames(40, [&] {
    ++frame;
    if (leftAt < 0 && rig.bot->attackl2) leftAt = frame;
    if (leftAt > 0 && leftUp < 0 && !rig.bot->attackl2) leftUp = frame;
    if (rightAt < 0 && rig.bot->attackr2) rightAt = frame;
  });
  EXPECT_NEAR(leftAt, 6, 1);             // 0.1 s
  EXPECT_NEAR(leftUp - leftAt, 9, 1);    // held 0.15 s
  EXPECT_NEAR(rightAt - leftUp, 18, 1);  // a pause of 0.3 s, then the other arm
  EXPECT_FALSE(rig.bot->attackl2 && rig.bot->attackr2);
}

// An arm held out is waited out: past heldPunchAfter it backs off to its
// stand-off distance; let go, it comes back in.
TEST(BoxerFists, ItStepsAwayFromAPunchHeldOutAndComesBackWhenItIsLetGo) {
  BoxerRig rig;
  rig.place(0.5f, 1.2f);
  rig.red->inPunchRight1 = true;
  rig.frames(20);  // 0.33 s
  EXPECT_EQ(rig.walk(), 1) << "a jab, not yet a held punch";
  rig.frames(20);
  EXPECT_EQ(rig.walk(), -1);
  rig.red->inPunchRight1 = false;
  rig.frames(2);
  EXPECT_EQ(rig.walk(), 1);
}

// Tired, it throws nothing; the countdown, a pause or a decided fight
// (startBool clear) lets go of every button.
TEST(BoxerFists, NoJabWhileTiredAndNothingHeldWhenTheFightDoesNotRun) {
  BoxerRig rig;
  rig.place(0.5f, 0.7f);
  rig.bot->punchint2 = 15;
  rig.frames(30);
  EXPECT_EQ(rig.brain->armHeld(), -1);
  rig.bot->punchint2 = 99;
  rig.place(0.5f, 2);
  rig.frames(12, [&] { rig.place(0.5f, 0.7f); });
  ASSERT_TRUE(rig.bot->left2 || rig.bot->attackl2 || rig.bot->attackr2);
  rig.bot->startBool = false;
  rig.frames(1);
  EXPECT_FALSE(rig.bot->left2 || rig.bot->right2 || rig.bot->attackl2 || rig.bot->attackr2);
}

}  // namespace
}  // namespace rr::test
