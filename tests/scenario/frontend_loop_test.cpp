// The whole game loop on the content as it ships, headless on the fixed
// clock: pointer presses and releases on the real buttons, found by their
// object paths and sent through the UI's own pointer step. Intro → menu →
// settings → two players → loading → fights until the fifth win → winner
// scene → menu, then a restart of the program with the same preferences
// folder, and a pause from the HUD's control and from Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/events.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "scenario/game_loop.h"
#include "scenario/scenario.h"

namespace rr::test {
namespace {

const std::string kSettings = "/MainMenu/Settings/Panel/Box/";

TEST_F(GameLoop, FromTheIntroThroughAWholeTwoPlayerMatchBackToTheMenuAndSettingsThatLastARestart) {
  launch();
  ASSERT_EQ(scene(), "Intro");  // the build order's first scene
  frames(2);
  click("/Ui/Start/Play");
  ASSERT_TRUE(waitScene("1_mainMenu", 5));
  EXPECT_NEAR(Time::timeAsDouble(), 4.7 + 3.0 / 60, 0.05);  // 4.7 s after the press
  ASSERT_TRUE(runUntil(2, [] { return shown("/MainMenu/Ui/MenuPanel"); }));
  EXPECT_EQ(count("showBanner"), 1);

  // Settings: music to 80, sound off, back.
  click("/MainMenu/Ui/MenuPanel/Settings");
  ASSERT_TRUE(shown("/MainMenu/Settings/Panel"));
  EXPECT_EQ(slider(kSettings + "MusicSlider"), 50);
  click(kSettings + "MusicSlider/Track", 0.8f);
  frames(1);
  EXPECT_EQ(slider(kSettings + "MusicSlider"), 80);
  EXPECT_FLOAT_EQ(Engine::get().find("BgPlayMusic")->getComponent<AudioSource>()->volume, 80 * 0.0015f);
  click(kSettings + "On");
  EXPECT_TRUE(shown(kSettings + "Off"));
  click(kSettings + "Back");
  EXPECT_FALSE(shown("/MainMenu/Settings/Panel"));
  EXPECT_FLOAT_EQ(prefkeys::whatmusic.read(), 80);
  EXPECT_EQ(prefkeys::soundOnOffInt.read(), 0);

  // Two players: the loading scene, 3 s, the fight scene.
  click("/MainMenu/Ui/MenuPanel/Play");
  click("/MainMenu/Ui/PlayPanel/TwoPlayers");
  ASSERT_TRUE(waitScene("LoadingScene", 1));
  const double loading = Time::timeAsDouble();
  EXPECT_TRUE(shown("/Ui/LoadingPanel/Player2"));
  EXPECT_FALSE(shown("/Ui/LoadingPanel/Cpu"));
  ASSERT_TRUE(waitScene("2_twoPlayer", 4));
  EXPECT_NEAR(Time::timeAsDouble() - loading, 3, 0.05);
  EXPECT_EQ(count("\"kind\":\"interstitial\""), 1);

  // The first fight for real: Red walks in and punches a Blue that stands.
  Input::setKey("c", true);
  Input::setKey("w", true);
  ASSERT_TRUE(runUntil(90, [&] { return count("\"ev\":\"fight\"") == 1; }));
  Input::setKey("c", false);
  Input::setKey("w", false);
  EXPECT_EQ(count("\"winner\":\"red\",\"fight\":0"), 1);
  const int loads = count("\"name\":\"2_twoPlayer\"");
  ASSERT_TRUE(runUntil(3.2, [&] { return count("\"name\":\"2_twoPlayer\"") > loads; }));  // the next fight
  // Fights two to five: each decided by the match controller's own health
  // call, as a hit detector makes it.
  for (int fight = 1; fight <= 4; ++fight) {
    SCOPED_TRACE(fight);
    run(2.2);
    gamecontrol* g = Engine::get().findComponent<gamecontrol>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->fightNumber(), fight);
    g->reduceBlueHealth(100);
    const std::string next = fight < 4 ? "\"name\":\"2_twoPlayer\"" : "\"name\":\"WinnerScene\"";
    const int before = count(next);
    ASSERT_TRUE(runUntil(3.2, [&] { return count(next) > before; }));
  }
  EXPECT_EQ(count("\"ev\":\"match\",\"frame\""), 1);
  frames(2);
  EXPECT_TRUE(shown("/Ui/RedWon"));
  EXPECT_FALSE(shown("/Ui/BlueWon"));
  AudioSource* music = Engine::get().find("BgPlayMusic")->getComponent<AudioSource>();
  EXPECT_TRUE(music->isPlaying());  // started again by the winner scene
  const uint64_t plays = music->playCount();
  click("/Ui/Controls/Menu");
  ASSERT_TRUE(waitScene("1_mainMenu", 1));
  frames(2);
  EXPECT_EQ(music->playCount(), plays);  // plays on, not restarted

  // A slower game: applied when the panel closes, forgotten at quit.
  ASSERT_TRUE(runUntil(2, [] { return shown("/MainMenu/Ui/MenuPanel"); }));
  click("/MainMenu/Ui/MenuPanel/Settings");
  EXPECT_TRUE(shown(kSettings + "Off"));  // as stored
  click(kSettings + "SpeedSlider/Track", 0);
  click(kSettings + "Back");
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  quit();
  const std::string file = prefsFile();
  EXPECT_NE(file.find("whatspeed\t1\n"), std::string::npos) << file;
  EXPECT_NE(file.find("whatmusic\t80\n"), std::string::npos) << file;
  EXPECT_NE(file.find("soundOnOffInt\t0\n"), std::string::npos) << file;

  // The program again: through the intro's play button the settings stay.
  launch();
  frames(2);
  click("/Ui/Start/Play");
  ASSERT_TRUE(waitScene("1_mainMenu", 5));
  ASSERT_TRUE(runUntil(2, [] { return shown("/MainMenu/Ui/MenuPanel"); }));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  click("/MainMenu/Ui/MenuPanel/Settings");
  EXPECT_EQ(slider(kSettings + "MusicSlider"), 80);
  EXPECT_EQ(slider(kSettings + "SpeedSlider"), 1);
  EXPECT_TRUE(shown(kSettings + "Off"));
  EXPECT_TRUE(Engine::get().find("BgPlayMusic")->getComponent<AudioSource>()->mute);  // sound off mutes the music
}

// ONE PLAYER asks for the computer fighter's level: the stored one ticked,
// BACK to the play panel, a level button stores it and starts the match. The
// loading screen names it, the fight plays that level's brain alone, PLAY
// AGAIN keeps it, and so does the next launch.
TEST_F(GameLoop, OnePlayerAsksForTheLevelWhichTheMatchPlaysPlayAgainKeepsAndARestartRemembers) {
  const std::string panel = "/MainMenu/Ui/LevelPanel";
  launch("1_mainMenu");
  ASSERT_TRUE(runUntil(3, [] { return shown("/MainMenu/Ui/MenuPanel"); }));
  click("/MainMenu/Ui/MenuPanel/Play");
  click("/MainMenu/Ui/PlayPanel/OnePlayer");
  EXPECT_EQ(scene(), "1_mainMenu") << "no match before the level is chosen";
  EXPECT_TRUE(shown(panel));
  EXPECT_FALSE(shown("/MainMenu/Ui/PlayPanel"));
  EXPECT_TRUE(shown(panel + "/Normal/Mark")) << "a first launch plays NORMAL";
  EXPECT_FALSE(shown(panel + "/Easy/Mark") || shown(panel + "/Hard/Mark"));
  click(panel + "/Back");
  EXPECT_TRUE(shown("/MainMenu/Ui/PlayPanel"));
  EXPECT_FALSE(shown(panel));
  click("/MainMenu/Ui/PlayPanel/OnePlayer");
  // A pad (or the keys that work its focus ring) reaches the levels too: B
  // goes back, down from EASY to HARD and A chooses it.
  UiSystem& ui = UiSystem::get();
  ui.cancel();
  frames(1);
  EXPECT_TRUE(shown("/MainMenu/Ui/PlayPanel") && !shown(panel));
  click("/MainMenu/Ui/PlayPanel/OnePlayer");
  ui.setFocus(Engine::get().findByPath(panel + "/Easy"));
  ui.navigate(UiSystem::Nav::Down);
  ui.navigate(UiSystem::Nav::Down);
  ASSERT_EQ(ui.focused(), Engine::get().findByPath(panel + "/Hard"));
  ui.submitDown();
  ui.submitUp();
  frames(1);
  EXPECT_EQ(prefkeys::whatlevel.read(), 3);

  // The loading screen names it; the fight plays HARD's brain alone.
  auto toTheFight = [&] {
    ASSERT_TRUE(waitScene("LoadingScene", 1));
    frames(1);
    ASSERT_TRUE(shown("/Ui/LoadingPanel/Cpu/Level"));
    EXPECT_EQ(Engine::get().findByPath("/Ui/LoadingPanel/Cpu/Level")->getComponent<UiText>()->text, "HARD");
    ASSERT_TRUE(waitScene("3_singlePlayer", 4));
    frames(1);
    EXPECT_TRUE(shown("/BotBrainHard"));
    EXPECT_FALSE(shown("/BotBrain") || shown("/BotBrainNormal"));
  };
  toTheFight();
  // Five fights to Red, each decided by the match controller's own health call.
  for (int fight = 0; fight < 5; ++fight) {
    SCOPED_TRACE(fight);
    run(2.2);
    Engine::get().findComponent<gamecontrol>()->reduceBlueHealth(100);
    const std::string next = fight < 4 ? "\"name\":\"3_singlePlayer\"" : "\"name\":\"WinnerScene\"";
    const int before = count(next);
    ASSERT_TRUE(runUntil(3.2, [&] { return count(next) > before; }));
  }
  frames(2);
  click("/Ui/Controls/OnePlayer");  // PLAY AGAIN, one player
  toTheFight();
  EXPECT_EQ(prefkeys::whatlevel.read(), 3);

  // The next launch remembers it.
  quit();
  launch("1_mainMenu");
  ASSERT_TRUE(runUntil(3, [] { return shown("/MainMenu/Ui/MenuPanel"); }));
  click("/MainMenu/Ui/MenuPanel/Play");
  click("/MainMenu/Ui/PlayPanel/OnePlayer");
  EXPECT_TRUE(shown(panel + "/Hard/Mark"));
  EXPECT_FALSE(shown(panel + "/Normal/Mark"));
}

TEST_F(GameLoop, TheMenusFightersSparByThemselvesInTheMiddleOfTheRing) {
  launch("1_mainMenu");
  TovController *red = nullptr, *blue = nullptr;
  for (auto* f : Engine::get().findComponents<TovController>()) (f->playerint == 1 ? red : blue) = f;
  ASSERT_TRUE(red && blue);
  int samples = 0, apart = 0, near = 0, redPunches = 0, bluePunches = 0;
  bool redWas = false, blueWas = false;
  float farthest = 0;
  runUntil(30, [&] {
    const bool r = red->attackL1 || red->attackR1, b = blue->attackL2 || blue->attackR2;
    redPunches += r && !redWas;
    bluePunches += b && !blueWas;
    redWas = r;
    blueWas = b;
    if (Time::frameCount() % 30 == 0) {
      const float rx = red->Root->transform().position().x, bx = blue->Root->transform().position().x;
      ++samples;
      apart += rx < bx;
      near += bx - rx < 1.6f;
      farthest = std::max({farthest, std::fabs(rx), std::fabs(bx)});
    }
    return false;
  });
  std::printf(
      "[figure] menu sparring, 30 s: %d and %d attacks (Red, Blue), roots under 1.6 m apart in %d of %d samples, "
      "at most %.2f m from the middle\n",
      redPunches, bluePunches, near, samples, static_cast<double>(farthest));
  // Face to face, Red on the left most of the time: a clinch can turn them
  // round for a few seconds (within 30 s a third of seeds do, on any build
  // of the physics), so the share is what is tested, not every sample.
  EXPECT_GT(apart, samples * 3 / 4);
  EXPECT_GT(near, samples * 3 / 4);
  EXPECT_LT(farthest, 2.5f);  // inside the ropes
  EXPECT_GT(redPunches, 40);
  EXPECT_GT(bluePunches, 40);
  EXPECT_TRUE(red->balanced && blue->balanced);
}

TEST_F(GameLoop, APauseFromTheHudOrEscapeHoldsTheFightAndContinueGoesOnWithTheSameFight) {
  Prefs::get().open(dir.string());
  prefkeys::whatplayer.write(2);
  launch("2_twoPlayer");
  Input::setKey("c", true);
  run(3);
  Input::setKey("c", false);
  TovController* red = nullptr;
  for (auto* f : Engine::get().findComponents<TovController>())
    if (f->playerint == 1) red = f;
  ASSERT_NE(red, nullptr);
  gamecontrol* g = Engine::get().findComponent<gamecontrol>();
  auto pauseWith = [&](bool escape) {
    if (escape) {
      Input::queueKey("escape", true);  // as the window passes a key on
      Input::queueKey("escape", false);
    } else {
      click("/Hud/Top/Fight/Pause");
    }
    frames(14);  // Escape waits 0.1 s, the pause 0.1 s more
  };
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "the pause control");
    pauseWith(escape);
    ASSERT_TRUE(shown("/Pause/Panel"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    const Vec3 at = red->Root->transform().position();
    const double t = Time::timeAsDouble();
    AudioSource* crowd = Engine::get().findByPath("/Sounds/Crowd")->getComponent<AudioSource>();
    frames(120);  // two seconds of real time
    EXPECT_EQ(Time::timeAsDouble(), t);
    EXPECT_EQ(red->Root->transform().position().x, at.x);  // the fighters stand still
    EXPECT_TRUE(crowd->isPlaying());                       // the sound goes on
    EXPECT_FALSE(shown("/Hud/Top/Fight/Pause"));
    if (escape) {
      Input::queueKey("escape", true);  // as the window passes a key on
      Input::queueKey("escape", false);
      frames(8);
    } else {
      click("/Pause/Panel/Box/Continue");
    }
    EXPECT_FALSE(shown("/Pause/Panel"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Engine::get().findComponent<gamecontrol>(), g);  // the same fight
    Input::setKey("c", true);
    run(1.5);
    Input::setKey("c", false);
    EXPECT_GT(red->Root->transform().position().x, at.x + 0.1f);  // and Red walks again
  }
  // The settings over the paused fight, and back.
  click("/Hud/Top/Fight/Pause");
  frames(12);
  click("/Pause/Panel/Box/Settings");
  EXPECT_TRUE(shown("/Settings/Panel"));
  EXPECT_FALSE(shown("/Pause/Panel") || shown("/Hud/Bars"));
  click("/Settings/Panel/Box/MusicSlider/Track", 0.2f);
  click("/Settings/Panel/Box/Back");
  EXPECT_TRUE(shown("/Pause/Panel") && shown("/Hud/Bars"));
  EXPECT_FLOAT_EQ(Engine::get().findByPath("/Sounds/Music")->getComponent<AudioSource>()->volume, 20 * 0.0015f);
  // Menu from the pause panel: the stored speed again, then the main menu.
  click("/Pause/Panel/Box/Menu");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  ASSERT_TRUE(waitScene("1_mainMenu", 1));
}

TEST_F(GameLoop, APausedOnePlayerFightHoldsTheComputerFighterTooAndContinueStartsItAgain) {
  launch("3_singlePlayer");  // an empty store: one player
  run(4);
  botController* bot = Engine::get().findComponent<botController>();
  ASSERT_NE(bot, nullptr);
  ASSERT_TRUE(bot->startBool);
  Input::queueKey("escape", true);
  Input::queueKey("escape", false);
  frames(14);
  ASSERT_FLOAT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(bot->startBool);
  const Vec3 at = bot->Root->transform().position();
  frames(60);
  EXPECT_EQ(bot->Root->transform().position().x, at.x);
  click("/Pause/Panel/Box/Continue");
  EXPECT_TRUE(bot->startBool);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  run(2);
  EXPECT_NE(bot->Root->transform().position().x, at.x);  // it moves on
}

}  // namespace
}  // namespace rr::test

namespace rr::test {
namespace {

// Keys held through a pause (a player who keeps a finger on them, or pauses
// mid-punch) must not pile up pushes that throw the fighters when the fight
// goes on: each side moves on at a walking pace.
TEST_F(GameLoop, KeysHeldThroughAPauseDoNotThrowTheFightersWhenItGoesOn) {
  Prefs::get().open(dir.string());
  prefkeys::whatplayer.write(2);
  launch("2_twoPlayer");
  run(3);
  TovController* red = nullptr;
  TovController* blue = nullptr;
  for (auto* f : Engine::get().findComponents<TovController>()) (f->playerint == 1 ? red : blue) = f;
  ASSERT_TRUE(red && blue);
  Input::setKey("c", true);
  Input::setKey("left", true);
  run(0.5);
  Input::setKey("w", true);   // Red's right punch, held out
  Input::setKey("up", true);  // and Blue's
  run(0.2);
  click("/Hud/Top/Fight/Pause");
  frames(14);
  ASSERT_FLOAT_EQ(Time::timeScale(), 0);
  frames(600);  // ten seconds of real time, the keys still held
  const Vec3 r0 = red->Root->transform().position(), b0 = blue->Root->transform().position();
  click("/Pause/Panel/Box/Continue");
  run(0.3);
  EXPECT_LT((red->Root->transform().position() - r0).magnitude(), 0.5f);
  EXPECT_LT((blue->Root->transform().position() - b0).magnitude(), 0.5f);
  for (const char* k : {"c", "left", "w", "up"}) Input::setKey(k, false);
}

}  // namespace
}  // namespace rr::test

namespace rr::test {
namespace {

// The computer fighter paused in the middle of a walk keeps its walk button
// down (its walks last game time); its walking pushes must not pile up
// through the pause and throw both fighters across the ring when it goes on.
TEST_F(GameLoop, TheComputerFighterPausedMidWalkDoesNotThrowTheFightersWhenTheFightGoesOn) {
  launch("3_singlePlayer");  // an empty store: one player
  run(4);
  botController* bot = Engine::get().findComponent<botController>();
  TovController* red = Engine::get().findComponent<TovController>();
  ASSERT_TRUE(bot && red);
  Input::queueKey("escape", true);
  Input::queueKey("escape", false);
  frames(14);
  ASSERT_FLOAT_EQ(Time::timeScale(), 0);
  bot->left2 = true;  // mid-walk towards Red, as its brain leaves it
  // Its brain's punches would push Red back as they land: only the walk here.
  for (SceneObject* brain : Engine::get().findComponent<gamecontrol>()->levelBrains) brain->setActive(false);
  bot->attackL2PressUp();
  bot->attackR2PressUp();
  frames(600);  // ten seconds of real time
  const Vec3 r0 = red->Root->transform().position(), b0 = bot->Root->transform().position();
  click("/Pause/Panel/Box/Continue");
  run(0.3);
  bot->left2 = false;
  // Thrown would be metres; going on with the fight moves them up to 0.8 m
  // in 0.3 s (as much as the solver's iterations or warm start changed by a
  // tenth move it).
  EXPECT_LT((bot->Root->transform().position() - b0).magnitude(), 1.0f);
  EXPECT_LT((red->Root->transform().position() - r0).magnitude(), 1.0f);
}

}  // namespace
}  // namespace rr::test
