// The menu, loading and winner scene controller on small scenes built in
// code: what the loading scene loads by the stored mode, the winner's panel,
// the menu's buttons (and that a loading instance ignores them), the play
// buttons' bookkeeping, the camera's glide fractions, and the music rule.
#include <gtest/gtest.h>

#include <ostream>

#include "fighter/TovController.h"
#include "frontend/menuControl.h"
#include "frontend/settingsPanel.h"
#include "frontend_rig.h"
#include "matchstate/match_record.h"
#include "platform/render/components.h"

namespace rr::test {
namespace {

// A main menu: its panels (the menu panel hidden until 1.5 s), the camera
// and the five viewpoints, the two fighters, the settings panel and the
// persistent music.
struct Menu : FrontRig {
  menuControl* mc = nullptr;
  SceneObject *menuPanel, *playPanel, *howPanel, *settingsObj, *camera;
  Transform *rest, *play, *how, *set, *fight;
  TovController *red, *blue;
  settingsPanel* panel = nullptr;
  DontDestroy* music = nullptr;
  AudioSource* musicSource = nullptr;

  // The scene name follows loading first and winner second, so a call with both true would get
  // LoadingScene while both flags are still set on the controller. Objects are made and wired
  // before live() runs their creation steps, and the first frame comes only with the test's own
  // tick, so a test can still change fields or stored keys in between.
  explicit Menu(bool loading = false, bool winner = false, bool audioplay = false)
      : FrontRig(loading ? "LoadingScene" : (winner ? "WinnerScene" : "1_mainMenu")) {
    SceneObject& bg = make("BgPlayMusic");
    musicSource = bg.addComponent<AudioSource>();
    musicSource->loop = true;
    musicSource->clip = &AudioClip::add("test_menu_music", std::vector<float>(44100, 0.0f));
    music = bg.addComponent<DontDestroy>();
    music->music = musicSource;
    music->audioplay = audioplay;
    mc = make("Controller").addComponent<menuControl>();
    mc->isloading = loading;
    mc->iswinner = winner;
    menuPanel = &hidden("MenuPanel");
    playPanel = &hidden("PlayPanel");
    howPanel = &hidden("HowToPlayPanel");
    settingsObj = &hidden("SettingsPanel");
    camera = &make("Camera");
    // The start lies well away from the rest view, so a single frame's glide is measurable: the
    // way to {0, 2, -8} is 3 down and 8 forward, and a fraction of 0.03 moves the camera 0.09 down
    // and 0.24 forward.
    camera->transform().localPosition = {0, 5, -16};
    auto view = [](const char* n, Vec3 p) {
      Transform& t = make(n).transform();
      t.localPosition = p;
      return &t;
    };
    rest = view("Rest", {0, 2, -8});
    play = view("Play", {1, 1.8f, -6});
    how = view("How", {-1, 2.5f, -10});
    set = view("Set", {1, 1.6f, -6});
    fight = view("Fight", {0, 1.5f, -3});
    red = make("Red").addComponent<TovController>();
    blue = make("Blue").addComponent<TovController>();
    panel = make("Settings").addComponent<settingsPanel>();
    mc->menuPanel = menuPanel;
    mc->scenePanel = playPanel;
    mc->howToPlayPanel = howPanel;
    mc->settingsPanel = settingsObj;
    mc->cameraMain = camera;
    mc->posreset = rest;
    mc->pos1 = play;
    mc->pos2 = how;
    mc->pos3 = set;
    mc->pos4 = fight;
    mc->tov1 = red;
    mc->tov2 = blue;
    // The three fractions differ so that a check on lerpFloat or on one frame's movement tells
    // which of them is in use. lerpFloat is the live value that the panel buttons overwrite; the
    // other two are their sources.
    mc->lerpFloat = 0.03f;
    mc->lerpReset = 0.08f;
    mc->lerpHigh = 0.12f;
    live();
  }
  Vec3 cam() const { return camera->transform().position(); }
};

TEST(MenuControl, TheMenuLetsTheFightersLooseGlidesToRestAndShowsItsPanelAndBannerAtOneAndAHalfSeconds) {
  Menu m;
  m.tick();
  EXPECT_TRUE(m.red->startBool && m.blue->startBool);
  // settingspanel is the component, settingsPanel the scene object that gets shown; they differ
  // only in case. The constructor above sets neither settingspanel, campos nor dontdest, so these
  // checks show that the controller fills them in itself by the end of its first frame.
  EXPECT_EQ(m.mc->settingspanel, m.panel);
  EXPECT_EQ(m.mc->campos, m.rest);
  EXPECT_EQ(m.mc->dontdest, m.music);
  // The two runs bracket the 1.5 s mark: 1.45 s plus the tick already made still falls short of
  // it, and the further 0.1 s passes it.
  FrontRig::runFor(1.45);
  EXPECT_FALSE(m.menuPanel->activeSelf());
  EXPECT_EQ(m.count("showBanner"), 0);
  FrontRig::runFor(0.1);
  EXPECT_TRUE(m.menuPanel->activeSelf());
  EXPECT_EQ(m.count("showBanner"), 1);
}

// The expected fraction is lerpFloat / time scale, capped at 1: 0.03 / 0.5 = 0.06, 0.03 / 2 =
// 0.015, and 0.03 / 0.01 = 3, which counts as 1 and puts the camera on the target instead of
// beyond it.
TEST(MenuControl, TheGlideCoversItsFractionEachFrameDividedByTheTimeScale) {
  struct Case {
    const char* what;
    float scale;
    float fraction;  // of the remaining way, one frame
  } cases[] = {{"normal speed", 1, 0.03f},
               {"half speed: twice the fraction", 0.5f, 0.06f},
               {"double speed: half", 2, 0.015f},
               {"a fraction past 1 lands on the target", 0.01f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m;
    m.tick();  // the first frame glides once at time scale 1
    Time::setTimeScale(c.scale);
    // Taken after the first frame, because each step covers a share of the way still left, not of
    // the whole way from the start.
    const Vec3 before = m.cam(), target = m.rest->position();
    m.tick();
    const Vec3 want = before + (target - before) * c.fraction;
    EXPECT_NEAR(distance(m.cam(), want), 0, 1e-4f);
  }
}

// Back leaves the glide fraction as the panel set it: play returns at
// lerpReset, how-to-play at lerpHigh.
TEST(MenuControl, BackReturnsToRestAtTheFractionOfThePanelItLeaves) {
  struct Case {
    const char* what;
    // A pointer to the button's method lets one loop body press either button.
    void (menuControl::*open)();
    float fraction;
  } cases[] = {{"play", &menuControl::playButton, 0.08f}, {"how to play", &menuControl::howToPlayButton, 0.12f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m;
    // Two seconds go past the 1.5 s at which the menu panel shows itself, so that timed step
    // cannot mix with what the buttons show and hide.
    FrontRig::runFor(2);
    (m.mc->*c.open)();
    EXPECT_FLOAT_EQ(m.mc->lerpFloat, c.fraction);
    // Thirty frames take the camera nearly to the panel's view, with about 8% of the way left at
    // 0.08 and 2% at 0.12. The way back is then long enough for the one-frame check below to tell
    // the fractions apart.
    FrontRig::tick(30);
    m.mc->backToMenuButton();
    EXPECT_EQ(m.mc->campos, m.rest);
    EXPECT_TRUE(m.menuPanel->activeSelf());
    EXPECT_FALSE(m.playPanel->activeSelf() || m.howPanel->activeSelf());
    const Vec3 before = m.cam();
    m.tick();
    EXPECT_NEAR(distance(m.cam(), before + (m.rest->position() - before) * c.fraction), 0, 1e-4f);
  }
}

TEST(MenuControl, EachPanelButtonShowsItsPanelAndAimsTheCameraAtItsViewpoint) {
  Menu m;
  FrontRig::runFor(2);
  m.mc->playButton();
  EXPECT_TRUE(m.playPanel->activeSelf());
  EXPECT_FALSE(m.menuPanel->activeSelf());
  EXPECT_EQ(m.mc->campos, m.play);
  m.mc->backToMenuButton();
  m.mc->howToPlayButton();
  EXPECT_TRUE(m.howPanel->activeSelf());
  EXPECT_EQ(m.mc->campos, m.how);
  m.mc->backToMenuButton();
  m.mc->settingsButton();
  EXPECT_TRUE(m.settingsObj->activeSelf());
  EXPECT_TRUE(m.panel->inSettingsBool);  // the panel was opened with the stored values
  EXPECT_EQ(m.mc->campos, m.set);
  // The how-to-play button set 0.12 just before and going back does not change it, so 0.08 here
  // shows that the settings button sets the fraction itself.
  EXPECT_FLOAT_EQ(m.mc->lerpFloat, 0.08f);
}

TEST(MenuControl, SettingsBackStoresThePanelAndAppliesTheStoredSpeed) {
  Menu m;
  FrontRig::runFor(2);
  m.mc->settingsButton();
  m.panel->gameSpeed = 0.5f;  // as the slider would leave it
  // Until this call 0.5 exists only in the panel's field. The speed applied is the stored one, so
  // the panel has to be saved first; in the other order the time scale would still come from the
  // old store.
  m.mc->settingsBackButton();
  EXPECT_FALSE(m.settingsObj->activeSelf());
  EXPECT_TRUE(m.menuPanel->activeSelf());
  EXPECT_FLOAT_EQ(prefkeys::whatspeed.read(), 0.5f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  // The physics step shrinks with the speed, from 0.02 s at speed 1 to 0.5 * 0.02 = 0.01 s.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  EXPECT_EQ(m.mc->campos, m.rest);
}

TEST(MenuControl, APlayButtonStoresANewMatchOfItsModeBeforeTheLoadingSceneEverRuns) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Menu m;
    prefkeys::roundint.write(4);
    prefkeys::score1int.write(3);
    prefkeys::score2int.write(2);
    // The other mode is stored beforehand (2 for mode 1, 1 for mode 2), so a leftover value cannot
    // pass for the button's own write. The round and scores above are non-zero for the same
    // reason.
    prefkeys::whatplayer.write(3 - mode);
    FrontRig::runFor(2);
    m.panel->musicVolume = 80;  // an open panel's value is saved too
    if (mode == 1) m.mc->singlePlayerButton();
    else m.mc->twoPlayerButton();
    // Nothing has loaded yet: the store already holds the new match.
    EXPECT_TRUE(m.loads.empty());
    EXPECT_EQ(prefkeys::roundint.read(), 0);
    EXPECT_EQ(prefkeys::score1int.read(), 0);
    EXPECT_EQ(prefkeys::score2int.read(), 0);
    EXPECT_EQ(prefkeys::whatplayer.read(), mode);
    EXPECT_FLOAT_EQ(prefkeys::whatmusic.read(), 80);
    EXPECT_FALSE(m.menuPanel->activeSelf());
    EXPECT_EQ(m.mc->campos, m.fight);
    EXPECT_EQ(m.count("hideBanner"), 1);
    // A requested scene loads during the next tick, which is why the list was still empty right
    // after the press.
    m.tick();
    EXPECT_EQ(m.loads, std::vector<std::string>{"LoadingScene"});
  }
}

TEST(MenuControl, InALoadingInstanceEveryMenuButtonDoesNothing) {
  void (menuControl::*buttons[])() = {&menuControl::playButton,         &menuControl::backToMenuButton,
                                      &menuControl::backToSceneButton,  &menuControl::howToPlayButton,
                                      &menuControl::settingsButton,     &menuControl::settingsBackButton,
                                      &menuControl::singlePlayerButton, &menuControl::twoPlayerButton};
  for (auto b : buttons) {
    Menu m(true);
    prefkeys::whatplayer.write(7);  // no sequence: the loading screen stays
    m.mc->posreset = m.rest;
    m.tick();
    // Comparing the whole event text catches any stored key or advertisement request, whatever its
    // name. The snapshot comes after the write of 7 and the first frame, so their own events do
    // not count.
    const std::string before = m.events.str();
    Transform* campos = m.mc->campos;
    const float lerp = m.mc->lerpFloat;
    (m.mc->*b)();
    m.tick();
    EXPECT_EQ(m.events.str(), before);  // no stored key, no advertisement
    EXPECT_TRUE(m.loads.empty());
    EXPECT_EQ(m.mc->campos, campos);
    EXPECT_EQ(m.mc->lerpFloat, lerp);
    EXPECT_FALSE(m.menuPanel->activeSelf() || m.playPanel->activeSelf() || m.howPanel->activeSelf() ||
                 m.settingsObj->activeSelf());
    EXPECT_FALSE(m.panel->inSettingsBool);
  }
}

struct LoadCase {
  const char* what;
  int stored;         // 0: nothing stored
  const char* loads;  // "" nothing
  const char* shown;  // "Cpu", "Player2" or ""
};
// GoogleTest finds this overload by the type's namespace and prints the case's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }
class LoadingScene : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadingScene, ShowsTheOpponentAndLoadsTheFightOfTheStoredModeThreeSecondsLater) {
  const LoadCase& c = GetParam();
  FrontRig rig("LoadingScene");
  // With 0 the key is left absent instead of being written as 0, so this case exercises the
  // default read from an empty store.
  if (c.stored) prefkeys::whatplayer.write(c.stored);
  menuControl* mc = FrontRig::make("Loader").addComponent<menuControl>();
  mc->isloading = true;
  mc->loadingPanel = &FrontRig::hidden("LoadingPanel");
  mc->cpu = &FrontRig::hidden("Cpu");
  mc->player2 = &FrontRig::hidden("Player2");
  FrontRig::live();
  FrontRig::tick();
  EXPECT_EQ(mc->loadingPanel->activeSelf(), *c.shown != 0);
  // The std::string makes this a comparison of text; two const char pointers would be compared by
  // address.
  EXPECT_EQ(mc->cpu->activeSelf(), std::string(c.shown) == "Cpu");
  EXPECT_EQ(mc->player2->activeSelf(), std::string(c.shown) == "Player2");
  // Again a bracket, here around three seconds: nothing may be requested at 2.95 s, and the next
  // 0.1 s crosses the mark. The load itself is checked only after one more tick.
  FrontRig::runFor(2.95);
  EXPECT_TRUE(rig.loads.empty());
  EXPECT_EQ(rig.count("interstitial"), 0);
  FrontRig::runFor(0.1);
  EXPECT_EQ(rig.count("interstitial"), *c.loads ? 1 : 0);
  FrontRig::tick();
  EXPECT_EQ(rig.loads, *c.loads ? std::vector<std::string>{c.loads} : std::vector<std::string>{});
}

// The lambda turns each case's text into part of the test's name, so those texts must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Menu, LoadingScene,
                         ::testing::Values(LoadCase{"empty_store_is_one_player", 0, "3_singlePlayer", "Cpu"},
                                           LoadCase{"one_player", 1, "3_singlePlayer", "Cpu"},
                                           LoadCase{"two_players", 2, "2_twoPlayer", "Player2"},
                                           LoadCase{"another_mode_stays_on_screen", 3, "", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(MenuControl, TheWinnerSceneShowsTheStoredWinnersPanelAndScoreAndTurnsToItsView) {
  struct Case {
    const char* what;
    int stored;  // 0: nothing stored
    int finalRed, finalBlue;
    bool red, blue;
    // The winner's own score comes first, so a stored 2 – 5 won by Blue reads 5 – 2. The line is
    // replaced only when the winner's score is five: with Red as winner and 3 – 5 stored, the
    // scene's own text stays.
    const char* score;  // the score line shown
  } cases[] = {{"empty store: Red", 0, 0, 0, true, false, "five fights won"},
               {"Red", 1, 5, 3, true, false, "final score 5 \u2013 3"},
               {"Blue", 2, 2, 5, false, true, "final score 5 \u2013 2"},
               {"a score the winner did not finish", 1, 3, 5, true, false, "five fights won"},
               {"neither", 5, 5, 3, false, false, "five fights won"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontRig rig("WinnerScene");
    if (c.stored) prefkeys::Whowin.write(c.stored);
    if (c.finalRed || c.finalBlue) matchrecord::setFinalScore(c.finalRed, c.finalBlue);
    menuControl* mc = FrontRig::make("Controller").addComponent<menuControl>();
    mc->iswinner = true;
    mc->WinnerPanel1 = &FrontRig::hidden("RedWon");
    mc->Winnerpanel2 = &FrontRig::hidden("BlueWon");
    // Both labels go into the same list and are expected to show the same text, whichever panel is
    // visible.
    for (const char* panel : {"RedScore", "BlueScore"}) {
      UiText* t = FrontRig::make(panel).addComponent<UiText>();
      t->text = "five fights won";
      mc->scoreTexts.push_back(t);
    }
    // In the winner scene campos is the pivot that gets turned, and pos1 and pos2 supply
    // rotations, unlike the menu, where they are places to glide to.
    mc->campos = &FrontRig::make("Pivot").transform();
    mc->pos1 = &FrontRig::make("RedTurn").transform();
    mc->pos2 = &FrontRig::make("BlueTurn").transform();
    mc->pos1->localRotation = Quat::euler(0, 18, 0);
    mc->pos2->localRotation = Quat::euler(0, -18, 0);
    FrontRig::live();
    FrontRig::tick();
    EXPECT_EQ(mc->WinnerPanel1->activeSelf(), c.red);
    EXPECT_EQ(mc->Winnerpanel2->activeSelf(), c.blue);
    for (UiText* t : mc->scoreTexts) EXPECT_EQ(t->text, c.score);
    const Quat want = c.red ? mc->pos1->rotation() : (c.blue ? mc->pos2->rotation() : Quat{});
    // A quaternion and its negative are the same rotation, hence the absolute value. Turning to
    // the wrong side would give cos 18° = 0.951 and not turning at all cos 9° = 0.988, both far
    // outside the tolerance.
    EXPECT_NEAR(std::fabs(dot(mc->campos->rotation(), want)), 1, 1e-5f);
    // The advertisement moment is scheduled and does nothing.
    FrontRig::runFor(1.1);
    EXPECT_EQ(rig.count("\"ev\":\"ad\""), 0);
  }
}

TEST(MenuControl, GoToLevelLoadsTheFightOfItsOwnModeAndNothingWithoutOne) {
  struct Case {
    int whatplayer;
    const char* loads;
  } cases[] = {{0, ""}, {1, "3_singlePlayer"}, {2, "2_twoPlayer"}, {3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.whatplayer);
    FrontRig rig("WinnerScene");
    prefkeys::whatplayer.write(2);  // the store does not count: the field does
    menuControl* mc = FrontRig::make("Controller").addComponent<menuControl>();
    mc->iswinner = true;
    mc->whatplayer = c.whatplayer;
    FrontRig::live();
    FrontRig::tick();
    mc->GoToLevel();
    FrontRig::tick();
    EXPECT_EQ(rig.loads, *c.loads ? std::vector<std::string>{c.loads} : std::vector<std::string>{});
  }
}

TEST(MenuControl, TheMenuStartsTheMusicUnlessTheWinnerSceneAlreadyDid) {
  for (bool fromWinner : {false, true}) {
    SCOPED_TRACE(fromWinner ? "after the winner scene" : "after a fight");
    Menu m(false, false, fromWinner);
    if (fromWinner) m.musicSource->play();
    // Read after the winner scene's play() has been counted, so the difference below holds only
    // what the menu starts: one play after a fight, none when audioplay was already set.
    const uint64_t plays = m.musicSource->playCount();
    m.tick();
    EXPECT_EQ(m.musicSource->playCount(), plays + (fromWinner ? 0 : 1));
    EXPECT_TRUE(m.musicSource->isPlaying());
  }
}

}  // namespace
}  // namespace rr::test
