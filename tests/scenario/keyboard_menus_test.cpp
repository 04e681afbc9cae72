// The menus worked with the keyboard alone, on the content as it ships: the
// arrows and Tab move the focus ring, Enter presses, Escape goes back; from
// the intro through the menus into a fight, its pause, back to the menu and
// QUIT, without a pointer. And while the controls page waits for a key, the
// key is the binding's, not a move.
#include <gtest/gtest.h>

#include <string>

#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "scenario/game_loop.h"

namespace rr::test {
namespace {

const std::string kMenu = "/MainMenu/Ui/MenuPanel/";

class KeyboardMenus : public GameLoop {
 protected:
  // Moves the focus down, then up, until it is on `path` (at most 8 presses
  // each way).
  bool focusOn(const std::string& path) {
    for (const char* key : {"down", "up"})
      for (int i = 0; i < 8 && focused() != path; ++i) tap(key);
    return focused() == path;
  }
};

TEST_F(KeyboardMenus, FromTheIntroThroughTheMenusAFightAndItsPauseToQuitWithKeysAlone) {
  launch();
  frames(2);
  EXPECT_EQ(focused(), "");
  tap("return");  // the first key shows the ring on the first control
  EXPECT_EQ(focused(), "/Ui/Start/Play");
  tap("return");
  ASSERT_TRUE(waitScene("1_mainMenu", 5));
  ASSERT_TRUE(runUntil(2, [] { return shown("/MainMenu/Ui/MenuPanel"); }));

  // Each panel opens with Enter and closes with Escape.
  struct Panel {
    const char* button;
    const char* panel;
  } panels[] = {{"Settings", "/MainMenu/Settings/Panel"},
                {"HowToPlay", "/MainMenu/Ui/HowToPlayPanel"},
                {"Play", "/MainMenu/Ui/PlayPanel"}};
  for (const Panel& p : panels) {
    SCOPED_TRACE(p.button);
    ASSERT_TRUE(focusOn(kMenu + p.button));
    tap("return");
    EXPECT_TRUE(shown(p.panel));
    EXPECT_FALSE(shown("/MainMenu/Ui/MenuPanel"));
    tap("escape");
    EXPECT_FALSE(shown(p.panel));
    EXPECT_TRUE(shown("/MainMenu/Ui/MenuPanel"));
    EXPECT_EQ(focused(), kMenu + p.button);  // back on the button that opened it
  }
  // Tab goes round the menu in reading order, Shift+Tab the other way.
  ASSERT_TRUE(focusOn(kMenu + "Play"));
  for (const char* next : {"HowToPlay", "Settings", "Quit", "Play"}) {
    tap("tab");
    EXPECT_EQ(focused(), kMenu + next);
  }
  Input::setKey("left shift", true);
  tap("tab");
  Input::setKey("left shift", false);
  EXPECT_EQ(focused(), kMenu + "Quit");

  // One player, into the fight.
  ASSERT_TRUE(focusOn(kMenu + "Play"));
  tap("return", 3);
  EXPECT_EQ(focused(), "/MainMenu/Ui/PlayPanel/OnePlayer");  // the ring moves into the panel
  tap("return", 3);
  // The computer's level: the ring on the level stored (NORMAL, a first
  // launch's); Escape goes back to the play panel, Enter on NORMAL starts
  // the match.
  const std::string levels = "/MainMenu/Ui/LevelPanel/";
  EXPECT_EQ(focused(), levels + "Normal");
  tap("escape");
  EXPECT_TRUE(shown("/MainMenu/Ui/PlayPanel"));
  EXPECT_FALSE(shown("/MainMenu/Ui/LevelPanel"));
  EXPECT_EQ(focused(), "/MainMenu/Ui/PlayPanel/OnePlayer");
  tap("return");
  ASSERT_TRUE(focusOn(levels + "Normal"));
  tap("return");
  EXPECT_EQ(prefkeys::whatlevel.read(), 2);
  ASSERT_TRUE(waitScene("3_singlePlayer", 5));
  run(2.5);
  // Escape pauses; the pause panel's buttons by keys.
  tap("escape", 14);
  ASSERT_TRUE(shown("/Pause/Panel"));
  ASSERT_TRUE(focusOn("/Pause/Panel/Box/Continue"));
  tap("return");
  EXPECT_FALSE(shown("/Pause/Panel"));
  EXPECT_TRUE(Engine::get().findComponent<gamecontrol>()->startBool);
  run(0.5);
  tap("escape", 14);
  ASSERT_TRUE(focusOn("/Pause/Panel/Box/Menu"));
  tap("return");
  ASSERT_TRUE(waitScene("1_mainMenu", 1));
  ASSERT_TRUE(runUntil(2, [] { return shown("/MainMenu/Ui/MenuPanel"); }));

  // QUIT closes the game.
  ASSERT_TRUE(focusOn(kMenu + "Quit"));
  EXPECT_FALSE(Engine::get().quitRequested());
  tap("return");
  EXPECT_TRUE(Engine::get().quitRequested());
  EXPECT_EQ(rt->run(), 0);  // the run ends at once, as when the window closes
}

TEST_F(KeyboardMenus, WhileTheControlsPageWaitsForAKeyTheKeysAreTheBindingsNotMoves) {
  launch("1_mainMenu");
  ASSERT_TRUE(runUntil(2, [] { return shown("/MainMenu/Ui/MenuPanel"); }));
  ASSERT_TRUE(focusOn(kMenu + "Settings"));
  tap("return");
  const std::string box = "/MainMenu/Settings/Panel/Box/", page = "/MainMenu/Settings/Panel/Controls/Box/";
  ASSERT_TRUE(focusOn(box + "Controls"));
  tap("return");
  ASSERT_TRUE(focusOn(page + "RedPunchRight"));
  tap("return");  // waits for Red's right punch
  tap("down");    // Blue's left punch already: refused, and the ring stays
  EXPECT_EQ(focused(), page + "RedPunchRight");
  tap("escape");  // keeps the key, the page stays open
  EXPECT_TRUE(shown("/MainMenu/Settings/Panel/Controls"));
  EXPECT_EQ(prefkeys::keyPunchRight1.read(), "w");
  tap("down");  // a move again
  EXPECT_NE(focused(), page + "RedPunchRight");
  tap("escape");  // the page's BACK
  EXPECT_FALSE(shown("/MainMenu/Settings/Panel/Controls"));
  EXPECT_TRUE(shown("/MainMenu/Settings/Panel/Box"));
}

}  // namespace
}  // namespace rr::test
