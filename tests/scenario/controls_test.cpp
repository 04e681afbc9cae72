// The player's controls in the fight scenes as they ship, headless on the
// fixed clock: game controllers fed through the pads' event queue (the path
// the window's SDL controller events take), rumbles of the struck side, and
// keys rebound on the settings' controls page that survive a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/controlsPage.h"
#include "controls/keyHints.h"
#include "controls/key_bindings.h"
#include "fighter/TovController.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/pads.h"
#include "platform/log/events.h"
#include "platform/prefs/prefs.h"
#include "platform/services/feedback.h"
#include "platform/ui/ui.h"
#include "scenario/scenario.h"

namespace rr::test {
namespace {

class Controls : public Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    freshStore(dir);
  }
  void TearDown() override {
    Scenario::TearDown();
    setRumbleHandler(nullptr);
    setRumbleEnabled(true);
  }
  // A fight scene of the mode (1 one player, 2 two), the stored bindings and
  // settings kept.
  void start(int mode, const std::string& keys = "") {
    Prefs::get().open(dir.string());
    prefkeys::whatplayer.write(mode);
    RunOptions o;
    o.scene = mode == 2 ? "2_twoPlayer" : "3_singlePlayer";
    o.seed = 1;
    o.keys = keys;
    launch(o);
  }
  // The HUD's line that names Red's keys.
  static std::string redHint() {
    for (keyHints* h : Engine::get().findComponents<keyHints>())
      if (h->format.rfind("RED", 0) == 0) return h->getComponent<UiText>()->text;
    return "no hint";
  }
  static float rootX(const TovController* f) { return f->Root->transform().position().x; }
  // A pad button pressed (or released) and a tick for it.
  void press(int slot, PadButton b, bool down) {
    Pads::queueButton(slot, b, down);
    ticks(1);
  }
};

TEST_F(Controls, EachPadWalksAndPunchesItsOwnFighterInATwoPlayerFight) {
  start(2);
  Pads::queueConnect(0, "first pad");
  Pads::queueConnect(1, "second pad");
  ticks(130);  // the fighters start at 2 s
  TovController* red = fighter(1);
  TovController* blue = fighter(2);
  ASSERT_TRUE(red && blue && red->startBool && blue->startBool);
  const float r0 = rootX(red), b0 = rootX(blue);
  // The first pad's stick walks Red right; the second pad's d-pad walks Blue left.
  Pads::queueAxis(0, PadAxis::LeftX, 0.9f);
  Pads::queueButton(1, PadButton::DpadLeft, true);
  ticks(90);
  EXPECT_GT(rootX(red) - r0, 0.3f);
  EXPECT_LT(rootX(blue) - b0, -0.3f);
  Pads::queueAxis(0, PadAxis::LeftX, 0);
  Pads::queueButton(1, PadButton::DpadLeft, false);
  ticks(1);
  // Punches: each of the two buttons of a side, on that side's arm only.
  struct Case {
    int slot;
    PadButton button;
    bool TovController::*arm;
    bool TovController::*other;
    TovController* who;
  };
  const Case cases[] = {
      {0, PadButton::RightShoulder, &TovController::attackR1, &TovController::attackL1, red},
      {0, PadButton::X, &TovController::attackL1, &TovController::attackR1, red},
      {1, PadButton::LeftShoulder, &TovController::attackL2, &TovController::attackR2, blue},
      {1, PadButton::B, &TovController::attackR2, &TovController::attackL2, blue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button) * 10 + c.slot);
    press(c.slot, c.button, true);
    EXPECT_TRUE(c.who->*c.arm);
    EXPECT_FALSE(c.who->*c.other);
    TovController* notWho = c.who == red ? blue : red;
    EXPECT_FALSE(notWho->attackL1 || notWho->attackR1 || notWho->attackL2 || notWho->attackR2);
    press(c.slot, c.button, false);
    EXPECT_FALSE(c.who->*c.arm);
  }
  // Rumbles go to the side's own pads.
  EXPECT_EQ(Pads::player(0), 1);
  EXPECT_EQ(Pads::player(1), 2);
}

TEST_F(Controls, InAOnePlayerFightEveryPadPlaysRed) {
  start(1);
  Pads::queueConnect(0, "first pad");
  Pads::queueConnect(1, "second pad");
  ticks(130);
  TovController* red = fighter(1);
  ASSERT_TRUE(red && red->startBool);
  press(1, PadButton::RightShoulder, true);
  EXPECT_TRUE(red->attackR1);
  press(1, PadButton::RightShoulder, false);
  EXPECT_EQ(Pads::player(0), 1);
  EXPECT_EQ(Pads::player(1), 1);
}

TEST_F(Controls, APadPulledOutMidPunchAndMidWalkLetsGoOfBoth) {
  start(2);
  Pads::queueConnect(0, "first pad");
  ticks(130);
  TovController* red = fighter(1);
  ASSERT_TRUE(red && red->startBool);
  Pads::queueButton(0, PadButton::DpadRight, true);
  press(0, PadButton::RightShoulder, true);
  ASSERT_TRUE(red->attackR1);
  ticks(20);
  Pads::queueDisconnect(0);
  ticks(1);
  EXPECT_FALSE(red->attackR1);
  EXPECT_FALSE(Pads::connected(0));
  // And Red stands: no walk is held any more. A walk still held would carry
  // the root 0.6 m or more in that second; a released one sways it back and
  // forth by up to 0.3 m as it settles (0.28 m measured over lead-ins of 10
  // to 40 ticks, whichever maths library the physics runs on).
  ticks(30);
  const float x = rootX(red);
  ticks(60);
  EXPECT_NEAR(rootX(red), x, 0.3f);
  // Plugged in again, it plays again.
  Pads::queueConnect(0, "first pad");
  ticks(1);
  press(0, PadButton::RightShoulder, true);
  EXPECT_TRUE(red->attackR1);
}

TEST_F(Controls, StartPausesTheFightAndContinuesItAsEscapeDoes) {
  start(2);
  Pads::queueConnect(1, "second pad");
  ticks(130);
  gamecontrol* g = gc();
  ASSERT_TRUE(g && g->startBool);
  press(1, PadButton::Start, true);
  press(1, PadButton::Start, false);
  ticks(12);
  EXPECT_TRUE(g->isGamePaused);
  EXPECT_FALSE(fighter(1)->startBool);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  // While paused the pads work the panel, not the fighters.
  press(1, PadButton::RightShoulder, true);
  EXPECT_FALSE(fighter(2)->attackR2);
  press(1, PadButton::RightShoulder, false);
  press(1, PadButton::Start, true);
  press(1, PadButton::Start, false);
  ticks(12);
  EXPECT_FALSE(g->isGamePaused);
  EXPECT_TRUE(fighter(1)->startBool && fighter(2)->startBool);
  EXPECT_GT(Time::timeScale(), 0);
}

TEST_F(Controls, CountedPunchesRumbleTheStruckSideAndTheVibrationSettingSilencesThem) {
  std::vector<RumbleRequest> asked;
  setRumbleHandler([&](const RumbleRequest& r) {
    asked.push_back(r);
    return true;
  });
  start(2, "c@0-30,w@0-30");
  ticks(60 * 12);
  const int blueHits = count("\"ev\":\"hit\",\"frame\"");
  ASSERT_GT(blueHits, 2);
  ASSERT_FALSE(asked.empty());
  int punches = 0, knockOuts = 0, wrong = 0;
  for (const RumbleRequest& r : asked) {
    wrong += r.player != 2;  // only Blue is struck
    if (r.strength == 0.35f && r.seconds == 0.12f) ++punches;
    else if (r.strength == 0.9f && r.seconds == 0.4f) ++knockOuts;
    else ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  // Every counted punch rumbles; the one that empties Blue's bar is a
  // knock-out and gives the knock-out's longer rumble.
  ASSERT_EQ(count("\"ev\":\"ko\""), 1);
  EXPECT_EQ(knockOuts, 1);
  EXPECT_EQ(punches + knockOuts, count("\"side\":\"blue\""));
  std::printf("[figure] 10 s of Red punching: %d punch rumbles, %d knock-out rumbles, all for Blue's pads\n", punches,
              knockOuts);

  // Vibration off on the settings panel: the punches land, nothing rumbles.
  auto* page = Engine::get().findComponent<controlsPage>();
  ASSERT_NE(page, nullptr);
  page->vibrateOff();
  EXPECT_EQ(prefkeys::vibrationOnOffInt.read(), 0);
  asked.clear();
  start(2, "c@0-30,w@0-30");  // the setting is stored: a new fight keeps it
  ticks(60 * 8);
  EXPECT_GT(count("\"side\":\"blue\""), punches);
  EXPECT_TRUE(asked.empty());
}

TEST_F(Controls, ARedRightPunchReboundOnTheControlsPagePunchesAfterARestartAndTheOldKeyDoesNot) {
  start(2);
  ticks(130);
  // Paused, the settings panel open, its controls page shown.
  gc()->pauseFight();
  gc()->openSettingsPanel();
  auto* page = Engine::get().findComponent<controlsPage>();
  ASSERT_NE(page, nullptr);
  page->open();
  page->choose(3);  // Red's right punch
  Input::queueKey("e", true);
  ticks(1);
  Input::queueKey("e", false);
  ticks(1);
  EXPECT_EQ(keys::bound(*keys::find("punchRight1")), "e");
  EXPECT_EQ(page->message->text, "Red's right punch: E");
  EXPECT_EQ(fighter(1)->punchRight1, "e");  // the fighter in the scene takes it at once
  EXPECT_EQ(redHint(), "RED   Z ◀   C ▶   S / E punch") << "the HUD names the new key at the next frame";
  // A key another binding has is refused, and the page says whose it is.
  page->choose(2);
  Input::queueKey("up", true);
  ticks(1);
  Input::queueKey("up", false);
  EXPECT_EQ(page->message->text, "↑ is Blue's right punch already");
  EXPECT_EQ(keys::bound(*keys::find("punchLeft1")), "s");
  EXPECT_EQ(page->waitingFor(), 2);  // still waiting for a key it can take
  Input::queueKey("escape", true);
  ticks(1);
  Input::queueKey("escape", false);
  ticks(1);
  EXPECT_EQ(page->waitingFor(), -1);
  EXPECT_EQ(keys::bound(*keys::find("punchLeft1")), "s");
  // That Escape was the page's: the fight stays paused.
  ticks(12);
  EXPECT_TRUE(gc()->isGamePaused);
  rt.reset();

  // Restarted: e punches with Red's right arm, w does nothing.
  auto punchedRight = [&](const std::string& script) {
    start(2, script);
    bool punched = false;
    for (int i = 0; i < 60 * 4; ++i) {
      rt->frame();
      if (TovController* red = fighter(1)) punched = punched || red->inPunchRight1;
    }
    return punched;
  };
  EXPECT_TRUE(punchedRight("e@2.5-3.5"));
  EXPECT_FALSE(punchedRight("w@2.5-3.5"));
  // The game's own keys keep their meaning: Blue's up is Blue's.
  EXPECT_EQ(prefkeys::whatplayer.read(), 2);

  // Reset: the default keys again, stored and in the scene's fighters.
  page = Engine::get().findComponent<controlsPage>();
  ASSERT_NE(page, nullptr);
  page->resetKeys();
  for (const keys::Binding& b : keys::kBindings) EXPECT_EQ(keys::bound(b), b.pref->def) << b.id;
  EXPECT_EQ(fighter(1)->punchRight1, "w");
  ticks(1);
  EXPECT_EQ(redHint(), "RED   Z ◀   C ▶   S / W punch");
  EXPECT_TRUE(punchedRight("w@2.5-3.5"));
}

// The main menu with a pad: the d-pad moves a shown focus ring down the
// menu's buttons, A presses the focused one, B takes a panel's back
// button; in the settings the focus comes onto the panel's controls and
// left / right move a focused slider.
TEST_F(Controls, APadWorksTheMainMenuAndTheSettingsPanel) {
  RunOptions o;
  o.scene = "1_mainMenu";
  o.seed = 1;
  launch(o);
  Engine& e = Engine::get();
  SceneObject* menu = e.findByPath("/MainMenu/Ui/MenuPanel");
  SceneObject* settings = e.findByPath("/MainMenu/Settings/Panel");
  SceneObject* howTo = e.findByPath("/MainMenu/Ui/HowToPlayPanel");
  ASSERT_TRUE(menu && settings && howTo);
  for (int i = 0; i < 60 * 5 && !menu->activeInHierarchy(); ++i) ticks(1);
  ASSERT_TRUE(menu->activeInHierarchy());
  Pads::queueConnect(0, "pad");
  ticks(1);
  UiSystem& ui = UiSystem::get();
  auto tap = [&](PadButton b) {
    press(0, b, true);
    press(0, b, false);
  };
  auto focusedName = [&] { return ui.focused() ? ui.focused()->name : std::string("none"); };
  EXPECT_FALSE(ui.focusShown());
  tap(PadButton::DpadDown);  // the first use focuses the first control
  EXPECT_TRUE(ui.focusShown());
  EXPECT_EQ(focusedName(), "Play");
  tap(PadButton::DpadDown);
  EXPECT_EQ(focusedName(), "HowToPlay");
  tap(PadButton::A);
  EXPECT_TRUE(howTo->activeInHierarchy());
  EXPECT_FALSE(menu->activeInHierarchy());
  tap(PadButton::B);
  EXPECT_FALSE(howTo->activeInHierarchy());
  EXPECT_TRUE(menu->activeInHierarchy());

  ui.setFocus(e.findByPath("/MainMenu/Ui/MenuPanel/Settings"));
  tap(PadButton::A);
  ASSERT_TRUE(settings->activeInHierarchy());
  ticks(1);
  // The focus has come onto the panel; walk it to the music slider.
  ASSERT_NE(ui.focused(), nullptr);
  SceneObject* sliderObj = e.findByPath("/MainMenu/Settings/Panel/Box/MusicSlider");
  for (int i = 0; i < 8 && ui.focused() != sliderObj; ++i) tap(PadButton::DpadDown);
  ASSERT_EQ(ui.focused(), sliderObj) << focusedName();
  UiSlider* slider = sliderObj->getComponent<UiSlider>();
  const float before = slider->value();
  tap(PadButton::DpadRight);
  EXPECT_FLOAT_EQ(slider->value(), before + 5);  // a twentieth of 0..100
  tap(PadButton::B);
  EXPECT_FALSE(settings->activeInHierarchy());
  EXPECT_TRUE(menu->activeInHierarchy());
  EXPECT_FLOAT_EQ(prefkeys::whatmusic.read(), before + 5);  // stored as the back button does
  // A pointer press hides the ring.
  ui.pointerDown(0, 5, 5);
  ui.pointerUp(0, 5, 5);
  ticks(1);
  EXPECT_FALSE(ui.focusShown());
}

}  // namespace
}  // namespace rr::test
