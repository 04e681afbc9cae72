// The one-player fight scene "3_singlePlayer" as it ships, headless on the
// fixed clock with a seed and scripted keys: the computer fighter on its
// feet and back between its marks while Red stands, its punches on a Red
// that walks up to it, and a fight that Red wins by walking in and punching.
// The stored mode is one player (an empty store), in a folder of the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/events.h"
#include "platform/prefs/prefs.h"
#include "scenario/scenario.h"

namespace rr::test {
namespace {

constexpr double kStart = 2;  // the fighters move 2 s after the scene starts

class SinglePlayerFight : public Scenario {
 protected:
  void start(const std::string& keys) { startScene("3_singlePlayer", 0, keys); }  // the mode defaults to one player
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
  // Red's health after each counted punch, from the event lines.
  std::vector<double> health;
  std::istringstream lines(events.str());
  for (std::string l; std::getline(lines, l) && l.find("\"ev\":\"fight\"") == std::string::npos;) {
    const size_t at = l.find("\"side\":\"red\",\"part\":");
    if (at == std::string::npos) continue;
    health.push_back(std::stod(l.substr(l.find("\"health\":", at) + 9)));
  }
  std::printf(
      "[figure] Red walking in without punching: near from %.2f s, the first attack %.2f s after it; %zu "
      "counted punches on Red%s\n",
      near, attack - near, health.size(), decided ? ", which knocked it out" : " in 25 s of fight");
  ASSERT_GE(near, 0);
  ASSERT_GE(attack, 0);
  EXPECT_LE(attack - near, 10);
  ASSERT_GE(health.size(), 3u);
  for (size_t i = 0; i < health.size(); ++i) EXPECT_EQ(health[i], 100 - 10.0 * (i + 1)) << i;
}

TEST_F(SinglePlayerFight, RedHoldingWalkAndPunchWinsTheFight) {
  start("c@0-60,w@0-60");
  gamecontrol* g = gc();
  ASSERT_TRUE(g);
  // Until the first fight is decided (the next one follows 3 s later).
  const double end = kStart + 30;
  while (Time::timeAsDouble() < end && count("\"ev\":\"fight\"") == 0) run(0.1, [] {});
  std::printf("[figure] Red holding walk and punch: the fight lasts %.1f s; %d punches on Red\n",
              Time::timeAsDouble() - kStart, count("\"side\":\"red\""));
  EXPECT_EQ(count("\"ev\":\"fight\""), 1) << events.str();
  EXPECT_EQ(count("\"winner\":\"red\""), 1);
  EXPECT_EQ(count("\"loser\":\"blue\",\"cause\":\"health\""), 1);
  EXPECT_EQ(count("\"side\":\"blue\""), 10) << "ten counted punches empty the computer fighter's bar";
}

}  // namespace
}  // namespace rr::test
