// The settings panel on a small scene: what it opens with on an empty store,
// the three passes of its first frame, sound off muting everything it has
// found (the persistent music too), sliders that reach the store only when
// the panel is saved, the quit handler's speed, and erase-all.
#include <gtest/gtest.h>

#include "frontend/settingsPanel.h"
#include "frontend_rig.h"

namespace rr::test {
namespace {

struct Panel : FrontRig {
  settingsPanel* sp = nullptr;
  SceneObject *on, *off;
  UiSlider *music, *speed, *mass;
  UiText *musicText, *speedText, *massText;
  AudioSource *fightMusic, *bgMusic, *crowd;

  explicit Panel(bool inmenu = true) {
    sp = make("Settings").addComponent<settingsPanel>();
    sp->inmenu = inmenu;
    sp->fakeMult = 1;
    on = &make("On");
    off = &make("Off");
    auto slider = [](const char* n, float lo, float hi) {
      UiSlider* s = make(n).addComponent<UiSlider>();
      s->minValue = lo;
      s->maxValue = hi;
      return s;
    };
    music = slider("MusicSlider", 0, 100);
    speed = slider("SpeedSlider", 0.5f, 1.5f);
    mass = slider("MassSlider", 1, 5);
    musicText = make("MusicText").addComponent<UiText>();
    speedText = make("SpeedText").addComponent<UiText>();
    massText = make("MassText").addComponent<UiText>();
    fightMusic = make("Music").addComponent<AudioSource>();
    bgMusic = make("BgPlayMusic").addComponent<AudioSource>();
    SceneObject& stands = hidden("Stands");  // a hidden object's source counts too
    crowd = stands.addComponent<AudioSource>();
    sp->on = on;
    sp->off = off;
    sp->musicSlider = music;
    sp->gameSpeedslide = speed;
    sp->masslider = mass;
    sp->musicText = musicText;
    sp->speedText = speedText;
    sp->massText = massText;
    sp->music = fightMusic;
    live();
  }
  bool allMuted(bool m) const { return fightMusic->mute == m && bgMusic->mute == m && crowd->mute == m; }
};

TEST(SettingsPanel, OnAnEmptyStoreItOpensWithFiftyOneThreeAndSoundOn) {
  Panel p;
  p.tick();  // the first frame: the stored values, or their defaults
  EXPECT_EQ(p.music->value(), 50);
  EXPECT_EQ(p.speed->value(), 1);
  EXPECT_EQ(p.mass->value(), 3);
  EXPECT_TRUE(p.on->activeSelf());
  EXPECT_FALSE(p.off->activeSelf());
  EXPECT_FLOAT_EQ(p.fightMusic->volume, 0.075f);
  EXPECT_EQ(p.sp->ddSource, p.bgMusic);  // the menu's panel found the persistent music
  EXPECT_FLOAT_EQ(p.bgMusic->volume, 0.075f);
  EXPECT_FALSE(p.sp->inSettingsBool);
  p.sp->getSettings();
  EXPECT_TRUE(p.sp->inSettingsBool);
  p.tick();
  EXPECT_EQ(p.musicText->text, "50");
  EXPECT_EQ(p.speedText->text, "1.00");
  EXPECT_EQ(p.massText->text, "3.00");
  EXPECT_TRUE(p.events.str().find("\"pref\"") == std::string::npos);  // opening stores nothing
}

TEST(SettingsPanel, TheFirstFrameAppliesTheSoundThreeTimesAndTheCounterReachesThreeTenthsAtTheThird) {
  Panel p;
  prefkeys::soundOnOffInt.write(0);
  p.tick();
  EXPECT_FLOAT_EQ(p.sp->counter, 0.1f);
  EXPECT_TRUE(p.allMuted(true));
  // A source that comes alive after the first pass is caught by the next one.
  AudioSource* late = FrontRig::make("Late").addComponent<AudioSource>();
  FrontRig::live();
  std::vector<float> counters;
  for (int i = 0; i < 40; ++i) {
    const float before = p.sp->counter;
    p.tick();
    if (p.sp->counter != before) counters.push_back(p.sp->counter);
  }
  ASSERT_EQ(counters.size(), 2u);
  EXPECT_FLOAT_EQ(counters[0], 0.2f);
  EXPECT_EQ(counters[1], 0.3f);  // exactly, in single precision: the passes end here
  EXPECT_TRUE(late->mute);
  EXPECT_EQ(FrontRig::make("Later").addComponent<AudioSource>()->mute, false);
  EXPECT_EQ(Engine::get().runningSequences(), 0u);
}

TEST(SettingsPanel, SoundOffMutesEveryCollectedSourceAndSoundOnUnmutesThem) {
  Panel p;
  FrontRig::runFor(0.5);
  p.sp->soundon();  // the control shown while sound is on
  EXPECT_TRUE(p.allMuted(true));
  EXPECT_TRUE(p.off->activeSelf());
  EXPECT_FALSE(p.on->activeSelf());
  EXPECT_EQ(prefkeys::soundOnOffInt.read(), 0);  // stored at once
  // Created later: muted only by the next collect (the next press here).
  AudioSource* later = FrontRig::make("Later").addComponent<AudioSource>();
  EXPECT_FALSE(later->mute);
  // A collected source that has gone is skipped and kept.
  const size_t collected = p.sp->allAudios.size();
  Engine::get().destroy(&p.crowd->object());
  p.tick();
  p.sp->soundoff();
  EXPECT_FALSE(p.fightMusic->mute || p.bgMusic->mute || later->mute);
  EXPECT_EQ(p.sp->allAudios.size(), collected + 1);
  EXPECT_TRUE(p.on->activeSelf());
  EXPECT_EQ(prefkeys::soundOnOffInt.read(), 1);
}

TEST(SettingsPanel, SlidersMoveTheMusicAtOnceButReachTheStoreOnlyWhenSaved) {
  Panel p;
  p.tick();
  p.sp->getSettings();
  p.music->setValue(80);
  p.speed->setValue(0.5f);
  p.mass->setValue(4.25f);
  p.tick();
  EXPECT_FLOAT_EQ(p.fightMusic->volume, 80 * 0.0015f);
  EXPECT_FLOAT_EQ(p.bgMusic->volume, 80 * 0.0015f);
  EXPECT_EQ(p.speedText->text, "0.50");
  EXPECT_EQ(p.massText->text, "4.25");
  EXPECT_FALSE(Prefs::get().hasKey("whatmusic") || Prefs::get().hasKey("whatspeed") || Prefs::get().hasKey("whatmass"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);  // the speed is not applied by the panel
  p.sp->saveSettings();
  EXPECT_FALSE(p.sp->inSettingsBool);
  EXPECT_FLOAT_EQ(prefkeys::whatmusic.read(), 80);
  EXPECT_FLOAT_EQ(prefkeys::whatspeed.read(), 0.5f);
  EXPECT_FLOAT_EQ(prefkeys::whatmass.read(), 4.25f);
  EXPECT_EQ(prefkeys::soundOnOffInt.read(), 1);
  // Closed, the sliders no longer drive the music.
  p.music->setValue(10);
  p.tick();
  EXPECT_FLOAT_EQ(p.fightMusic->volume, 80 * 0.0015f);
}

TEST(SettingsPanel, GoMenuReappliesTheStoredSpeedWithoutSaving) {
  Panel p;
  p.sp->pausePanel = &FrontRig::make("PausePanel");
  p.sp->healthPanel = &FrontRig::make("Bars");
  prefkeys::whatspeed.write(0.75f);
  p.tick();
  p.sp->getSettings();
  p.music->setValue(90);
  p.tick();
  Time::setTimeScale(0);  // a paused fight
  Time::setFixedDeltaTime(0);
  p.sp->goMenu();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.75f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.015f);
  EXPECT_FALSE(p.sp->pausePanel->activeSelf() || p.sp->healthPanel->activeSelf());
  EXPECT_FALSE(Prefs::get().hasKey("whatmusic"));  // leaving this way stores no slider
  p.tick();
  EXPECT_EQ(p.loads, std::vector<std::string>{"1_mainMenu"});
}

TEST(SettingsPanel, DeleteResetsEveryKeyAndThePanelKeepsItsFieldsUntilItOpensAgain) {
  Panel p;
  prefkeys::whatmusic.write(20);
  prefkeys::whatplayer.write(2);
  prefkeys::score1int.write(4);
  prefkeys::soundOnOffInt.write(0);
  p.tick();
  p.sp->deleteAll();
  for (const char* k : {"whatmusic", "whatplayer", "score1int", "soundOnOffInt"})
    EXPECT_FALSE(Prefs::get().hasKey(k)) << k;
  EXPECT_FLOAT_EQ(p.sp->musicVolume, 20);
  EXPECT_EQ(p.sp->soundOnOffInt, 0);
  p.sp->getSettings();
  EXPECT_FLOAT_EQ(p.sp->musicVolume, 50);
  EXPECT_EQ(p.sp->soundOnOffInt, 1);
  EXPECT_EQ(p.music->value(), 50);
}

TEST(SettingsPanel, StoredSettingsOutOfTheirRangeReadAsTheDefaultsWithAWarning) {
  struct Case {
    const char* what;
    const char* key;
    float stored;
  } cases[] = {{"speed 0 would freeze the game", "whatspeed", 0},
               {"speed far too fast for the physics", "whatspeed", 50},
               {"speed 4: no fight can be decided", "whatspeed", 4},
               {"speed just above the settings' range", "whatspeed", 1.51f},
               {"speed just below the settings' range", "whatspeed", 0.49f},
               {"mass 0 would divide by zero", "whatmass", 0},
               {"music below silence", "whatmusic", -5},
               {"not a number", "whatmass", std::numeric_limits<float>::quiet_NaN()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Panel p;
    Prefs::get().setFloat(c.key, c.stored);
    p.tick();
    EXPECT_EQ(p.music->value(), 50);
    EXPECT_EQ(p.speed->value(), 1);
    EXPECT_EQ(p.mass->value(), 3);
    ASSERT_FALSE(p.warnings.empty());
    EXPECT_NE(p.warnings[0].find(c.key), std::string::npos) << p.warnings[0];
  }
}

}  // namespace
}  // namespace rr::test
