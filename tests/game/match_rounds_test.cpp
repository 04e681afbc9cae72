// Health, the fight decision, the next fight and the end of a match on the
// match controller's rig: who wins when both healths go at once, health
// past zero, the fifth win, and the stored counters.
#include <gtest/gtest.h>

#include "fighter/botController.h"
#include "match_rig.h"

namespace rr::test {
namespace {

TEST(Rounds, BothHealthsGoneInOneCheckIsABlueWin) {
  MatchRig rig(2);
  Engine::get().runTick();
  rig.gc->health2float = -1;  // already gone, not yet checked
  rig.gc->health1float = 5;
  rig.gc->reduceRedHealth(10);
  EXPECT_EQ(rig.winText->text, "Blue wins!");
  EXPECT_TRUE(rig.gc->isp2win);
  EXPECT_FALSE(rig.gc->isp1win);
  EXPECT_EQ(prefkeys::score2int.read(), 1);
  EXPECT_EQ(prefkeys::score1int.read(), 0);
  EXPECT_EQ(rig.countEvents("\"ev\":\"fight\""), 1);
}

TEST(Rounds, HealthPastZeroEndsTheFightOnceAndLaterLossesOnlyMoveTheBar) {
  MatchRig rig(2);
  Engine::get().runTick();
  rig.gc->health2float = 10;
  rig.gc->reduceBlueHealth(15);
  EXPECT_FLOAT_EQ(rig.gc->health2float, -5);
  EXPECT_EQ(rig.blueHealth->fillAmount(), 0);
  EXPECT_TRUE(rig.gc->endFight);
  EXPECT_EQ(rig.winText->text, "Red wins!");
  EXPECT_FALSE(rig.red->startBool);
  EXPECT_FALSE(rig.blue->startBool);
  EXPECT_TRUE(rig.redStars[0]->activeSelf());
  rig.gc->reduceBlueHealth(10);
  rig.gc->reduceRedHealth(200);
  EXPECT_FLOAT_EQ(rig.gc->health2float, -15);
  EXPECT_EQ(rig.blueHealth->fillAmount(), 0);
  EXPECT_EQ(rig.redHealth->fillAmount(), 0);
  EXPECT_EQ(rig.winText->text, "Red wins!");
  EXPECT_EQ(prefkeys::score1int.read(), 1);
  EXPECT_EQ(prefkeys::score2int.read(), 0);
  EXPECT_EQ(rig.countEvents("\"ev\":\"fight\""), 1);
}

TEST(Rounds, AHitLowersTheBarByAHundredthOfTheHealthTaken) {
  MatchRig rig(2);
  rig.gc->health1float = 100;
  rig.gc->reduceRedHealth(10);
  EXPECT_FLOAT_EQ(rig.redHealth->fillAmount(), 0.9f);
  EXPECT_FALSE(rig.gc->endFight);
}

TEST(Rounds, AFightWonBeforeFiveLoadsTheSameSceneThreeSecondsLaterWithTheNextNumber) {
  MatchRig rig(2);
  prefkeys::roundint.write(2);
  prefkeys::score2int.write(1);
  Engine::get().runTick();
  rig.gc->reduceRedHealth(100);
  EXPECT_TRUE(rig.blueStars[1]->activeSelf());  // the second win's star
  MatchRig::runFor(2.9);
  EXPECT_TRUE(rig.loads.empty());
  EXPECT_EQ(prefkeys::roundint.read(), 2);
  MatchRig::runFor(0.2);
  ASSERT_EQ(rig.loads.size(), 1u);
  EXPECT_EQ(rig.loads[0], "2_twoPlayer");
  EXPECT_EQ(prefkeys::roundint.read(), 3);
  EXPECT_EQ(prefkeys::score2int.read(), 2);
}

TEST(Rounds, AOnePlayerFightStopsTheBotAndLoadsTheOnePlayerSceneAgain) {
  MatchRig rig(1);
  botController* bot = Engine::get().createObject("Bot").addComponent<botController>();
  rig.gc->bot = bot;
  MatchRig::runFor(2.1);
  ASSERT_TRUE(bot->startBool);
  rig.gc->reduceBlueHealth(100);
  EXPECT_FALSE(bot->startBool);
  EXPECT_FALSE(rig.red->startBool);
  MatchRig::runFor(3.1);
  ASSERT_EQ(rig.loads.size(), 1u);
  EXPECT_EQ(rig.loads[0], "3_singlePlayer");
}

TEST(Rounds, RedsFifthWinShowsTheFifthStarAndLoadsTheWinnerSceneWithCountersCleared) {
  MatchRig rig(2);
  prefkeys::score1int.write(4);
  prefkeys::score2int.write(3);
  prefkeys::roundint.write(7);
  Engine::get().runTick();
  EXPECT_EQ(MatchRig::shown(rig.redStars), 4);
  rig.gc->reduceBlueHealth(100);
  EXPECT_TRUE(rig.redStars[4]->activeSelf());
  EXPECT_EQ(prefkeys::Whowin.read(), 1);
  EXPECT_TRUE(rig.gc->matchWon());
  EXPECT_EQ(rig.countEvents("\"ev\":\"match\""), 1);
  EXPECT_NE(rig.events.str().find("\"winner\":\"red\",\"fights\":8"), std::string::npos) << rig.events.str();
  MatchRig::runFor(1.4);
  EXPECT_TRUE(rig.loads.empty());
  EXPECT_EQ(prefkeys::score1int.read(), 5);
  MatchRig::runFor(0.2);
  ASSERT_EQ(rig.loads.size(), 1u);
  EXPECT_EQ(rig.loads[0], "WinnerScene");
  EXPECT_EQ(prefkeys::roundint.read(), 0);
  EXPECT_EQ(prefkeys::score1int.read(), 0);
  EXPECT_EQ(prefkeys::score2int.read(), 0);
  MatchRig::runFor(2);  // no next fight follows
  EXPECT_EQ(rig.loads.size(), 1u);
}

TEST(Rounds, BluesFifthWinWritesWhowinTwo) {
  MatchRig rig(2);
  prefkeys::score2int.write(4);
  Engine::get().runTick();
  rig.gc->reduceRedHealth(1000);
  EXPECT_EQ(prefkeys::Whowin.read(), 2);
  EXPECT_TRUE(rig.blueStars[4]->activeSelf());
  MatchRig::runFor(1.6);
  ASSERT_EQ(rig.loads.size(), 1u);
  EXPECT_EQ(rig.loads[0], "WinnerScene");
  EXPECT_EQ(prefkeys::Whowin.read(), 2);
}

TEST(Rounds, AStoreLeftAtFiveWinsStillEndsTheMatchAtTheNextWin) {
  // A match whose winner scene never came (the game closed in between)
  // must not run on for ever or show a sixth star.
  MatchRig rig(2);
  prefkeys::score1int.write(5);
  Engine::get().runTick();
  EXPECT_EQ(MatchRig::shown(rig.redStars), 5);
  EXPECT_EQ(rig.countEvents("interstitial"), 0);
  rig.gc->reduceBlueHealth(100);
  EXPECT_TRUE(rig.gc->matchWon());
  MatchRig::runFor(3.5);
  ASSERT_EQ(rig.loads.size(), 1u);
  EXPECT_EQ(rig.loads[0], "WinnerScene");
}

TEST(Rounds, TheFightLineTellsWinnerNumberScoresAndRunningTime) {
  MatchRig rig(2);
  prefkeys::roundint.write(1);
  MatchRig::runFor(5);  // the first frame at 1/60 s, the fighters 2 s later
  rig.gc->reduceBlueHealth(100);
  const std::string s = rig.events.str();
  EXPECT_NE(s.find("\"winner\":\"red\",\"fight\":1,\"score1\":1,\"score2\":0,\"duration\":2.98"), std::string::npos)
      << s;
}

}  // namespace
}  // namespace rr::test
