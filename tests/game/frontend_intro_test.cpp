// The intro's play button and logo sequence, and the background music
// object across scene loads: one instance, stopped in the fights, started
// again by the winner scene and playing on into the menu.
#include <gtest/gtest.h>

#include "frontend/introscript.h"
#include "frontend_rig.h"

namespace rr::test {
namespace {

TEST(Intro, PlayClearsTheMatchKeepsTheSettingsAndLoadsTheMenuFourPointSevenSecondsLater) {
  FrontRig rig("Intro");
  prefkeys::whatplayer.write(2);
  prefkeys::roundint.write(3);
  prefkeys::score2int.write(4);
  prefkeys::Whowin.write(2);
  prefkeys::soundOnOffInt.write(0);
  prefkeys::whatmusic.write(20);
  prefkeys::whatmass.write(4.5f);
  prefkeys::whatspeed.write(0.5f);
  introscript* intro = FrontRig::make("Intro").addComponent<introscript>();
  SceneObject* panels[4];
  for (int i = 0; i < 4; ++i) panels[i] = &FrontRig::hidden("P" + std::to_string(i + 1));
  intro->p1 = panels[0];
  intro->p2 = panels[1];
  intro->p3 = panels[2];
  intro->p4 = panels[3];
  intro->playbut = &FrontRig::make("Play");
  AudioClip* clip = &AudioClip::add("test_intro_click", std::vector<float>(441, 0.0f));
  intro->panelsound = FrontRig::make("PanelSound").addComponent<AudioSource>();
  intro->logosound = FrontRig::make("LogoSound").addComponent<AudioSource>();
  intro->panelsound->clip = intro->logosound->clip = clip;
  FrontRig::live();
  FrontRig::tick();
  intro->playbuttob();
  // A fresh match at normal speed; the player's sound, music and mass stay.
  for (const char* k : {"whatplayer", "roundint", "score2int", "Whowin", "whatspeed"})
    EXPECT_FALSE(Prefs::get().hasKey(k)) << k;
  EXPECT_EQ(prefkeys::soundOnOffInt.read(), 0);
  EXPECT_FLOAT_EQ(prefkeys::whatmusic.read(), 20);
  EXPECT_FLOAT_EQ(prefkeys::whatmass.read(), 4.5f);
  EXPECT_FALSE(intro->playbut->activeSelf());
  // The panels 0.4 s apart, a click each.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(panels[i]->activeSelf());
    if (i < 3) {
      EXPECT_FALSE(panels[i + 1]->activeSelf());
    }
    EXPECT_EQ(intro->panelsound->playCount(), static_cast<uint64_t>(i + 1));
    FrontRig::runFor(0.4);
  }
  EXPECT_EQ(intro->logosound->playCount(), 1u);
  FrontRig::runFor(3.05);  // 4.65 s after the press
  EXPECT_TRUE(rig.loads.empty());
  FrontRig::runFor(0.05);
  FrontRig::tick();
  EXPECT_EQ(rig.loads, std::vector<std::string>{"1_mainMenu"});  // build position 1
  // The other way out, for a control or an animation: the scene "mainmenu".
  FrontRig::make("Intro again").addComponent<introscript>()->beklesahne();
  FrontRig::tick();
  EXPECT_EQ(rig.loads.back(), "mainmenu");
}

// Every scene load of this test makes the scene's own music object when the
// scene holds one, as content does.
struct MusicRun : FrontRig {
  AudioClip* clip = &AudioClip::add("test_bg_music", std::vector<float>(44100, 0.0f));
  MusicRun() : FrontRig("Intro") {
    auto withMusic = [this](Engine&) { music(); };
    builders["Intro"] = withMusic;
    builders["1_mainMenu"] = withMusic;
    builders["Intro"](Engine::get());
    live();
  }
  DontDestroy* music() {
    SceneObject& o = make("BgPlayMusic");
    AudioSource* s = o.addComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    DontDestroy* d = o.addComponent<DontDestroy>();
    d->music = s;
    return d;
  }
  static void go(const char* scene) {
    Engine::get().loadScene(scene);
    tick(2);
  }
  static std::vector<DontDestroy*> alive() { return Engine::get().findComponents<DontDestroy>(true); }
};

TEST(BackgroundMusic, OneObjectLivesOnStopsInFightsAndTheWinnerScenesMusicPlaysOnIntoTheMenu) {
  MusicRun run;
  run.tick();
  ASSERT_EQ(MusicRun::alive().size(), 1u);
  DontDestroy* bg = MusicRun::alive()[0];
  AudioSource* src = bg->music;
  EXPECT_EQ(DontDestroy::dontdest, bg);
  EXPECT_FALSE(src->isPlaying());  // at launch the menu controller starts it, not this
  MusicRun::go("1_mainMenu");
  ASSERT_EQ(MusicRun::alive().size(), 1u);  // the menu's copy removed itself
  EXPECT_EQ(MusicRun::alive()[0], bg);
  src->play();  // as the menu controller does
  MusicRun::go("LoadingScene");
  EXPECT_TRUE(src->isPlaying());
  MusicRun::go("2_twoPlayer");
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FALSE(DontDestroy::AudioBegin);
  EXPECT_FALSE(bg->audioplay);
  MusicRun::go("WinnerScene");
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(bg->audioplay);
  EXPECT_TRUE(DontDestroy::AudioBegin);
  const uint64_t plays = src->playCount();
  MusicRun::go("1_mainMenu");
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->playCount(), plays);  // no restart
  ASSERT_EQ(MusicRun::alive().size(), 1u);
}

TEST(BackgroundMusic, StraightFromAFightTheMenuSceneStartsTheMusicAgain) {
  MusicRun run;
  run.tick();
  DontDestroy* bg = MusicRun::alive()[0];
  MusicRun::go("2_twoPlayer");
  ASSERT_FALSE(DontDestroy::AudioBegin);
  // A scene without a copy: the living object's own frame step starts it.
  run.builders.erase("1_mainMenu");
  MusicRun::go("1_mainMenu");
  EXPECT_TRUE(bg->music->isPlaying());
  EXPECT_TRUE(DontDestroy::AudioBegin);
  EXPECT_FALSE(bg->audioplay);
}

}  // namespace
}  // namespace rr::test
