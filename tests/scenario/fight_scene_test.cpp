// The two-player fight scene "2_twoPlayer" as it ships, headless on the
// fixed clock with a seed and scripted keys: fighters that stay face to face,
// the start at 2 s, punches that take exactly one punch's health, a fight
// that Red wins and the next one loading, and a whole match to the winner
// scene. The stored mode is two players, in a preferences folder of the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "fighter/TovController.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/events.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "scenario/scenario.h"

namespace rr::test {
namespace {

// Red walks with c and punches with w; Blue walks towards Red with left and
// punches with up (its own keys in this scene).
constexpr const char* kBothFight = "c@0-200,w@0-200,left@0-200,up@0-200";
constexpr const char* kRedFights = "c@0-600,w@0-600";
constexpr double kStartSeconds = 2;  // the fighters move 2 s after the scene starts

class TwoPlayerFight : public Scenario {
 protected:
  void start(const std::string& keys) { startScene("2_twoPlayer", 2, keys); }
  static Vec3 root(const TovController* f) { return f->Root->transform().position(); }
};

// Every rigid body of a fighter moved along the ring by dx, as a throw over
// the other fighter would leave it.
void shift(TovController* f, float dx) {
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (auto* b = o.getComponent<RigidBody>()) b->teleport(b->position() + Vec3{dx, 0, 0}, b->rotation());
    for (Transform* c : o.transform().children()) walk(c->object());
  };
  walk(f->object());
}

// Fighters that cannot fight on are parted by the referee: thrown over each
// other (their backs turned, neither can land a punch) after 1 s, or after
// 20 s in which neither landed one. "BREAK!" shows for a moment and both
// stand where they started, health kept; the fight goes on.
TEST_F(TwoPlayerFight, TheRefereePartsFightersOnSwappedSidesOrWhoLandNothing) {
  start("");
  run(kStartSeconds + 3);
  TovController* red = fighter(1);
  TovController* blue = fighter(2);
  SceneObject* breakText = Engine::get().findByPath("/Hud/Result/Break");
  ASSERT_TRUE(red && blue && breakText);
  const float redStart = red->Body->transform().position().x, blueStart = blue->Body->transform().position().x;
  shift(red, 2.2f);
  shift(blue, -2.2f);
  run(0.9);
  EXPECT_EQ(count("\"ev\":\"break\""), 0) << "not yet a second on swapped sides";
  run(0.2);
  EXPECT_EQ(count("\"ev\":\"break\",\"frame\""), 1);
  EXPECT_EQ(count("\"reason\":\"swapped\""), 1);
  EXPECT_TRUE(breakText->activeSelf());
  EXPECT_NEAR(red->Body->transform().position().x, redStart, 0.5f);
  EXPECT_NEAR(blue->Body->transform().position().x, blueStart, 0.5f);
  EXPECT_FLOAT_EQ(gc()->health1float, 100);
  EXPECT_FLOAT_EQ(gc()->health2float, 100);
  run(1.5);
  EXPECT_FALSE(breakText->activeSelf());
  EXPECT_TRUE(gc()->startBool) << "the fight goes on";
  // Two fighters that only stand there: a break 20 s after the last one.
  run(18);
  EXPECT_EQ(count("\"reason\":\"stalled\""), 0);
  run(1);
  EXPECT_EQ(count("\"reason\":\"stalled\""), 1);
  EXPECT_EQ(count("\"ev\":\"fight\""), 0);
}

TEST_F(TwoPlayerFight, FightersTradingPunchesStayFaceToFaceOnTheRingsLine) {
  start(kBothFight);
  int ticks = 0, passed = 0;
  float worstZ = 0, closest = 9;
  run(30, [&] {
    TovController* red = fighter(1);
    TovController* blue = fighter(2);
    if (!red || !blue || !red->balanced || !blue->balanced) return;  // a knock-out: the loser goes limp
    ++ticks;
    const Vec3 r = root(red), b = root(blue);
    passed += r.x >= b.x;
    closest = std::min(closest, b.x - r.x);
    worstZ = std::max({worstZ, std::fabs(r.z), std::fabs(b.z)});
  });
  std::printf(
      "[figure] 30 s of trading punches: roots at least %.2f m apart along the ring, at most %.3f m off its line; %d "
      "hits, %d fights decided\n",
      static_cast<double>(closest), static_cast<double>(worstZ), count("\"ev\":\"hit\""), count("\"ev\":\"fight\""));
  EXPECT_GT(ticks, 1000);
  EXPECT_EQ(passed, 0);
  EXPECT_LT(worstZ, 0.2f);
  EXPECT_GT(count("\"ev\":\"hit\""), 5);  // they did trade punches
}

// A headless run does only what a headless run needs: the camera rigs'
// steps are skipped and no sound is made (a clip's length is known without
// it). Its event stream is the very one of a run that steps the rigs and
// makes every sound.
TEST_F(TwoPlayerFight, AHeadlessFightsEventsAreTheSameWithTheCameraRigsSteppedAndEverySoundMade) {
  auto play = [&](bool everything) {
    start(kBothFight);
    events.str("");  // (what the store's reset told before the start)
    if (everything) {
      Engine::get().stepWhatIsDrawnAlways(true);
      for (AudioClip* c : AudioClip::all()) c->samples();
    }
    run(25);
    return events.str();
  };
  const std::string lean = play(false);
  AudioClip* punch = AudioClip::find("punch1");
  ASSERT_NE(punch, nullptr);
  EXPECT_FALSE(punch->made()) << "the lean run made a sound";
  EXPECT_GT(count("\"ev\":\"hit\""), 5);
  const std::string full = play(true);
  EXPECT_TRUE(punch->made());
  EXPECT_EQ(lean, full);
}

TEST_F(TwoPlayerFight, NobodyMovesBeforeTwoSecondsAndBothWalkAfter) {
  start("c@0-5,left@0-5");
  TovController* red = fighter(1);
  TovController* blue = fighter(2);
  ASSERT_TRUE(red && blue);
  const Vec3 r0 = root(red), b0 = root(blue);
  float drift = 0;
  run(1.95, [&] { drift = std::max({drift, std::fabs(root(red).x - r0.x), std::fabs(root(blue).x - b0.x)}); });
  EXPECT_FALSE(red->startBool);
  // Settling on the canvas moves a root a few centimetres; a walk of the
  // held keys would be a metre or two.
  EXPECT_LT(drift, 0.05f);
  run(1.6);
  EXPECT_TRUE(red->startBool && blue->startBool);
  EXPECT_GT(root(red).x - r0.x, 0.3f);    // Red walks to +x
  EXPECT_LT(root(blue).x - b0.x, -0.3f);  // Blue to -x
}

TEST_F(TwoPlayerFight, EachCountedPunchOnBlueTakesExactlyOnePunchAndTheBarShowsIt) {
  start(walkInTapping(12));
  gamecontrol* g = gc();
  TovController* blue = fighter(2);
  ASSERT_TRUE(g && blue && g->health2Slider);
  float last = g->health2float;
  int changes = 0, wrongStep = 0, wrongBar = 0, bluePunched = 0;
  // The next fight's controller may take the old one's memory: tell them apart by id.
  const uint64_t fight = g->id();
  bool nextFight = false;
  run(12, [&] {
    nextFight = nextFight || !gc() || gc()->id() != fight;
    if (nextFight) return;  // the next fight has loaded
    bluePunched += blue->inPunchLeft2 || blue->inPunchRight2;
    if (g->health2float != last) {
      ++changes;
      // Body punches take 10, head punches 15 (one or more in a frame).
      wrongStep += std::fabs((last - g->health2float) - 5 * std::round((last - g->health2float) / 5)) > 1e-4f;
      last = g->health2float;
    }
    wrongBar += std::fabs(g->health2Slider->fillAmount() - std::clamp(g->health2float * 0.01f, 0.0f, 1.0f)) > 1e-6f;
  });
  const int hits = count("\"side\":\"blue\"");
  std::printf("[figure] Red alone: %d counted punches on Blue (%d on the head) in 10 s\n", hits,
              count("\"side\":\"blue\",\"part\":\"head\""));
  EXPECT_GT(changes, 2);
  EXPECT_EQ(wrongStep, 0);
  EXPECT_EQ(wrongBar, 0);
  EXPECT_GT(count("\"side\":\"blue\",\"part\":\"head\""), 0);
  // Every hit line is one punch: what Blue lost is 10 a body line and 15 a head line.
  const int head = count("\"side\":\"blue\",\"part\":\"head\"");
  EXPECT_FLOAT_EQ(100 - std::max(last, 0.0f), std::min(100.0f, 10.0f * (hits - head) + 15.0f * head));
  EXPECT_EQ(bluePunched, 0) << "Red's punch keys moved Blue's arms";
}

TEST_F(TwoPlayerFight, RedKeepsPunchingWinsAndTheNextFightLoadsThreeSecondsLater) {
  start(kRedFights);
  gamecontrol* g = gc();
  ASSERT_TRUE(g && g->winText);
  std::string result;
  const double began = Time::timeAsDouble();
  while (Time::timeAsDouble() < began + 90 && !g->endFight) run(1.0 / 60);
  ASSERT_TRUE(g->endFight) << "no knock-out in 90 s";
  const double decided = Time::timeAsDouble();
  EXPECT_EQ(g->winText->text, "Red wins!");
  EXPECT_TRUE(g->isp1win);
  std::printf("[figure] Red alone knocks Blue out after %.1f s of fight\n", decided - began - 2);
  // Stored at once, in the preferences file.
  std::ostringstream file;
  file << std::ifstream(dir / "prefs.txt").rdbuf();
  EXPECT_NE(file.str().find("score1int\t1"), std::string::npos) << file.str();
  EXPECT_EQ(count("\"ev\":\"scene\""), 0);
  run(2.95);
  EXPECT_EQ(count("\"ev\":\"scene\""), 0);
  run(0.1);
  ASSERT_EQ(count("\"ev\":\"scene\",\"frame\""), 1);
  EXPECT_EQ(Engine::get().activeSceneName(), "2_twoPlayer");
  run(0.05);  // its first frame
  gamecontrol* next = gc();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->fightNumber(), 1);
  EXPECT_EQ(next->Rountext->text, "1");
  EXPECT_TRUE(next->StarfullRed[0]->activeSelf());
  EXPECT_FALSE(next->endFight);
  EXPECT_EQ(prefkeys::roundint.read(), 1);
}

TEST_F(TwoPlayerFight, FiveWinsLoadTheWinnerSceneWithTheCountersCleared) {
  start(kRedFights);
  const double began = Time::timeAsDouble();
  while (Time::timeAsDouble() < began + 500 && Engine::get().activeSceneName() != "WinnerScene") run(0.5);
  ASSERT_EQ(Engine::get().activeSceneName(), "WinnerScene") << events.str().substr(0, 4000);
  EXPECT_EQ(count("\"ev\":\"fight\""), 5);
  EXPECT_EQ(count("\"winner\":\"red\",\"fight\""), 5);
  EXPECT_EQ(count("\"ev\":\"match\",\"frame\""), 1);
  EXPECT_NE(events.str().find("\"winner\":\"red\",\"fights\":5"), std::string::npos);
  EXPECT_EQ(prefkeys::Whowin.read(), 1);
  EXPECT_EQ(prefkeys::score1int.read(), 0);
  EXPECT_EQ(prefkeys::score2int.read(), 0);
  EXPECT_EQ(prefkeys::roundint.read(), 0);
  std::printf("[figure] a five-fight match with Red alone punching: %.0f s of game time\n",
              Time::timeAsDouble() - began);
}

TEST_F(TwoPlayerFight, TheButtonsReachTheirFightersAndEachPunchHandsOverToTheOtherArm) {
  UiSystem::get().reset();
  UiSystem::get().setScreenSize(1280, 720);
  start("");
  run(2.2);
  TovController* red = fighter(1);
  TovController* blue = fighter(2);
  auto at = [](const char* path) {
    SceneObject* o = Engine::get().findByPath(std::string("Hud/Buttons/") + path);
    EXPECT_NE(o, nullptr) << path;
    auto r = UiSystem::get().screenRect(*o);
    EXPECT_TRUE(r.has_value()) << path << " is not shown";
    return r.value_or(UiRect{});
  };
  auto shown = [](const char* path) {
    return Engine::get().findByPath(std::string("Hud/Buttons/") + path)->activeSelf();
  };
  EXPECT_TRUE(shown("TwoPlayer1") && shown("TwoPlayer2"));
  EXPECT_FALSE(shown("SinglePlayer"));
  UiRect punch = at("TwoPlayer1/AttackLeft");
  UiSystem::get().pointerDown(1, punch.x + punch.w / 2, punch.y + punch.h / 2);
  run(1.0 / 60);
  EXPECT_TRUE(red->attackL1);
  EXPECT_FALSE(blue->attackL2 || blue->attackR2);
  UiSystem::get().pointerUp(1, punch.x + punch.w / 2, punch.y + punch.h / 2);
  run(1.0 / 60);
  EXPECT_FALSE(red->attackL1);
  EXPECT_FALSE(shown("TwoPlayer1/AttackLeft"));
  EXPECT_TRUE(shown("TwoPlayer1/AttackRight"));
  // The same spot now punches with the right arm.
  UiSystem::get().pointerDown(1, punch.x + punch.w / 2, punch.y + punch.h / 2);
  run(1.0 / 60);
  EXPECT_TRUE(red->attackR1);
  UiSystem::get().pointerUp(1, punch.x + punch.w / 2, punch.y + punch.h / 2);
  // Blue's walk button, a second finger at the same time as Red's.
  UiRect walk = at("TwoPlayer2/WalkLeft");
  UiSystem::get().pointerDown(2, walk.x + walk.w / 2, walk.y + walk.h / 2);
  run(1.0 / 60);
  EXPECT_TRUE(blue->left2);
  EXPECT_FALSE(red->left1);
  UiSystem::get().pointerUp(2, walk.x + walk.w / 2, walk.y + walk.h / 2);
  run(1.0 / 60);
  EXPECT_FALSE(blue->left2);
  EXPECT_TRUE(shown("TwoPlayer1/AttackLeft"));
  UiSystem::get().reset();
}

}  // namespace
}  // namespace rr::test
