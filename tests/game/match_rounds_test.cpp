// Health, the fight decision, the next fight and the end of a match on the
// match controller's rig: who wins when both healths go at once, health
// past zero, the fifth win, and the stored counters.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fighter/botController.h"
#include "match_rig.h"
#include "platform/log/log.h"

namespace rr::test {
namespace {

// Health 2 is set below zero directly, so nothing has checked it yet when the hit takes red from 5
// to -5. The one check that follows finds both sides gone and must give the fight to blue alone,
// with one score and one event line.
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

// The first hit, 10 - 15 = -5, decides the fight for red. The later ones take health 2 to -15 and
// 200 off red, which would make blue the winner if the decision were still open.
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
  // The rig opens fresh in-memory preferences, so the counters are written after it is built, and
  // before the first tick, in which the controller reads them.
  prefkeys::roundint.write(2);
  prefkeys::score2int.write(1);
  Engine::get().runTick();
  rig.gc->reduceRedHealth(100);
  EXPECT_TRUE(rig.blueStars[1]->activeSelf());  // the second win's star
  // 2.9 s and then 0.2 s more bracket the 3 s delay. The fight number has to stay 2 until the
  // load.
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
  // Goes past the delayed start, 2 s after the first frame, that sets the bot's startBool. A hit
  // before it would leave the later false check proving nothing.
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
  // Stored scores of 4 and 3 plus this win make 5 + 3 = 8 fights.
  EXPECT_NE(rig.events.str().find("\"winner\":\"red\",\"fights\":8"), std::string::npos) << rig.events.str();
  // 1.4 s and 0.2 s bracket a wait of about 1.5 s, shorter than the 3 s before a next fight. The
  // score still reads 5 before the load and 0 after it.
  MatchRig::runFor(1.4);
  EXPECT_TRUE(rig.loads.empty());
  EXPECT_EQ(prefkeys::score1int.read(), 5);
  MatchRig::runFor(0.2);
  ASSERT_EQ(rig.loads.size(), 1u);
  EXPECT_EQ(rig.loads[0], "WinnerScene");
  EXPECT_EQ(prefkeys::roundint.read(), 0);
  EXPECT_EQ(prefkeys::score1int.read(), 0);
  EXPECT_EQ(prefkeys::score2int.read(), 0);
  // Takes the clock to about 3.6 s after the win, past the 3 s at which a next fight would have
  // loaded its scene.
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
  // Read again after the load, because Whowin has to outlast the clearing of the counters.
  EXPECT_EQ(prefkeys::Whowin.read(), 2);
}

// A stored match no fight can go on with (a side at five whose winner scene
// never came, or a pair from a hand-edited or damaged file) starts a new
// match with one warning: no star shown, fight 0, and the next win stores
// 1, never a sixth win. A match under way is taken as stored.
TEST(Rounds, AStoredMatchThatCannotGoOnStartsANewOneWithOneWarning) {
  // underWay marks the pairs with both sides in 0 to 4, from which another fight can be played;
  // 4:4 is the highest.
  struct Case {
    int red, blue;
    bool underWay;
  } cases[] = {
      {5, 5, false},  {5, 0, false}, {0, 5, false}, {5, 4, false}, {6, 6, false},
      {-1, 3, false}, {3, 7, false}, {4, 4, true},  {0, 0, true},  {2, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.red) + ":" + std::to_string(c.blue));
    std::vector<std::string> warnings;
    auto old = log::setSink([&](log::Level l, std::string_view line) {
      if (l == log::Level::Warning) warnings.emplace_back(line);
    });
    {
      // Lives in an inner block so that its teardown also runs with the test's sink in place, and
      // the count after the block covers it.
      MatchRig rig(2);
      prefkeys::score1int.write(c.red);
      prefkeys::score2int.write(c.blue);
      prefkeys::roundint.write(6);
      Engine::get().runTick();
      const int red = c.underWay ? c.red : 0, blue = c.underWay ? c.blue : 0;
      EXPECT_EQ(MatchRig::shown(rig.redStars), red);
      EXPECT_EQ(MatchRig::shown(rig.blueStars), blue);
      EXPECT_EQ(rig.fightNumber->text, c.underWay ? "6" : "0");
      EXPECT_EQ(prefkeys::roundint.read(), c.underWay ? 6 : 0);
      if (c.underWay) {
        // The streamed front() is evaluated only when the check fails, which means a warning
        // exists, so it is not called on an empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
      } else {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::to_string(c.red) + ":" + std::to_string(c.blue)), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find("a new match starts"), std::string::npos) << warnings[0];
      }
      rig.gc->reduceBlueHealth(100);
      EXPECT_EQ(prefkeys::score1int.read(), red + 1);
      EXPECT_EQ(prefkeys::score2int.read(), blue);
      // Only the 4:4 row reaches 5 here; a refused 5:0 counts from 0 and stands at 1.
      EXPECT_EQ(rig.gc->matchWon(), red + 1 == 5);
      EXPECT_LE(MatchRig::shown(rig.redStars), 5);
    }
    // The test's sink holds the local warnings list by reference, so the former sink goes back
    // before that list is destroyed.
    log::setSink(old);
    if (!c.underWay) {
      EXPECT_EQ(warnings.size(), 1u);
    }
  }
}

TEST(Rounds, TheFightLineTellsWinnerNumberScoresAndRunningTime) {
  MatchRig rig(2);
  prefkeys::roundint.write(1);
  MatchRig::runFor(5);  // the first frame at 1/60 s, the fighters 2 s later
  rig.gc->reduceBlueHealth(100);
  const std::string s = rig.events.str();
  // 5 s less 1/60 s and 2 s is about 2.983; the searched text stops at 2.98 so that further digits
  // still match.
  EXPECT_NE(s.find("\"winner\":\"red\",\"fight\":1,\"score1\":1,\"score2\":0,\"duration\":2.98"), std::string::npos)
      << s;
}

}  // namespace
}  // namespace rr::test
