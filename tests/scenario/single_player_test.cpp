// The one-player fight scene "3_singlePlayer" as it ships, headless on the
// fixed clock with a seed and scripted keys: the computer fighter on its
// feet and back between its marks while Red stands, its punches on a Red
// that walks up to it, and a fight that Red wins by walking in and punching.
// The stored mode is one player (an empty store), in a folder of the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bot/botControl.h"
#include "combat/ImpactContact.h"
#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "match/gamecontrol.h"
#include "matchstate/bot_level.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/events.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "scenario/scenario.h"

namespace rr::test {
namespace {

constexpr double kStart = 2;  // the fighters move 2 s after the scene starts

class SinglePlayerFight : public Scenario {
 protected:
  // The mode defaults to one player; the computer fighter plays at `level`
  // (EASY: the brain with the marks and the loops).
  void start(const std::string& keys, BotLevel level = BotLevel::Easy) {
    startScene("3_singlePlayer", 0, keys, [level] { botlevel::store(level); });
  }
  static botController* bot() { return Engine::get().findComponent<botController>(); }
  static botControl* brain() { return Engine::get().findComponent<botControl>(); }
  static TovController* red() { return Engine::get().findComponent<TovController>(); }
};

TEST_F(SinglePlayerFight, TheSceneWiresTheComputerFighterAndItsBrain) {
  start("");
  gamecontrol* g = gc();
  botController* b = bot();
  botControl* br = brain();
  ASSERT_TRUE(g && b && br);
  EXPECT_EQ(g->whatPlayer, 1);
  EXPECT_EQ(g->bot, b);
  EXPECT_EQ(g->botcontroller, br);
  EXPECT_TRUE(g->isbot);
  EXPECT_NE(g->sliderBot, nullptr);
  EXPECT_EQ(br->bot, b);
  EXPECT_EQ(b->playerint, 2);
  EXPECT_EQ(b->Body->name, "Tov_BodyBot");
  EXPECT_NE(b->headimpact, nullptr);
  EXPECT_NE(b->bodyimpact, nullptr);
  EXPECT_EQ(Engine::get().findComponents<TovController>().size(), 1u) << "Red is the only player fighter";
  auto* redHead = dynamic_cast<ImpactContact*>(red()->headimpact);
  ASSERT_NE(redHead, nullptr) << "Red's head detector is a player fighter's";
  EXPECT_EQ(redHead->botPlayer, b);
  run(0.1, [] {});
  EXPECT_TRUE(Engine::get().find("SinglePlayer")->activeSelf()) << "the single player's buttons";
}

TEST_F(SinglePlayerFight, WithRedIdleTheComputerFighterStaysUpAndWalksBackBetweenItsMarks) {
  start("");
  botController* b = bot();
  botControl* br = brain();
  ASSERT_TRUE(b && br);
  const float right = br->rightpoint->position().x, left = br->leftpoint->position().x;
  auto x = [&] { return br->root2->position().x; };
  ASSERT_GT(x(), left) << "it starts beyond its left mark";
  float lowestHead = 9;
  double back = -1;  // fight time it first stood between its marks
  int ticks = 0, inside = 0;
  run(kStart + 60, [&] {
    const double t = Time::timeAsDouble() - kStart;
    lowestHead = std::min(lowestHead, b->Head->transform().position().y);
    const bool between = x() > right && x() < left;
    if (between && back < 0 && t > 0) back = t;
    if (t > 10) {
      ++ticks;
      inside += between;
    }
  });
  std::printf(
      "[figure] Red idle for 60 s: the computer fighter's head never below %.2f m; between its marks %.1f s "
      "after the start and %.0f%% of the last 50 s; %d of its punches counted\n",
      static_cast<double>(lowestHead), back, 100.0 * inside / ticks, count("\"side\":\"red\""));
  EXPECT_GT(lowestHead, 1.3f);
  EXPECT_GE(back, 0);
  EXPECT_LT(back, 5);
  EXPECT_GT(inside, ticks * 9 / 10);
  EXPECT_TRUE(x() > right && x() < left);
  EXPECT_TRUE(b->balanced);
}

TEST_F(SinglePlayerFight, RedWalkingUpToItGetsPunchedAndEachCountedPunchTakesItsHealth) {
  start("c@0-30");
  gamecontrol* g = gc();
  botController* b = bot();
  ASSERT_TRUE(g && b);
  double near = -1, attack = -1;
  // Until the fight is decided (the scene then loads again for the next one).
  bool decided = false;
  run(kStart + 25, [&] {
    if (decided) return;
    const double t = Time::timeAsDouble();
    if (near < 0 && g->botyakin) near = t;
    if (attack < 0 && (b->attackl2 || b->attackr2)) attack = t;
    decided = g->endFight;
  });
  // Red's health after each counted punch, and what it took, from the event lines.
  std::vector<double> health, taken;
  std::istringstream lines(events.str());
  for (std::string l; std::getline(lines, l) && l.find("\"ev\":\"fight\"") == std::string::npos;) {
    const size_t at = l.find("\"side\":\"red\",\"part\":");
    if (at == std::string::npos) continue;
    const bool head = l.compare(at + 20, 6, "\"head\"") == 0;
    health.push_back(std::stod(l.substr(l.find("\"health\":", at) + 9)));
    taken.push_back(head ? 15 : 10);  // a punch to the head takes 15, to the body 10
  }
  std::printf(
      "[figure] Red walking in without punching: near from %.2f s, the first attack %.2f s after it; %zu "
      "counted punches on Red%s\n",
      near, attack - near, health.size(), decided ? ", which knocked it out" : " in 25 s of fight");
  ASSERT_GE(near, 0);
  ASSERT_GE(attack, 0);
  EXPECT_LE(attack - near, 10);
  ASSERT_GE(health.size(), 3u);
  double expected = 100;
  for (size_t i = 0; i < health.size(); ++i) EXPECT_EQ(health[i], expected -= taken[i]) << i;
}

// The stored level's brain alone drives the computer fighter, and it comes
// to a Red that only stands there and punches it.
TEST_F(SinglePlayerFight, TheStoredLevelsBrainAloneFightsAndPunchesARedThatStands) {
  const BotLevel levels[] = {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(botlevel::displayName(levels[i]));
    events.str("");
    start("", levels[i]);
    run(kStart + 5);
    const std::vector<SceneObject*>& brains = gc()->levelBrains;
    ASSERT_EQ(brains.size(), 3u);
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(brains[j]->activeSelf(), i == j) << j;
    if (i > 0) {
      EXPECT_GE(count("\"side\":\"red\",\"part\""), 1) << "NORMAL and HARD come to Red";
    }
  }
}

// Three pauses and continues in a fight Red only watches: the computer
// fighter attacks as often after them as before (each continue used to
// start one more copy of its brain's loops).
TEST_F(SinglePlayerFight, ThreePausesLeaveTheComputerFightersAttackRateAsItWas) {
  start("");
  gamecontrol* g = gc();
  botController* b = bot();
  ASSERT_TRUE(g && b);
  int attacks = 0;
  bool held = false;
  auto countAttacks = [&] {
    const bool now = b->attackl2 || b->attackr2;
    attacks += now && !held;
    held = now;
  };
  run(kStart + 1);
  run(20, countAttacks);
  const int before = attacks;
  for (int i = 0; i < 3; ++i) {
    g->pauseFight();
    ticks(30);
    g->continueFight();
    g->setTime();
    run(1);
  }
  attacks = 0;
  run(20, countAttacks);
  std::printf("[figure] computer fighter's attacks in 20 s: %d before three pauses, %d after\n", before, attacks);
  EXPECT_GE(before, 10);
  EXPECT_LE(std::abs(attacks - before), before / 4);
}

TEST_F(SinglePlayerFight, RedWalkingInAndTappingItsPunchesWinsTheFight) {
  start(walkInTapping(40));
  gamecontrol* g = gc();
  ASSERT_TRUE(g);
  // Until the first fight is decided (the next one follows 3 s later).
  const double end = kStart + 30;
  while (Time::timeAsDouble() < end && count("\"ev\":\"fight\"") == 0) run(0.1, [] {});
  std::printf("[figure] Red walking in and tapping: the fight lasts %.1f s; %d punches on Red\n",
              Time::timeAsDouble() - kStart, count("\"side\":\"red\",\"part\""));
  EXPECT_EQ(count("\"ev\":\"fight\""), 1) << events.str();
  EXPECT_EQ(count("\"winner\":\"red\""), 1);
  EXPECT_EQ(count("\"loser\":\"blue\",\"cause\":\"health\""), 1);
}

// A punch key held down exhausts Red in under two seconds from a full bar
// (one unit a frame, 0.2 back): the "stun" line, the limit flag and the
// refill it starts, "TIRED" on Red's panel while the bar climbs one unit a
// frame with punching held off, and all of it over the frame the bar is full.
TEST_F(SinglePlayerFight, AHeldPunchExhaustsRedAndTheRefillHoldsItsPunchesUntilTheBarIsFull) {
  start("w@0-60");
  gamecontrol* g = gc();
  TovController* r = red();
  SceneObject* tired = Engine::get().findByPath("/Hud/Top/RedPanel/Tired");
  ASSERT_TRUE(g && r && tired && g->slider1);
  EXPECT_EQ(r->punchint, 99) << "a fight starts with a full bar";
  run(kStart);
  double exhausted = -1, full = -1;
  float lastBar = 0;
  bool steady = true;  // the bar climbs by one every frame of the refill, punching held off, "TIRED" up
  while (full < 0 && Time::timeAsDouble() < kStart + 8) {
    run(1.0 / 60);
    const double t = Time::timeAsDouble() - kStart;
    if (exhausted < 0 && g->sliderbool1) {
      exhausted = t;
      lastBar = g->slider1->value();
      EXPECT_EQ(count("\"ev\":\"stun\""), 1);
      EXPECT_EQ(count("\"side\":\"red\"}"), 1);
      EXPECT_EQ(r->energySource->clip, r->energyLow);
      continue;
    }
    if (exhausted < 0) continue;
    if (g->sliderbool1) {
      steady = steady && g->slider1->value() == lastBar + 1 && !r->canPunch && !r->punchlimitbool &&
               r->punchint == 99 && tired->activeSelf() && r->LeftHandCol->isTrigger();
      lastBar = g->slider1->value();
    } else {
      full = t;
    }
  }
  std::printf("[figure] a held punch exhausts Red %.2f s into the fight; the refill takes %.2f s\n", exhausted,
              full - exhausted);
  ASSERT_GT(exhausted, 1.5);
  EXPECT_LT(exhausted, 2.5);
  ASSERT_GT(full, exhausted);
  EXPECT_TRUE(steady);
  EXPECT_EQ(g->slider1->value(), 99);
  EXPECT_TRUE(r->canPunch);
  EXPECT_FALSE(tired->activeSelf());
  EXPECT_FALSE(r->LeftHandCol->isTrigger());
  EXPECT_EQ(r->energySource->clip, r->energyOk);
}

}  // namespace
}  // namespace rr::test
