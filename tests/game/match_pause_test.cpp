// Pause, continue and the in-fight settings on the match controller's small
// rig, and the game speed applier: the time stop 0.1 s after a pause, a
// continue that gives physics back its step, the stored mass from the first
// frame and a new one that reaches the fighters 0.2 s after a continue, the music applied when the panel closes, the
// Escape key, and one speed applier across scene loads.
#include <gtest/gtest.h>

#include "fighter/botController.h"
#include "frontend/settingsPanel.h"
#include "frontend_rig.h"
#include "match/timeControl.h"
#include "match_rig.h"

namespace rr::test {
namespace {

// The match rig with the pause control, the pause and settings panels, the
// settings panel component and the fight music.
struct PauseRig : MatchRig {
  SceneObject *pauseButton, *pausePanel, *settingsObj, *bars;
  settingsPanel* panel;
  AudioSource* music;
  explicit PauseRig(int mode = 2) : MatchRig(mode) {
    Engine& e = Engine::get();
    pauseButton = &e.createObject("PauseButton");
    pausePanel = &e.createObject("PausePanel");
    pausePanel->setActive(false);
    settingsObj = &e.createObject("SettingsPanel");
    settingsObj->setActive(false);
    bars = &e.createObject("Bars");
    panel = e.createObject("Settings").addComponent<settingsPanel>();
    music = e.createObject("Music").addComponent<AudioSource>();
    gc->pausebuttonGame = pauseButton;
    gc->pausePanel = pausePanel;
    gc->settingsPanel = settingsObj;
    gc->healthPanel = bars;
    gc->settingspanel = panel;
    gc->music = music;
    e.activatePending();
  }
  static void pressEscape() {
    Input::setKey("escape", true);
    Engine::get().runTick();
    Input::setKey("escape", false);
  }
  void running() { runFor(2.1); }  // the fighters have started
  // Frames while game time may stop (a pause stops it 0.1 s in).
  static void frames(int n) {
    for (int i = 0; i < n; ++i) Engine::get().runTick();
  }
};

TEST(Pause, PauseStopsTheFightersAtOnceAndGameTimeATenthOfASecondLater) {
  PauseRig rig;
  rig.running();
  rig.gc->pauseFight();
  EXPECT_FALSE(rig.gc->startBool || rig.red->startBool || rig.blue->startBool);
  EXPECT_TRUE(MatchState::isGamePaused);
  EXPECT_TRUE(rig.gc->ispause);
  EXPECT_TRUE(rig.pausePanel->activeSelf());
  EXPECT_FALSE(rig.pauseButton->activeSelf());
  PauseRig::frames(5);  // 0.083 s
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  PauseRig::frames(1);  // 0.1 s
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0);
  const double t = Time::timeAsDouble();
  for (int i = 0; i < 60; ++i) Engine::get().runTick();
  EXPECT_EQ(Time::timeAsDouble(), t);  // game time stands still; frames go on
}

TEST(Pause, ContinueThenSetTimeRunsTheSameFightAtTheStoredSpeedWithPhysicsAgain) {
  struct Case {
    float speed;  // stored
  } cases[] = {{1}, {0.5f}, {1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    PauseRig rig;
    prefkeys::whatspeed.write(c.speed);
    rig.running();
    rig.gc->pauseFight();
    PauseRig::frames(12);
    ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    rig.gc->continueFight();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);  // continue alone: scale 1, physics still stopped
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0);
    rig.gc->setTime();  // as the continue control does next
    EXPECT_FLOAT_EQ(Time::timeScale(), c.speed);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * c.speed);
    EXPECT_TRUE(rig.gc->startBool && rig.red->startBool && rig.blue->startBool);
    EXPECT_FALSE(MatchState::isGamePaused);
    EXPECT_FALSE(rig.pausePanel->activeSelf());
    EXPECT_TRUE(rig.pauseButton->activeSelf());
    EXPECT_FALSE(rig.gc->endFight);
    EXPECT_TRUE(rig.loads.empty());  // the same fight goes on
  }
}

TEST(Pause, AContinueSoonAfterAPauseIsNotUndoneByItsTimeStop) {
  PauseRig rig;
  rig.running();
  rig.gc->pauseFight();
  MatchRig::runFor(0.05);
  rig.gc->continueFight();
  rig.gc->setTime();
  MatchRig::runFor(0.5);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

// The stored mass acts from the fight's first physics step on (the first
// frame's steps come before it), not only once a pause has been continued.
TEST(Pause, TheStoredMassReachesTheFightersOfTheModeFromTheFirstFrame) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    PauseRig rig(mode);
    botController* bot = Engine::get().createObject("Bot").addComponent<botController>();
    rig.gc->bot = bot;
    prefkeys::whatmass.write(5);
    Engine::get().activatePending();
    PauseRig::frames(1);
    EXPECT_FLOAT_EQ(rig.gc->charactersMass, 5);
    EXPECT_FLOAT_EQ(rig.red->massforce, 0.4f);
    EXPECT_FLOAT_EQ(rig.blue->massforce, mode == 2 ? 0.4f : 0);
    EXPECT_FLOAT_EQ(bot->massforce, mode == 1 ? 0.4f : 0);
  }
}

TEST(Pause, ANewMassReachesTheFightersOnlyTwoTenthsOfASecondAfterTheFightContinues) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    PauseRig rig(mode);
    botController* bot = Engine::get().createObject("Bot").addComponent<botController>();
    rig.gc->bot = bot;
    Engine::get().activatePending();
    rig.running();
    rig.red->massforce = rig.blue->massforce = bot->massforce = 7;
    rig.gc->pauseFight();
    PauseRig::frames(12);
    prefkeys::whatmass.write(4);  // the settings panel, saved
    rig.gc->continueFight();
    rig.gc->setTime();
    PauseRig::frames(11);  // 0.183 s
    EXPECT_FLOAT_EQ(rig.red->massforce, 7);
    PauseRig::frames(1);  // 0.2 s
    EXPECT_FLOAT_EQ(rig.gc->charactersMass, 4);
    EXPECT_FLOAT_EQ(rig.red->massforce, 0.5f);
    EXPECT_FLOAT_EQ(rig.blue->massforce, mode == 2 ? 0.5f : 7);
    EXPECT_FLOAT_EQ(bot->massforce, mode == 1 ? 0.5f : 7);
  }
}

TEST(Pause, TheSettingsPanelOverAPausedFightAppliesTheMusicWhenItCloses) {
  PauseRig rig;
  rig.running();
  rig.gc->pauseFight();
  PauseRig::frames(12);
  rig.gc->openSettingsPanel();
  EXPECT_TRUE(rig.settingsObj->activeSelf());
  EXPECT_FALSE(rig.pausePanel->activeSelf() || rig.bars->activeSelf());
  EXPECT_TRUE(rig.panel->inSettingsBool);
  rig.panel->musicVolume = 80;  // as its slider would leave it
  rig.gc->closeSettingsPanel();
  EXPECT_FLOAT_EQ(prefkeys::whatmusic.read(), 80);
  EXPECT_FLOAT_EQ(rig.music->volume, 80 * 0.0015f);
  EXPECT_FLOAT_EQ(rig.gc->musicVolume, 80);
  EXPECT_FALSE(rig.settingsObj->activeSelf());
  EXPECT_TRUE(rig.pausePanel->activeSelf() && rig.bars->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);  // still paused
}

TEST(Pause, EscapePausesARunningFightAndContinuesAPausedOneATenthOfASecondLater) {
  PauseRig rig;
  rig.running();
  PauseRig::pressEscape();
  EXPECT_TRUE(rig.gc->startBool);
  MatchRig::runFor(0.1);
  EXPECT_FALSE(rig.gc->startBool);
  EXPECT_TRUE(MatchState::isGamePaused);
  PauseRig::frames(12);
  ASSERT_FLOAT_EQ(Time::timeScale(), 0);
  // Paused, game time stands still: the wait is a tenth of a second of real time.
  PauseRig::pressEscape();
  for (int i = 0; i < 5; ++i) Engine::get().runTick();
  EXPECT_TRUE(MatchState::isGamePaused);
  for (int i = 0; i < 2; ++i) Engine::get().runTick();
  EXPECT_FALSE(MatchState::isGamePaused);
  EXPECT_TRUE(rig.gc->startBool && rig.red->startBool);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);  // physics runs again
}

TEST(Pause, EscapeOverTheOpenSettingsPanelClosesItAndContinues) {
  PauseRig rig;
  rig.running();
  rig.gc->pauseFight();
  PauseRig::frames(12);
  rig.gc->openSettingsPanel();
  rig.panel->musicVolume = 30;
  PauseRig::pressEscape();
  PauseRig::frames(8);
  EXPECT_FALSE(rig.settingsObj->activeSelf());
  EXPECT_FALSE(rig.pausePanel->activeSelf());
  EXPECT_TRUE(rig.bars->activeSelf());
  EXPECT_FLOAT_EQ(prefkeys::whatmusic.read(), 30);
  EXPECT_FALSE(MatchState::isGamePaused);
}

TEST(Pause, EscapeDoesNothingDuringTheCountdownOrInASceneWithoutAMatch) {
  for (bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "no match" : "countdown");
    PauseRig rig;
    rig.gc->menubool = menu;
    MatchRig::runFor(0.5);
    PauseRig::pressEscape();
    MatchRig::runFor(0.5);
    EXPECT_FALSE(rig.gc->startBool || rig.red->startBool);
    EXPECT_FALSE(MatchState::isGamePaused);
    EXPECT_FALSE(rig.pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  }
}

TEST(GameSpeed, TheStoredSpeedBecomesTheTimeScaleWithAPhysicsStepToMatch) {
  struct Case {
    const char* what;
    float stored;  // < 0: none
    float scale;
  } cases[] = {{"empty store", -1, 1},
               {"half", 0.5f, 0.5f},
               {"faster", 1.5f, 1.5f},
               {"zero is no speed", 0, 1},
               {"4: no fight could be decided", 4, 1},
               {"just below the settings' range", 0.45f, 1},
               {"just above it", 1.55f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontRig rig;
    if (c.stored >= 0) prefkeys::whatspeed.write(c.stored);
    timeControl* tc = FrontRig::make("GameSpeed").addComponent<timeControl>();
    FrontRig::live();
    FrontRig::tick();
    EXPECT_FLOAT_EQ(Time::timeScale(), c.scale);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * c.scale);
    EXPECT_FLOAT_EQ(tc->actualTime, c.scale);
    EXPECT_FLOAT_EQ(tc->fixedtime, 0.02f * c.scale);
    EXPECT_FLOAT_EQ(timeControl::currentTime, c.scale);
    // Outside the range: one warning, however often the speed is applied.
    timeControl::FindTime();
    timeControl::FindTime();
    EXPECT_EQ(rig.warnings.size(), c.scale == c.stored || c.stored < 0 ? 0u : 1u);
  }
}

TEST(GameSpeed, ALaterScenesCopyAppliesTheSpeedOnceMoreAndRemovesItself) {
  FrontRig rig("Intro");
  rig.builders["1_mainMenu"] = [](Engine&) { FrontRig::make("GameSpeed").addComponent<timeControl>(); };
  timeControl* first = FrontRig::make("GameSpeed").addComponent<timeControl>();
  const uint64_t firstId = first->id();
  FrontRig::live();
  FrontRig::tick();
  prefkeys::whatspeed.write(0.5f);
  Time::setTimeScale(1);  // as a continue would leave it
  Engine::get().loadScene("1_mainMenu");
  FrontRig::tick(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  std::vector<timeControl*> alive = Engine::get().findComponents<timeControl>();
  ASSERT_EQ(alive.size(), 1u);
  EXPECT_EQ(alive[0]->id(), firstId);  // the first one lives on across the load
}

}  // namespace
}  // namespace rr::test
