// The match controller's frame step and fight start on a small rig: the zoom
// rule's strict bounds, the near flag of a one-player fight (and its distance
// lines in the diagnostic log), an energy refill step by step, the stored
// scores shown at the start of a fight, and the fighters starting 2 s in.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fighter/botController.h"
#include "match_rig.h"
#include "platform/log/log.h"

namespace rr::test {
namespace {

struct ZoomCase {
  const char* what;
  int mode;
  float distance;
  float fov;  // after one frame from 30 (a frame time that jumps straight to the target)
};
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.what; }

class ZoomTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomTest, TheFieldOfViewGoesToTheTargetOfTheDistance) {
  const ZoomCase& c = GetParam();
  MatchRig rig(c.mode);
  if (c.mode == 1) {
    rig.gc->player1Body = rig.body1;
    rig.gc->botBody = rig.body2;
  } else {
    rig.gc->player1Body = rig.body1;
    rig.gc->player2Body = rig.body2;
  }
  rig.setDistance(c.distance);
  MatchRig::setFrameTime(0.2f);  // 0.2 × 5 = 1: the whole way in one frame
  rig.gc->onFrame();
  EXPECT_FLOAT_EQ(rig.cam->fieldOfView, c.fov);
}

INSTANTIATE_TEST_SUITE_P(
    Match, ZoomTest,
    ::testing::Values(ZoomCase{"two_near", 2, 4.99f, 20}, ZoomCase{"two_exactly_5_leaves_it", 2, 5, 30},
                      ZoomCase{"two_middle", 2, 10, 26}, ZoomCase{"two_exactly_15_leaves_it", 2, 15, 30},
                      ZoomCase{"two_far", 2, 15.01f, 34}, ZoomCase{"one_near", 1, 4.99f, 16},
                      ZoomCase{"one_exactly_5_leaves_it", 1, 5, 30}, ZoomCase{"one_middle", 1, 10, 24},
                      ZoomCase{"one_exactly_15_leaves_it", 1, 15, 30}, ZoomCase{"one_far", 1, 16, 34}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Match, ZoomEasesByFiveTimesTheFrameTime) {
  MatchRig rig(2);
  rig.gc->player1Body = rig.body1;
  rig.gc->player2Body = rig.body2;
  rig.setDistance(2);
  rig.gc->onFrame();  // 1/60 × 5 of the way from 30 to 20
  EXPECT_NEAR(rig.cam->fieldOfView, 30 - 10 * (5.0f / 60), 1e-4f);
}

TEST(Match, TheNearFlagSetsBelowFourClearsAboveFiveAndHoldsBetween) {
  MatchRig rig(1);
  rig.gc->player1Body = rig.body1;
  rig.gc->botBody = rig.body2;
  struct Step {
    float d;
    bool after;
  } steps[] = {{6, false},   {4.5f, false}, {4, false},     {3.99f, true},
               {4.5f, true}, {5, true},     {5.01f, false}, {4.01f, false}};
  // The distance goes to the diagnostic log, labelled, once a second of game
  // time: these frames all fall in the first second.
  std::vector<std::string> lines;
  log::Sink before = log::setSink([&](log::Level l, std::string_view line) {
    if (l == log::Level::Info) lines.emplace_back(line);
  });
  for (const Step& s : steps) {
    rig.setDistance(s.d);
    rig.gc->onFrame();
    EXPECT_EQ(rig.gc->botyakin, s.after) << "at " << s.d;
  }
  rig.setDistance(3);
  Engine::get().runTick();
  rig.gc->botBody = rig.body2;                 // the first frame looked for "Tov_BodyBot"
  for (int frame = 1; frame < 210; ++frame) {  // three more seconds begin
    Engine::get().runTick();
    rig.gc->onFrame();
  }
  log::setSink(std::move(before));
  EXPECT_EQ(lines, (std::vector<std::string>{"fighters 6.00 m apart", "fighters 3.00 m apart", "fighters 3.00 m apart",
                                             "fighters 3.00 m apart"}));
}

TEST(Match, ARefillFromTwentyTakesSeventyNineFramesAndPunchingComesBackOnTheLast) {
  MatchRig rig(2);
  rig.red->punchint = 20;
  rig.gc->onFrame();  // not refilling: the bar shows the counter
  EXPECT_EQ(rig.redEnergy->value(), 20);
  rig.red->punchlimitbool = true;
  rig.gc->sliderbool1 = true;
  for (int frame = 1; frame <= 79; ++frame) {
    rig.gc->onFrame();
    SCOPED_TRACE(frame);
    EXPECT_EQ(rig.redEnergy->value(), 20 + frame);
    EXPECT_EQ(rig.red->punchint, 99);
    EXPECT_FALSE(rig.red->punchlimitbool);
    const bool done = frame == 79;
    EXPECT_EQ(rig.red->canPunch, done);
    EXPECT_EQ(rig.gc->sliderbool1, !done);
    EXPECT_EQ(rig.redLeftFist->isTrigger(), !done);
    EXPECT_EQ(rig.redRightFist->isTrigger(), !done);
    EXPECT_EQ(rig.redEnergySound->playCount(), done ? 1u : 0u);
  }
  EXPECT_EQ(rig.redEnergySound->clip, rig.energyOk);
  // Blue's bar was only shown, never refilled.
  EXPECT_FALSE(rig.gc->sliderbool2);
  EXPECT_TRUE(rig.blue->canPunch);
}

TEST(Match, WithTheBotsBarBluesBarAndFlagAreLeftAloneAndTheBotRefills) {
  MatchRig rig(1);
  rig.gc->isbot = true;
  botController* bot = Engine::get().createObject("Bot").addComponent<botController>();
  UiSlider* botBar = Engine::get().createObject("BotEnergy").addComponent<UiSlider>();
  botBar->maxValue = 99;
  botBar->wholeNumbers = true;
  rig.gc->bot = bot;
  rig.gc->sliderBot = botBar;
  rig.blue->punchint2 = 40;
  rig.blueEnergy->setValue(7);
  rig.gc->sliderbool2 = true;
  bot->punchint2 = 97;
  rig.gc->onFrame();  // the bot's bar shows its counter
  EXPECT_EQ(botBar->value(), 97);
  rig.gc->sliderboolBot = true;
  bot->punchlimitbool2 = true;
  rig.gc->onFrame();
  EXPECT_EQ(bot->punchint2, 99);
  EXPECT_FALSE(bot->punchlimitbool2);
  EXPECT_FALSE(bot->canPunch);
  rig.gc->onFrame();  // 99: the refill ends
  EXPECT_TRUE(bot->canPunch);
  EXPECT_FALSE(rig.gc->sliderboolBot);
  EXPECT_EQ(rig.blueEnergy->value(), 7);
  EXPECT_TRUE(rig.gc->sliderbool2);
  EXPECT_EQ(rig.blue->punchint2, 40);
}

TEST(Match, ScoresTwoAndThreeShowTwoAndThreeStarsAndAskForTwoAdvertisements) {
  MatchRig rig(2);
  prefkeys::score1int.write(2);
  prefkeys::score2int.write(3);
  prefkeys::roundint.write(5);
  Engine::get().runTick();  // the first frame
  EXPECT_EQ(MatchRig::shown(rig.redStars), 2);
  EXPECT_EQ(MatchRig::shown(rig.blueStars), 3);
  EXPECT_TRUE(rig.redStars[1]->activeSelf());
  EXPECT_FALSE(rig.redStars[2]->activeSelf());
  EXPECT_EQ(rig.countEvents("\"kind\":\"interstitial\""), 2);
  EXPECT_EQ(rig.fightNumber->text, "5");
  EXPECT_EQ(prefkeys::Whowin.read(), 1);
}

TEST(Match, TheFirstFightShowsFightNumberZeroWithNoStarsAndNoAdvertisement) {
  MatchRig rig(2);
  Engine::get().runTick();
  EXPECT_EQ(rig.fightNumber->text, "0");
  EXPECT_EQ(MatchRig::shown(rig.redStars) + MatchRig::shown(rig.blueStars), 0);
  EXPECT_EQ(rig.countEvents("interstitial"), 0);
}

TEST(Match, TheFightersStartTwoSecondsInAndTheModeDecidesWhoIsWired) {
  MatchRig rig(2);
  MatchRig::runFor(1.95);
  EXPECT_FALSE(rig.red->startBool);
  EXPECT_FALSE(rig.blue->startBool);
  MatchRig::runFor(0.1);
  EXPECT_TRUE(rig.gc->startBool);
  EXPECT_TRUE(rig.red->startBool);
  EXPECT_TRUE(rig.blue->startBool);
  // The stored mode, not the content, decides: mode 1 leaves Blue alone.
  MatchRig one(1);
  one.gc->whatPlayer = 2;
  botController* bot = Engine::get().createObject("Bot").addComponent<botController>();
  one.gc->bot = bot;
  MatchRig::runFor(2.1);
  EXPECT_EQ(one.gc->whatPlayer, 1);
  EXPECT_TRUE(one.red->startBool);
  EXPECT_TRUE(bot->startBool);
  EXPECT_FALSE(one.blue->startBool);
}

TEST(Match, InAMatchlessSceneTheStoredModeIsNotReadAndNothingStarts) {
  MatchRig rig(1);
  rig.gc->menubool = true;
  rig.gc->whatPlayer = 2;
  MatchRig::runFor(2.5);
  EXPECT_EQ(rig.gc->whatPlayer, 2);
  EXPECT_FALSE(rig.red->startBool);
  EXPECT_FALSE(Prefs::get().hasKey("Whowin"));
}

}  // namespace
}  // namespace rr::test
