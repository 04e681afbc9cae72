// Walking pushes from keys and buttons, and the foot contacts.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "fighter/FeetContact.h"
#include "fighter_rig.h"

namespace rr::test {
namespace {

// Checks how keys and button calls become pushes on the torso, and when a foot is turned back to
// its start rotation. The push tests set up a rig, press buttons and keys, call onFrame directly
// and read the velocity of bodies[1], where pushes add up. The foot tests link a FeetContact to a
// TovController and go through runFrame, because the foot takes its start rotation in a first
// frame before a kick flag can bring it back to it.
struct PushCase {
  const char* what;
  int playerint;
  bool withGameControl;
  // Goes into whatPlayer of the match stub, so it has no effect in rows where withGameControl is
  // false.
  int mode;
  bool menubool;
  bool startBool;
  std::vector<const char*> keys;
  std::function<void(TovController&)> buttons;
  float pushes;  // net pushes along +forward of forceTransform
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.what; }

// Fills the buttons field of rows without a press, since calling an empty std::function would
// throw.
void none(TovController&) {}

class WalkingPushTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(WalkingPushTest, PushesTheTorsoAlongForceTransform) {
  const PushCase& c = GetParam();
  FighterRig rig(
      {.playerint = c.playerint, .withGameControl = c.withGameControl, .mode = c.mode, .startBool = c.startBool});
  TovController& t = *rig.tov;
  t.menubool = c.menubool;
  t.force = 4;
  // Blue's push direction faces -x, Red's +x.
  rig.forceObj->transform().setRotation(Quat::euler(0, c.playerint == 2 ? -90.0f : 90.0f, 0));
  // Presses are kept in the fighter and keys in Input, so the release of all keys inside holdKeys
  // does not undo them.
  c.buttons(t);
  holdKeys(c.keys);
  t.onFrame();
  Vec3 fwd = rig.forceObj->transform().forward();
  float speed = dot(rig.bodies[1]->velocity(), fwd);
  // The rig gives bodies[1] a mass of 2, so at force 4 one push is worth 4 / 2 = 2 and a backward
  // one -2. Frame time plays no part in the amount.
  EXPECT_NEAR(speed, c.pushes * t.force / rig.bodies[1]->mass, 1e-4f);
  // The push is along the axis, nothing sideways or up.
  EXPECT_NEAR((rig.bodies[1]->velocity() - fwd * speed).magnitude(), 0, 1e-4f);
}

// Signs are relative to the fighter's own forward. Blue faces -x, so "right" counts as -1 for Blue
// and still moves it towards +x, just as "c" moves Red. In mode 1 Red answers to both players'
// controls, in mode 2 to its own. A missing match controller stops Red but not Blue, while the
// menu flag stops Blue but not Red.
INSTANTIATE_TEST_SUITE_P(
    Keys, WalkingPushTest,
    ::testing::Values(
        PushCase{"red2_forward_key", 1, true, 2, false, true, {"c"}, none, 1},
        PushCase{"red2_back_key", 1, true, 2, false, true, {"z"}, none, -1},
        PushCase{"red2_right_button", 1, true, 2, false, true, {}, [](TovController& t) { t.right1PressDown(); }, 1},
        PushCase{"red2_left_button", 1, true, 2, false, true, {}, [](TovController& t) { t.left1PressDown(); }, -1},
        PushCase{"red2_both_ways_at_once", 1, true, 2, false, true, {"c", "z"}, none, 0},
        PushCase{"red2_ignores_player2_keys",
                 1,
                 true,
                 2,
                 false,
                 true,
                 {"right"},
                 [](TovController& t) { t.right2PressDown(); },
                 0},
        PushCase{"red1_player2_key", 1, true, 1, false, true, {"right"}, none, 1},
        PushCase{"red1_player2_button", 1, true, 1, false, true, {}, [](TovController& t) { t.right2PressDown(); }, 1},
        PushCase{"red1_player2_back_key", 1, true, 1, false, true, {"left"}, none, -1},
        PushCase{
            "red1_player2_left_button", 1, true, 1, false, true, {}, [](TovController& t) { t.left2PressDown(); }, -1},
        PushCase{"red1_own_key", 1, true, 1, false, true, {"c"}, none, 1},
        PushCase{"red_without_controller", 1, false, 2, false, true, {"c"}, none, 0},
        PushCase{"red_before_the_fight", 1, true, 2, false, false, {"c"}, none, 0},
        PushCase{"blue_right_key_pushes_back", 2, true, 2, false, true, {"right"}, none, -1},
        PushCase{"blue_right_button_pushes_back",
                 2,
                 true,
                 2,
                 false,
                 true,
                 {},
                 [](TovController& t) { t.right2PressDown(); },
                 -1},
        PushCase{"blue_left_key_pushes_forward", 2, true, 2, false, true, {"left"}, none, 1},
        PushCase{"blue_left_button_pushes_forward",
                 2,
                 true,
                 2,
                 false,
                 true,
                 {},
                 [](TovController& t) { t.left2PressDown(); },
                 1},
        PushCase{"blue_without_controller", 2, false, 2, false, true, {"left"}, none, 1},
        PushCase{"blue_ignores_player1_keys",
                 2,
                 true,
                 2,
                 false,
                 true,
                 {"c"},
                 [](TovController& t) { t.right1PressDown(); },
                 0},
        PushCase{"blue_menu_fighter", 2, true, 2, true, true, {"left"}, none, 0},
        PushCase{"red_menu_fighter_still_walks", 1, true, 2, true, true, {"c"}, none, 1},
        PushCase{"no_player", 0, true, 2, false, true, {"c", "right"}, none, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(WalkingPush, HeldButtonKeepsPushingEveryFrameUntilReleased) {
  FighterRig rig({.playerint = 1, .mode = 2});
  TovController& t = *rig.tov;
  t.force = 1;
  t.right1PressDown();
  for (int i = 0; i < 3; ++i) {
    // Starts a new input tick with no key down, so the push can come from the held button alone.
    holdKeys({});
    t.onFrame();
  }
  t.right1PressUp();
  holdKeys({});
  t.onFrame();
  // Three held frames at force 1 and mass 2 give 1.5. A push in the fourth frame, after the
  // release, would make it 2.
  EXPECT_NEAR(rig.bodies[1]->velocity().magnitude(), 3 * t.force / rig.bodies[1]->mass, 1e-4f);
}

struct FootRig {
  TovController* tov;
  FeetContact* foot;
  explicit FootRig(bool isbot) {
    Engine& e = Engine::get();
    e.reset();
    tov = e.createObject("Fighter").addComponent<TovController>();
    SceneObject& f = e.createObject("RightFoot");
    f.transform().setRotation(Quat::euler(0, 30, 0));
    foot = f.addComponent<FeetContact>();
    foot->Tov_Player = tov;
    foot->isbot = isbot;
    // The link and isbot are set before activation, so the first frame already runs with them.
    e.activatePending();
    e.runFrame(1.0 / 60);  // first frame: the start rotation is taken
  }
  ~FootRig() { Engine::get().reset(); }
  Quat rotation() const { return foot->transform().rotation(); }
};

TEST(FeetContact, KickFlagsHoldTheFootAtItsStartRotationEveryFrame) {
  // Takes the two flags in turn on a fresh rig, so either one must hold the foot without the
  // other.
  for (bool TovController::*flag : {&TovController::inKick_L1, &TovController::inKick_R1}) {
    FootRig rig(false);
    const Quat start = Quat::euler(0, 30, 0);
    rig.foot->transform().setRotation(Quat::euler(20, 0, 0));
    Engine::get().runFrame(1.0 / 60);
    EXPECT_LT(angle(rig.rotation(), Quat::euler(20, 0, 0)), 0.01f);  // no kick: left alone
    rig.tov->*flag = true;
    for (int i = 0; i < 3; ++i) {
      // The foot is turned away again before each frame, by 10, 20 and then 30 degrees. A
      // correction made just once, when the kick starts, would fail from the second pass on.
      rig.foot->transform().setRotation(Quat::euler(0, 0, 10.0f * (i + 1)));
      Engine::get().runFrame(1.0 / 60);
      EXPECT_LT(angle(rig.rotation(), start), 0.01f) << i;
    }
  }
}

// Both kick flags are up here, so isbot must win over them: the foot keeps the 20 degrees it was
// given.
TEST(FeetContact, BotFootIsNeverTouched) {
  FootRig rig(true);
  rig.tov->inKick_L1 = rig.tov->inKick_R1 = true;
  rig.foot->transform().setRotation(Quat::euler(20, 0, 0));
  Engine::get().runFrame(1.0 / 60);
  EXPECT_LT(angle(rig.rotation(), Quat::euler(20, 0, 0)), 0.01f);
}

}  // namespace
}  // namespace rr::test
