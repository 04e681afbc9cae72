// The button router: every handler reaches its player's fighter, and in a
// two-player match each attack release hands over to the other arm's button.
#include <gtest/gtest.h>

#include "fighter/TovController.h"
#include "frame/prefkeys.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "touch/buttonmanager.h"

namespace rr::test {
namespace {

// Wires a buttonmanager by hand to two fighters and four attack button objects, then calls its
// handlers directly, with no pointer events or frames. A handler sets or clears a flag on its
// player's fighter, and with two players an attack release also swaps which button of that
// player's pair is active. The stored player count and the wiring must be in place before onStart
// runs, so the constructor does everything in that order.
struct RouterRig {
  buttonmanager* router = nullptr;
  TovController* red = nullptr;
  TovController* blue = nullptr;
  SceneObject* l1 = nullptr;
  SceneObject* r1 = nullptr;
  SceneObject* l2 = nullptr;
  SceneObject* r2 = nullptr;

  // `mode` is stored as "whatplayer"; none stored when 0.
  explicit RouterRig(int mode) {
    Engine& e = Engine::get();
    e.reset();
    // Preferences live in memory, so a count left by an earlier rig cannot leak in; the mode 0
    // case runs right after mode 1 and depends on that.
    Prefs::get().openInMemory();
    if (mode) prefkeys::whatplayer.write(mode);
    router = e.createObject("Buttons").addComponent<buttonmanager>();
    red = e.createObject("Red").addComponent<TovController>();
    blue = e.createObject("Blue").addComponent<TovController>();
    l1 = &e.createObject("L1");
    r1 = &e.createObject("R1");
    l2 = &e.createObject("L2");
    r2 = &e.createObject("R2");
    r1->setActive(false);  // content shows one attack button a player at the start
    r2->setActive(false);
    router->tovPlayer1 = red;
    router->tovPlayer2 = blue;
    router->l1attack = l1;
    router->r1attack = r1;
    router->l2attack = l2;
    router->r2attack = r2;
    e.activatePending();
    // Called by hand because no frame runs here to start the component.
    router->onStart();
  }
  ~RouterRig() { Engine::get().reset(); }
  // Lists the active buttons in the fixed order L1, R1, L2, R2 with a space after each name, so
  // the starting state reads "L1 L2 " with its trailing space.
  std::string shown() const {
    std::string s;
    for (auto* o : {l1, r1, l2, r2}) s += o->activeSelf() ? o->name + " " : "";
    return s;
  }
};

TEST(Router, EveryHandlerReachesItsPlayersFighter) {
  RouterRig rig(2);
  struct Case {
    void (buttonmanager::*down)();
    void (buttonmanager::*up)();
    bool TovController::*flag;
    bool blue;
  } cases[] = {
      {&buttonmanager::left1PressDown, &buttonmanager::left1PressUp, &TovController::left1, false},
      {&buttonmanager::right1PressDown, &buttonmanager::right1PressUp, &TovController::right1, false},
      {&buttonmanager::attackL1PressDown, &buttonmanager::attackL1PressUp, &TovController::attackL1, false},
      {&buttonmanager::attackR1PressDown, &buttonmanager::attackR1PressUp, &TovController::attackR1, false},
      {&buttonmanager::left2PressDown, &buttonmanager::left2PressUp, &TovController::left2, true},
      {&buttonmanager::right2PressDown, &buttonmanager::right2PressUp, &TovController::right2, true},
      {&buttonmanager::attackL2PressDown, &buttonmanager::attackL2PressUp, &TovController::attackL2, true},
      {&buttonmanager::attackR2PressDown, &buttonmanager::attackR2PressUp, &TovController::attackR2, true},
  };
  // Handlers are called on the router itself, so it does not matter here whether a row's attack
  // button is currently shown.
  for (const Case& c : cases) {
    TovController* mine = c.blue ? rig.blue : rig.red;
    TovController* other = c.blue ? rig.red : rig.blue;
    (rig.router->*c.down)();
    EXPECT_TRUE(mine->*c.flag);
    EXPECT_FALSE(other->*c.flag);
    (rig.router->*c.up)();
    EXPECT_FALSE(mine->*c.flag);
  }
}

TEST(Router, TwoPlayersSeeOneAttackButtonEachThatHandsOverOnRelease) {
  RouterRig rig(2);
  EXPECT_EQ(rig.shown(), "L1 L2 ");
  rig.router->attackL1PressDown();
  EXPECT_EQ(rig.shown(), "L1 L2 ");  // a press changes nothing
  rig.router->attackL1PressUp();
  EXPECT_EQ(rig.shown(), "R1 L2 ");
  rig.router->attackR1PressDown();
  rig.router->attackR1PressUp();
  EXPECT_EQ(rig.shown(), "L1 L2 ");
  // No press comes before this release: the handover hangs on the release alone. Red's side must
  // keep L1 while Blue's pair swaps.
  rig.router->attackL2PressUp();
  EXPECT_EQ(rig.shown(), "L1 R2 ");
  rig.router->attackR2PressUp();
  EXPECT_EQ(rig.shown(), "L1 L2 ");
}

TEST(Router, OnePlayerNeverHidesOrShowsAButton) {
  for (int mode : {1, 0}) {  // 0: nothing stored reads as one player
    // The rig is rebuilt for each mode, and the old one's destructor resets the engine before the
    // next is made.
    RouterRig rig(mode);
    EXPECT_EQ(rig.router->whatPlayer, 1);
    for (auto up : {&buttonmanager::attackL1PressUp, &buttonmanager::attackR1PressUp, &buttonmanager::attackL2PressUp,
                    &buttonmanager::attackR2PressUp})
      (rig.router->*up)();
    EXPECT_EQ(rig.shown(), "L1 L2 ");
  }
}

TEST(Router, PlayerTwosHandlersDoNothingWithoutASecondFighter) {
  RouterRig rig(1);
  // Cleared after onStart, so the handlers meet the missing fighter at the moment they are called.
  rig.router->tovPlayer2 = nullptr;
  rig.router->right2PressDown();
  rig.router->attackR2PressDown();
  // Red is checked for player two's flags, in case a handler fell back to the only fighter left;
  // the Blue object still exists but is no longer wired.
  EXPECT_FALSE(rig.red->right2 || rig.red->attackR2 || rig.blue->right2);
}

}  // namespace
}  // namespace rr::test
