// The start of a fight as a player sees it, on the content as it ships: the
// mode of a fight scene started by name, a full-screen advertisement that
// holds the countdown, the HUD's bars from the countdown's first frame, and
// the on-screen buttons that show for touch and fade for keys or a pad.
#include <gtest/gtest.h>

#include <string>

#include "fighter/TovController.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "matchstate/match_record.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/pads.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"
#include "scenario/game_loop.h"

namespace rr::test {
namespace {

class FightStart : public GameLoop {
 protected:
  void TearDown() override {
    GameLoop::TearDown();
    AdService::select("none");
  }
  // A store holding `mode` (0: nothing) and `fight` as the fight number.
  void store(int mode, int fight = 0, int redWins = 0) {
    Prefs::get().open(dir.string());
    Prefs::get().deleteAll();
    if (mode) prefkeys::whatplayer.write(mode);
    if (fight) prefkeys::roundint.write(fight);
    if (redWins) prefkeys::score1int.write(redWins);
  }
  static bool started() {
    const gamecontrol* g = Engine::get().findComponent<gamecontrol>();
    return g && g->startBool;
  }
};

TEST_F(FightStart, AFightSceneStartedByNamePlaysTheModeItIsMadeForUnlessItsOwnMatchIsStored) {
  struct Case {
    const char* what;
    const char* scene;
    int storedMode, storedFight;
    int mode, fight;
  } cases[] = {
      {"two players, nothing stored", "2_twoPlayer", 0, 0, 2, 0},
      {"one player, nothing stored", "3_singlePlayer", 0, 0, 1, 0},
      {"a one-player match stored: a fresh two-player one", "2_twoPlayer", 1, 3, 2, 0},
      {"a two-player match stored: a fresh one-player one", "3_singlePlayer", 2, 3, 1, 0},
      {"its own match stored goes on", "2_twoPlayer", 2, 3, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store(c.storedMode, c.storedFight);
    launch(c.scene);
    frames(2);
    gamecontrol* g = Engine::get().findComponent<gamecontrol>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->whatPlayer, c.mode);
    EXPECT_EQ(matchrecord::mode(), c.mode);
    EXPECT_EQ(g->fightNumber(), c.fight);
  }
  // And the two-player fight on a fresh store is one: Red's punches count.
  store(0);
  launch("2_twoPlayer");
  Input::setKey("c", true);
  Input::setKey("w", true);
  run(10);
  EXPECT_GE(count("\"ev\":\"hit\""), 3);
}

TEST_F(FightStart, AFullScreenAdvertisementHoldsTheCountdownAndTheStartUntilItCloses) {
  for (const char* service : {"none", "demo"}) {
    SCOPED_TRACE(service);
    ads = service;
    store(1, 1, 1);  // Red has a win: the fight asks for an advertisement
    launch("3_singlePlayer");
    frames(1);
    EXPECT_EQ(count("\"kind\":\"interstitial\""), 1);  // asked for either way
    const bool card = std::string(service) == "demo";
    EXPECT_EQ(AdService::get().interstitialShown(), card);
    // The HUD's panels are up from the first frame.
    EXPECT_TRUE(shown("/Hud/Bars") && shown("/Hud/Top/RedPanel"));
    EXPECT_EQ(shown("/Hud/Countdown/Three"), !card);
    // The countdown and the start come 2 s (the card's time) later with the card.
    const double begins = card ? 2 : 0;
    ASSERT_TRUE(runUntil(5, [] { return shown("/Hud/Countdown/Three"); }));
    EXPECT_NEAR(Time::timeAsDouble(), begins, 0.05);
    EXPECT_FALSE(AdService::get().interstitialShown());
    ASSERT_TRUE(runUntil(5, [] { return started(); }));
    EXPECT_NEAR(Time::timeAsDouble(), begins + 2, 0.05);
  }
}

TEST_F(FightStart, TheButtonsShowAfterATouchOrAClickAndFadeAfterKeysOrAPad) {
  store(2);
  launch("2_twoPlayer");
  frames(2);
  UiGroup* walk = Engine::get().findByPath("/Hud/Buttons/TwoPlayer1/WalkLeft")->getComponent<UiGroup>();
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->alpha, 0);  // nothing touched yet: keys are the desktop's
  auto after = [&](float want) {
    frames(15);  // a quarter of a second: the fade is done
    return walk->alpha == want;
  };
  // A click anywhere brings them back, keys take them away.
  UiSystem::get().pointerDown(0, 640, 400);
  UiSystem::get().pointerUp(0, 640, 400);
  EXPECT_TRUE(after(1));
  tap("c");
  EXPECT_TRUE(after(0));
  // A touch on the faded button brings it back and presses it at once.
  run(2.2);  // the fighters have started
  const UiRect r = rectOf("/Hud/Buttons/TwoPlayer1/WalkLeft");
  UiSystem::get().pointerDown(1, r.x + r.w / 2, r.y + r.h / 2);
  frames(2);
  TovController* red = fighter(1);
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(red->left1);
  EXPECT_TRUE(after(1));
  // Blue's player on the keys while Red holds the button: it fades, and
  // stays held until the finger lifts.
  tap("left");
  EXPECT_TRUE(after(0));
  EXPECT_TRUE(red->left1);
  UiSystem::get().pointerUp(1, r.x + r.w / 2, r.y + r.h / 2);
  frames(2);
  EXPECT_FALSE(red->left1);
  // A pad's button takes them away too.
  UiSystem::get().pointerDown(0, 640, 400);
  UiSystem::get().pointerUp(0, 640, 400);
  EXPECT_TRUE(after(1));
  Pads::queueConnect(0, "pad");
  frames(1);
  Pads::queueButton(0, PadButton::A, true);
  Pads::queueButton(0, PadButton::A, false);
  EXPECT_TRUE(after(0));
  // The next scene opens as the last one left off.
  UiSystem::get().pointerDown(0, 640, 400);
  UiSystem::get().pointerUp(0, 640, 400);
  frames(2);
  Engine::get().loadScene("2_twoPlayer");
  frames(2);
  walk = Engine::get().findByPath("/Hud/Buttons/TwoPlayer1/WalkLeft")->getComponent<UiGroup>();
  EXPECT_EQ(walk->alpha, 1);
}

}  // namespace
}  // namespace rr::test
