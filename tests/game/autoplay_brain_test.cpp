// The autoplay brain's choices, frame by frame, on a fighter that stands
// where a test puts it: walking in, jabbing in reach with the arms in turn,
// stepping back, backing off tired, keeping off its ropes, giving way to an
// opponent in the air, backing into one that got behind, letting go of
// everything when the fight stops; and that it presses only through the
// button router (or the fighter's own handlers where no router has it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/autoplay_brain.h"
#include "engine_test_access.h"
#include "fighter/TovController.h"
#include "frame/prefkeys.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/prefs/prefs.h"
#include "touch/buttonmanager.h"

namespace rr::test {
namespace {

struct BrainRig {
  TovController* fighter = nullptr;
  SceneObject* body = nullptr;
  SceneObject* opponent = nullptr;
  buttonmanager* router = nullptr;
  AutoplayBrain* brain = nullptr;

  // A fighter of `player` with its torso at x; the opponent's torso at
  // `opponentX`, standing height.
  BrainRig(int player, float x, float opponentX, bool withRouter = true) {
    Engine& e = Engine::get();
    e.reset();
    Prefs::get().openInMemory();
    random().reseed(5);
    fighter = e.createObject(player == 1 ? "Red" : "Blue").addComponent<TovController>();
    fighter->playerint = player;
    body = &e.createObject("Body", &fighter->transform());
    fighter->Body = body;
    body->transform().setPosition({x, 1.33f, 0});
    opponent = &e.createObject("OpponentBody");
    opponent->transform().setPosition({opponentX, 1.33f, 0});
    if (withRouter) {
      router = e.createObject("Buttons").addComponent<buttonmanager>();
      (player == 1 ? router->tovPlayer1 : router->tovPlayer2) = fighter;
    }
    brain = e.createObject("Autoplay").addComponent<AutoplayBrain>();
    brain->fighter = fighter;
    brain->opponent = &opponent->transform();
    brain->buttons = router;
    e.activatePending();
    fighter->startBool = true;
    fighter->punchint = fighter->punchint2 = 80;
    EngineTestAccess::setDeltaTime(1.0f / 60);
  }
  ~BrainRig() { Engine::get().reset(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) brain->onFrame();
  }
  // The fighter's walk and punch flags of its player, as the handlers set them.
  bool in() const { return fighter->playerint == 1 ? fighter->right1 : fighter->left2; }
  bool back() const { return fighter->playerint == 1 ? fighter->left1 : fighter->right2; }
  bool punching() const {
    return fighter->playerint == 1 ? fighter->attackL1 || fighter->attackR1 : fighter->attackL2 || fighter->attackR2;
  }
};

struct Situation {
  const char* name;
  int player;
  float x, opponentX;
  float energy;
  float opponentY;
  bool in, back, punches;
};

// Red faces +x from the left, Blue -x from the right; torsos stand 0.7 m
// apart in reach, 2 m apart out of it.
const Situation kSituations[] = {
    {"RedFarWalksIn", 1, -1.0f, 1.0f, 80, 1.33f, true, false, false},
    {"BlueFarWalksIn", 2, 1.0f, -1.0f, 80, 1.33f, true, false, false},
    {"RedInReachStandsAndJabs", 1, -0.35f, 0.35f, 80, 1.33f, false, false, true},
    {"BlueInReachStandsAndJabs", 2, 0.35f, -0.35f, 80, 1.33f, false, false, true},
    {"RedTooCloseStepsBack", 1, -0.2f, 0.2f, 80, 1.33f, false, true, true},
    {"RedTiredBacksOffAndDoesNotPunch", 1, -0.35f, 0.35f, 10, 1.33f, false, true, false},
    {"BlueTiredBacksOffTowardsItsOwnRopes", 2, 0.35f, -0.35f, 10, 1.33f, false, true, false},
    {"RedTiredAtItsRopesStaysPut", 1, -2.5f, -1.8f, 10, 1.33f, false, false, false},
    {"RedGivesWayToAnOpponentInTheAir", 1, -0.35f, 0.35f, 80, 2.4f, false, true, true},
    {"RedBacksIntoAnOpponentBehindIt", 1, 0.5f, -0.5f, 80, 1.33f, false, true, false},
};

class BrainSituation : public ::testing::TestWithParam<Situation> {};

TEST_P(BrainSituation, PressesWhatTheSituationAsks) {
  const Situation& s = GetParam();
  BrainRig rig(s.player, s.x, s.opponentX);
  rig.fighter->punchint = rig.fighter->punchint2 = s.energy;
  rig.opponent->transform().setPosition({s.opponentX, s.opponentY, 0});
  // Long enough for the first jab to come (the pause starts at 0).
  rig.frames(2);
  EXPECT_EQ(rig.in(), s.in);
  EXPECT_EQ(rig.back(), s.back);
  EXPECT_EQ(rig.punching(), s.punches);
}

INSTANTIATE_TEST_SUITE_P(Brain, BrainSituation, ::testing::ValuesIn(kSituations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Brain, JabsAreShortArmsTakeTurnsAndPausesComeFromTheTuning) {
  BrainRig rig(1, -0.35f, 0.35f);
  AutoplayBrain& b = *rig.brain;
  struct Jab {
    int arm, start, end;
  };
  std::vector<Jab> jabs;
  for (int f = 0; f < 60 * 30; ++f) {
    rig.frames(1);
    const int arm = rig.fighter->attackL1 ? 0 : (rig.fighter->attackR1 ? 1 : -1);
    if (arm >= 0 && (jabs.empty() || jabs.back().end >= 0)) jabs.push_back({arm, f, -1});
    if (arm < 0 && !jabs.empty() && jabs.back().end < 0) jabs.back().end = f;
  }
  ASSERT_GT(jabs.size(), 8u);
  for (size_t i = 0; i + 1 < jabs.size(); ++i) {
    const float hold = (jabs[i].end - jabs[i].start) / 60.0f;
    const float pause = (jabs[i + 1].start - jabs[i].end) / 60.0f;
    EXPECT_GE(hold, b.holdMin - 1e-4f) << "jab " << i;
    EXPECT_LE(hold, b.holdMax + 1.0f / 60 + 1e-4f) << "jab " << i;
    EXPECT_GE(pause, b.pauseMin - 1e-4f) << "pause " << i;
    EXPECT_LE(pause, b.pauseMax + 1.0f / 60 + 1e-4f) << "pause " << i;
    EXPECT_NE(jabs[i].arm, jabs[i + 1].arm) << "jab " << i;
  }
}

TEST(Brain, ATiredFighterComesBackOnlyOnceItHasRecovered) {
  BrainRig rig(1, -0.35f, 0.35f);
  rig.fighter->punchint = 15;
  rig.frames(1);
  EXPECT_TRUE(rig.brain->tired());
  rig.fighter->punchint = 40;  // above tiredBelow, below restedAbove
  rig.frames(1);
  EXPECT_TRUE(rig.brain->tired());
  EXPECT_TRUE(rig.back());
  rig.fighter->punchint = 60;
  rig.frames(1);
  EXPECT_FALSE(rig.brain->tired());
  EXPECT_FALSE(rig.back());
  // A refill under way holds the arms: tired whatever the counter says.
  rig.fighter->canPunch = false;
  rig.frames(1);
  EXPECT_TRUE(rig.brain->tired());
}

TEST(Brain, SpellsOfAttackAndRestTakeTurnsAndARestingFighterStandsOffWithoutPunching) {
  BrainRig rig(1, -0.35f, 0.35f);
  AutoplayBrain& b = *rig.brain;
  b.engageMin = b.engageMax = 1;
  b.restMin = b.restMax = 2;
  b.standOff = 1.4f;
  int punchingFrames[2] = {0, 0}, backFrames[2] = {0, 0}, frames[2] = {0, 0};
  for (int f = 0; f < 60 * 9; ++f) {
    rig.frames(1);
    const int resting = b.resting() ? 1 : 0;
    ++frames[resting];
    punchingFrames[resting] += rig.punching();
    backFrames[resting] += rig.back();
  }
  // One second on, two off, three times over (the first on starts at once).
  EXPECT_NEAR(frames[0], 3 * 60, 3);
  EXPECT_NEAR(frames[1], 6 * 60, 3);
  EXPECT_GT(punchingFrames[0], 10);
  EXPECT_EQ(punchingFrames[1], 0);
  // The opponent stays 0.7 m away: resting, the fighter backs off all the time.
  EXPECT_EQ(backFrames[1], frames[1]);
  EXPECT_EQ(backFrames[0], 0);
  // Resting at the stand-off distance, it neither backs off nor walks in.
  rig.body->transform().setPosition({-1.1f, 1.33f, 0});
  rig.opponent->transform().setPosition({0.6f, 1.33f, 0});  // 1.7 m: within 0.4 m past the mark
  while (!b.resting()) rig.frames(1);
  rig.frames(1);
  EXPECT_FALSE(rig.in() || rig.back());
  rig.opponent->transform().setPosition({1.0f, 1.33f, 0});  // 2.1 m: it closes up again
  rig.frames(1);
  EXPECT_TRUE(rig.in());
}

TEST(Brain, WhenTheFightStopsEverythingHeldIsLetGo) {
  BrainRig rig(2, 1.0f, -1.0f);
  rig.frames(1);
  ASSERT_TRUE(rig.in());
  rig.fighter->startBool = false;
  rig.frames(1);
  EXPECT_FALSE(rig.in() || rig.back() || rig.punching());
  EXPECT_EQ(rig.brain->walking(), 0);
  EXPECT_EQ(rig.brain->armHeld(), -1);
}

TEST(Brain, PressesGoThroughTheRouterThatHasTheFighterElseToTheFighter) {
  // Through the router in a two-player match: releasing a jab hands the
  // button over, as a person's tap does.
  {
    BrainRig rig(1, -0.35f, 0.35f);
    prefkeys::whatplayer.write(2);
    SceneObject& l1 = Engine::get().createObject("L1");
    SceneObject& r1 = Engine::get().createObject("R1");
    r1.setActive(false);  // one attack button a player shows at the start
    rig.router->l1attack = &l1;
    rig.router->r1attack = &r1;
    Engine::get().activatePending();
    rig.router->onStart();
    rig.frames(2);
    ASSERT_TRUE(rig.fighter->attackL1);
    rig.frames(20);  // the jab is over, the next not yet begun
    EXPECT_FALSE(rig.fighter->attackL1);
    EXPECT_FALSE(l1.activeSelf()) << "the router did not take the release";
    EXPECT_TRUE(r1.activeSelf());
  }
  // A router wired to another fighter (or none) leaves the fighter's own handlers.
  {
    BrainRig rig(1, -1.0f, 1.0f, /*withRouter=*/false);
    rig.frames(1);
    EXPECT_TRUE(rig.fighter->right1);
  }
}

}  // namespace
}  // namespace rr::test
