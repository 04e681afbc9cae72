// The player's settings as the store keeps them, on the content as it
// ships: every key of the declared list (frame/prefkeys.h) survives the
// intro's PLAY and a new launch while the match's keys start afresh; every
// key the game writes is in that list; quitting from any scene stores speed
// 1; ERASE ALL DATA asks first and says what it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>

#include "controls/key_bindings.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "scenario/game_loop.h"

namespace rr::test {
namespace {

using prefkeys::Owner;
using prefkeys::StoredKey;

const std::string kSettings = "/MainMenu/Settings/Panel/Box/";

// A value unlike the key's default and inside its range, stored; the n-th
// key of the list, when a key binding, gets a digit key of its own (no
// binding's default, no clash).
void storeOtherValue(const StoredKey& k, int n) {
  std::visit(
      [n](auto* p) {
        using P = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        if constexpr (std::is_same_v<P, IntPref>) p->write(p->def == 0 ? std::min(1, p->hi) : std::max(0, p->lo));
        else if constexpr (std::is_same_v<P, FloatPref>) p->write((p->def + p->lo) / 2);
        else ASSERT_TRUE(p->write(std::to_string(n % 9 + 1)));
      },
      k.pref);
}

// Whether the key reads the value storeOtherValue gave it.
bool holdsOtherValue(const StoredKey& k, int n) {
  return std::visit(
      [n](auto* p) {
        using P = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        if constexpr (std::is_same_v<P, IntPref>)
          return p->read() == (p->def == 0 ? std::min(1, p->hi) : std::max(0, p->lo));
        else if constexpr (std::is_same_v<P, FloatPref>) return p->read() == (p->def + p->lo) / 2;
        else return p->read() == std::to_string(n % 9 + 1);
      },
      k.pref);
}

class PlayerSettings : public GameLoop {
 protected:
  // Every declared key stored with a value of its own.
  void storeEveryKey() {
    Prefs::get().open(dir.string());
    Prefs::get().deleteAll();
    int n = 0;
    for (const StoredKey& k : prefkeys::kStoredKeys) storeOtherValue(k, n++);
  }
  void throughTheIntro() {
    launch();
    frames(2);
    click("/Ui/Start/Play");
    ASSERT_TRUE(waitScene("1_mainMenu", 5));
  }
};

TEST_F(PlayerSettings, TheDeclaredListHoldsEveryOneOfThePlayersSettingsOnce) {
  std::set<std::string> keys, player;
  for (const StoredKey& k : prefkeys::kStoredKeys) {
    EXPECT_TRUE(keys.insert(k.key()).second) << k.key() << " twice";
    if (k.owner == Owner::Player) player.insert(k.key());
  }
  // Sound, music, mass, vibration and the eight key bindings at least (a
  // setting added later joins them).
  for (const char* k :
       {"soundOnOffInt", "whatmusic", "whatmass", "vibrationOnOffInt", "keyBack1", "keyForward1", "keyPunchLeft1",
        "keyPunchRight1", "keyBack2", "keyForward2", "keyPunchLeft2", "keyPunchRight2"})
    EXPECT_TRUE(player.count(k)) << k;
  for (const char* k : {"whatplayer", "roundint", "score1int", "score2int", "Whowin", "whatspeed"})
    EXPECT_FALSE(player.count(k)) << k;
}

TEST_F(PlayerSettings, EverySettingSurvivesTheIntrosPlayAndANewLaunchAndTheMatchStartsAfresh) {
  storeEveryKey();
  throughTheIntro();
  auto check = [](const char* when) {
    int n = 0;
    for (const StoredKey& k : prefkeys::kStoredKeys) {
      SCOPED_TRACE(std::string(k.key()) + " " + when);
      if (k.owner == Owner::Player) EXPECT_TRUE(holdsOtherValue(k, n));
      else EXPECT_FALSE(Prefs::get().hasKey(k.key()));
      ++n;
    }
  };
  check("after PLAY");
  // The controls page shows the keys as rebound.
  ASSERT_TRUE(runUntil(2, [] { return shown("/MainMenu/Ui/MenuPanel"); }));
  click("/MainMenu/Ui/MenuPanel/Settings");
  click(kSettings + "Controls");
  EXPECT_EQ(Engine::get()
                .findByPath("/MainMenu/Settings/Panel/Controls/Box/RedPunchLeft/Label")
                ->getComponent<UiText>()
                ->text,
            prefkeys::keyPunchLeft1.read());
  EXPECT_NE(prefkeys::keyPunchLeft1.read(), "s");
  quit();
  throughTheIntro();  // a new launch and its PLAY
  check("after a new launch");
}

// Every key the game writes over a session of play (settings, keys, a match
// to its end) is in the declared list, so none is forgotten by the intro.
TEST_F(PlayerSettings, EveryKeyTheGameWritesIsDeclared) {
  throughTheIntro();
  ASSERT_TRUE(runUntil(2, [] { return shown("/MainMenu/Ui/MenuPanel"); }));
  click("/MainMenu/Ui/MenuPanel/Settings");
  click(kSettings + "On");
  click(kSettings + "VibrationOn");
  click(kSettings + "Controls");
  click("/MainMenu/Settings/Panel/Controls/Box/RedPunchRight");
  tap("e");
  click("/MainMenu/Settings/Panel/Controls/Box/Back");
  click(kSettings + "Back");
  click("/MainMenu/Ui/MenuPanel/Play");
  click("/MainMenu/Ui/PlayPanel/OnePlayer");
  click("/MainMenu/Ui/LevelPanel/Hard");
  ASSERT_TRUE(waitScene("LoadingScene", 1));
  prefkeys::score1int.write(4);  // Red's next win is the fifth
  ASSERT_TRUE(waitScene("3_singlePlayer", 4));
  run(2.2);
  Engine::get().findComponent<gamecontrol>()->reduceBlueHealth(100);
  ASSERT_TRUE(waitScene("WinnerScene", 3));
  quit();
  std::set<std::string> declared;
  for (const StoredKey& k : prefkeys::kStoredKeys) declared.insert(k.key());
  std::set<std::string> written;
  std::istringstream s(events.str());
  for (std::string l; std::getline(s, l);) {
    const std::string tag = "\"ev\":\"pref\"";
    const size_t at = l.find("\"key\":\"");
    if (l.find(tag) == std::string::npos || at == std::string::npos) continue;
    written.insert(l.substr(at + 7, l.find('"', at + 7) - at - 7));
  }
  for (const char* k : {"whatplayer", "soundOnOffInt", "keyPunchRight1", "finalscore1int"})
    EXPECT_TRUE(written.count(k)) << k << " was not written: the session missed a part";
  for (const std::string& k : written) EXPECT_TRUE(declared.count(k)) << k << " is written but not declared";
}

// Quitting stores speed 1 from every scene, and the next launch runs at it.
class QuitSpeed : public PlayerSettings, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuitSpeed, QuittingStoresSpeedOneAndTheNextLaunchRunsAtNormalSpeed) {
  Prefs::get().open(dir.string());
  Prefs::get().deleteAll();
  prefkeys::whatspeed.write(0.5f);
  launch(GetParam());
  frames(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);  // the speed of this run
  quit();
  EXPECT_NE(prefsFile().find("float\twhatspeed\t1\n"), std::string::npos) << prefsFile();
  launch();
  frames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, QuitSpeed,
                         ::testing::Values("Intro", "1_mainMenu", "LoadingScene", "3_singlePlayer", "2_twoPlayer",
                                           "WinnerScene"));

TEST_F(PlayerSettings, EraseAllDataAsksFirstThenSaysWhatItDidAndOnlyTheMenuOffersIt) {
  throughTheIntro();
  ASSERT_TRUE(runUntil(2, [] { return shown("/MainMenu/Ui/MenuPanel"); }));
  click("/MainMenu/Ui/MenuPanel/Settings");
  click(kSettings + "MusicSlider/Track", 0.2f);
  click(kSettings + "Back");
  ASSERT_TRUE(keys::bind(*keys::find("punchLeft1"), "e").kind == keys::BindResult::Bound);
  click("/MainMenu/Ui/MenuPanel/Settings");
  const std::string stored = prefsFile();
  const std::string dialog = "/MainMenu/Settings/Panel/Erase";
  auto text = [&] { return Engine::get().findByPath(dialog + "/Box/Text")->getComponent<UiText>()->text; };

  // The question, and KEEP: nothing is erased.
  click(kSettings + "EraseAll");
  ASSERT_TRUE(shown(dialog));
  EXPECT_NE(text().find("Erase all data?"), std::string::npos) << text();
  EXPECT_EQ(prefsFile(), stored);
  click(dialog + "/Box/Ask/Keep");
  EXPECT_FALSE(shown(dialog));
  EXPECT_EQ(prefsFile(), stored);

  // ERASE: everything goes, the panel shows the first values, and it says so.
  click(kSettings + "EraseAll");
  click(dialog + "/Box/Ask/Erase");
  EXPECT_NE(text().find("All data erased"), std::string::npos) << text();
  EXPECT_TRUE(shown(dialog + "/Box/Done/Ok"));
  EXPECT_FALSE(shown(dialog + "/Box/Ask"));
  EXPECT_FALSE(Prefs::get().hasKey("whatmusic") || Prefs::get().hasKey("keyPunchLeft1"));
  EXPECT_EQ(slider(kSettings + "MusicSlider"), 50);
  click(dialog + "/Box/Done/Ok");
  EXPECT_FALSE(shown(dialog));
  click(kSettings + "Controls");
  EXPECT_EQ(Engine::get()
                .findByPath("/MainMenu/Settings/Panel/Controls/Box/RedPunchLeft/Label")
                ->getComponent<UiText>()
                ->text,
            "S");
  quit();

  // Over a paused fight there is no such button: it would erase the match.
  launch("3_singlePlayer");
  run(2.5);
  click("/Hud/Top/Fight/Pause");
  frames(12);
  click("/Pause/Panel/Box/Settings");
  ASSERT_TRUE(shown("/Settings/Panel/Box"));
  EXPECT_FALSE(shown("/Settings/Panel/Box/EraseAll"));
}

}  // namespace
}  // namespace rr::test
