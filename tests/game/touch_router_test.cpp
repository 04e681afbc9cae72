// The button router: every handler reaches its player's fighter, and in a
// two-player match each attack release hands over to the other arm's button.
// The handlers are called by the names content binds the buttons to.
#include <gtest/gtest.h>

#include "app/register.h"
#include "fighter/TovController.h"
#include "frame/prefkeys.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "touch/buttonmanager.h"

namespace rr::test {
namespace {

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
    registerGameComponents();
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
    router->onStart();
  }
  ~RouterRig() { Engine::get().reset(); }
  // A handler called by its name, as a button's pointer event calls it.
  void call(const char* handler) { EXPECT_TRUE(router->call(handler)) << handler; }
  std::string shown() const {
    std::string s;
    for (auto* o : {l1, r1, l2, r2}) s += o->activeSelf() ? o->name + " " : "";
    return s;
  }
};

TEST(Router, EveryHandlerReachesItsPlayersFighter) {
  RouterRig rig(2);
  struct Case {
    const char* down;
    const char* up;
    bool TovController::*flag;
    bool blue;
  } cases[] = {
      {"left1PressDown", "left1PressUp", &TovController::left1, false},
      {"right1PressDown", "right1PressUp", &TovController::right1, false},
      {"attackL1PressDown", "attackL1PressUp", &TovController::attackL1, false},
      {"attackR1PressDown", "attackR1PressUp", &TovController::attackR1, false},
      {"left2PressDown", "left2PressUp", &TovController::left2, true},
      {"right2PressDown", "right2PressUp", &TovController::right2, true},
      {"attackL2PressDown", "attackL2PressUp", &TovController::attackL2, true},
      {"attackR2PressDown", "attackR2PressUp", &TovController::attackR2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.down);
    TovController* mine = c.blue ? rig.blue : rig.red;
    TovController* other = c.blue ? rig.red : rig.blue;
    rig.call(c.down);
    EXPECT_TRUE(mine->*c.flag);
    EXPECT_FALSE(other->*c.flag);
    rig.call(c.up);
    EXPECT_FALSE(mine->*c.flag);
  }
}

TEST(Router, TwoPlayersSeeOneAttackButtonEachThatHandsOverOnRelease) {
  RouterRig rig(2);
  EXPECT_EQ(rig.shown(), "L1 L2 ");
  rig.call("attackL1PressDown");
  EXPECT_EQ(rig.shown(), "L1 L2 ");  // a press changes nothing
  rig.call("attackL1PressUp");
  EXPECT_EQ(rig.shown(), "R1 L2 ");
  rig.call("attackR1PressDown");
  rig.call("attackR1PressUp");
  EXPECT_EQ(rig.shown(), "L1 L2 ");
  rig.call("attackL2PressUp");
  EXPECT_EQ(rig.shown(), "L1 R2 ");
  rig.call("attackR2PressUp");
  EXPECT_EQ(rig.shown(), "L1 L2 ");
}

TEST(Router, OnePlayerNeverHidesOrShowsAButton) {
  for (int mode : {1, 0}) {  // 0: nothing stored reads as one player
    RouterRig rig(mode);
    EXPECT_EQ(rig.router->whatPlayer, 1);
    for (const char* up : {"attackL1PressUp", "attackR1PressUp", "attackL2PressUp", "attackR2PressUp"}) rig.call(up);
    EXPECT_EQ(rig.shown(), "L1 L2 ");
  }
}

TEST(Router, PlayerTwosHandlersDoNothingWithoutASecondFighter) {
  RouterRig rig(1);
  rig.router->tovPlayer2 = nullptr;
  rig.call("right2PressDown");
  rig.call("attackR2PressDown");
  EXPECT_FALSE(rig.red->right2 || rig.red->attackR2 || rig.blue->right2);
}

}  // namespace
}  // namespace rr::test
