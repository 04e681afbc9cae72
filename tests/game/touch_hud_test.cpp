// The Sandbox's on-screen HUD: its buttons press and release the fighters'
// controls, two fingers hold two buttons at once, the energy bars follow the
// fighters, and the layout fits small and large windows.
#include <gtest/gtest.h>

#include <vector>

#include "app/runtime.h"
#include "fighter/TovController.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "touch/hoverbutton.h"

namespace rr::test {
namespace {

// Loads the real Sandbox scene through a Runtime and drives it with pointer events, so a test
// covers the path from a point on the screen, through the widget under it, to a flag on a
// TovController. The fixture keeps pointers to both fighters, and its helpers find widgets by path
// and aim at their centres. A test sends an event, runs a frame and only then reads the fighters.
// UiSystem is shared between tests, so its state and screen size are reset on both sides of each
// one.
class SandboxHud : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;
  TovController* red = nullptr;
  TovController* blue = nullptr;

  void SetUp() override {
    UiSystem::get().reset();
    UiSystem::get().setScreenSize(1280, 720);
    RunOptions o;
    o.scene = "Sandbox";
    rt = std::make_unique<Runtime>(o);
    red = Engine::get().findByPath("Red")->getComponent<TovController>();
    blue = Engine::get().findByPath("Blue")->getComponent<TovController>();
    ASSERT_TRUE(red && blue);
    // One frame runs before the test body so that first-frame steps are done; a hoverbutton takes
    // its rest scale there.
    rt->frame();
  }
  void TearDown() override {
    // The Runtime goes first, so the scene is torn down before the UI state it used is reset.
    rt.reset();
    UiSystem::get().reset();
    UiSystem::get().setScreenSize(1280, 720);
  }
  // The path is relative to Hud, so "RedEnergy/Value" looks up "Hud/RedEnergy/Value". It must
  // exist, because the widget is returned by reference.
  static SceneObject& hud(const char* path) {
    SceneObject* o = Engine::get().findByPath(std::string("Hud/") + path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // The rectangle is asked for anew at each call, so it follows a change of window size. A widget
  // without one fails the test but yields an empty rectangle, which lets the remaining checks
  // report too.
  static UiRect rectOf(const char* path) {
    auto r = UiSystem::get().screenRect(hud(path));
    EXPECT_TRUE(r.has_value()) << path;
    return r.value_or(UiRect{});
  }
  // Finger 0 is the mouse and higher numbers are touches. The caller has to run a frame before
  // checking the effect.
  void press(int finger, const char* path) {
    UiRect r = rectOf(path);
    UiSystem::get().pointerDown(finger, r.x + r.w / 2, r.y + r.h / 2);
  }
  // The finger must be the one given to press, since that is the pointer holding the button.
  void release(int finger, const char* path) {
    UiRect r = rectOf(path);
    UiSystem::get().pointerUp(finger, r.x + r.w / 2, r.y + r.h / 2);
  }
};

TEST_F(SandboxHud, EachButtonHoldsItsFightersControlWhilePressed) {
  struct Case {
    const char* button;
    // A pointer to member lets one loop check a different flag for each row.
    bool TovController::*flag;
    bool blueSide;
  } cases[] = {
      {"RedButtons/WalkLeft", &TovController::left1, false},
      {"RedButtons/WalkRight", &TovController::right1, false},
      {"RedButtons/AttackLeft", &TovController::attackL1, false},
      {"RedButtons/AttackRight", &TovController::attackR1, false},
      {"BlueButtons/WalkLeft", &TovController::left2, true},
      {"BlueButtons/WalkRight", &TovController::right2, true},
      {"BlueButtons/AttackLeft", &TovController::attackL2, true},
      {"BlueButtons/AttackRight", &TovController::attackR2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // For "BlueButtons/WalkLeft" this expects blue->left2 to be set and red->left2 to stay clear,
    // so a button wired to the wrong fighter shows up.
    TovController* mine = c.blueSide ? blue : red;
    TovController* other = c.blueSide ? red : blue;
    press(1, c.button);
    rt->frame();
    EXPECT_TRUE(mine->*c.flag);
    EXPECT_FALSE(other->*c.flag);
    rt->runFrames(3);
    EXPECT_TRUE(mine->*c.flag);  // held, not a one-frame pulse
    release(1, c.button);
    rt->frame();
    EXPECT_FALSE(mine->*c.flag);
  }
}

TEST_F(SandboxHud, AttackButtonClickSetsThePressFlags) {
  // Cleared first, so a true value below can only come from after this point.
  red->firstattackR1 = false;
  press(0, "RedButtons/AttackRight");  // the mouse
  rt->frame();
  EXPECT_TRUE(red->attackR1);
  EXPECT_TRUE(red->firstattackR1 || red->inPunchRight1);  // pressed, or its punch already under way
  release(0, "RedButtons/AttackRight");
  rt->frame();
  EXPECT_FALSE(red->attackR1);
  // Besides Blue's own two attack flags this checks attackR1, the flag Red's button sets, in case
  // the press reached the wrong fighter.
  EXPECT_FALSE(blue->attackR1 || blue->attackR2 || blue->attackL2);
}

TEST_F(SandboxHud, TwoFingersHoldTwoButtonsAtOnce) {
  press(1, "RedButtons/WalkRight");
  press(2, "BlueButtons/AttackLeft");
  rt->frame();
  for (int i = 0; i < 30; ++i) {
    // Fingers are never perfectly still.
    UiRect a = rectOf("RedButtons/WalkRight"), b = rectOf("BlueButtons/AttackLeft");
    // The offsets cycle through 0, 1, 2 pixels across for one finger and 0, 1 pixels up for the
    // other; at i = 5 they are 2 and 1. Such small moves must not end a hold.
    UiSystem::get().pointerMove(1, a.x + a.w / 2 + (i % 3), a.y + a.h / 2);
    UiSystem::get().pointerMove(2, b.x + b.w / 2, b.y + b.h / 2 - (i % 2));
    rt->frame();
    ASSERT_TRUE(red->right1) << i;
    ASSERT_TRUE(blue->attackL2) << i;
  }
  // Lifting one finger must not drop the other's hold, so Blue's flag is checked again before its
  // own release.
  release(1, "RedButtons/WalkRight");
  rt->frame();
  EXPECT_FALSE(red->right1);
  EXPECT_TRUE(blue->attackL2);
  release(2, "BlueButtons/AttackLeft");
  rt->frame();
  EXPECT_FALSE(blue->attackL2);
}

TEST_F(SandboxHud, ButtonsGrowUnderTheMouseAndRestWhenItLeaves) {
  SceneObject& b = hud("BlueButtons/AttackRight");
  Vec3 rest = b.transform().localScale;
  UiRect r = rectOf("BlueButtons/AttackRight");
  UiSystem::get().pointerMove(0, r.x + r.w / 2, r.y + r.h / 2);
  rt->frame();
  EXPECT_FLOAT_EQ(b.transform().localScale.x, rest.x * 1.05f);
  // The middle of the 1280x720 window is clear of the buttons, which the layout test keeps below
  // 0.6 of the height, here 432.
  UiSystem::get().pointerMove(0, 640, 360);
  rt->frame();
  EXPECT_EQ(b.transform().localScale, rest);
}

TEST_F(SandboxHud, EnergyBarsShowEachFightersCounter) {
  rt->runFrames(20);
  // 33 should fill a third of the bar and 90 about 0.91. Had Blue's bar followed the 5 in
  // punchint, it would show about 0.05 and miss the 0.85 bound below.
  red->punchint = 33;
  blue->punchint2 = 90;
  blue->punchint = 5;  // Blue's first counter is not Blue's energy
  rt->frame();
  // The fighters' own upkeep may add a little regeneration in that frame.
  auto* redFill = hud("RedEnergy/Track/Fill").getComponent<UiImage>();
  auto* blueFill = hud("BlueEnergy/Track/Fill").getComponent<UiImage>();
  // The expected fill is taken from the counter after the frame, so regeneration is already in it;
  // 0.01 allows about one point of energy.
  EXPECT_NEAR(redFill->fillAmount(), red->punchint / 99, 0.01f);
  EXPECT_NEAR(blueFill->fillAmount(), blue->punchint2 / 99, 0.01f);
  EXPECT_GT(blueFill->fillAmount(), 0.85f);
  EXPECT_EQ(hud("RedEnergy/Value").getComponent<UiText>()->text.substr(0, 2), "33");
}

TEST_F(SandboxHud, LayoutFitsTheWindowWithRedLeftBlueRightBarsOnTop) {
  const char* redButtons[] = {"RedButtons/WalkLeft", "RedButtons/WalkRight", "RedButtons/AttackLeft",
                              "RedButtons/AttackRight"};
  const char* blueButtons[] = {"BlueButtons/WalkLeft", "BlueButtons/WalkRight", "BlueButtons/AttackLeft",
                               "BlueButtons/AttackRight"};
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{854, 480}, std::pair{1920, 1080}, std::pair{2400, 1080},
                      std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // The new size counts at once: the rectangles below are read without running a frame. The
    // sizes include wide 20:9 and squarer 4:3 shapes.
    UiSystem::get().setScreenSize(w, h);
    std::vector<UiRect> all;
    auto inside = [&](const UiRect& r) {
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.w, w);
      EXPECT_LE(r.y + r.h, h);
    };
    for (const char* p : redButtons) {
      UiRect r = rectOf(p);
      inside(r);
      // At 854x480 a red button has to end left of 427 and start below 288.
      EXPECT_LT(r.x + r.w, w / 2.0f) << p;
      EXPECT_GT(r.y, h * 0.6f) << p;
      EXPECT_GE(r.w, 44) << p;  // big enough for a thumb even on the small window
      all.push_back(r);
    }
    for (const char* p : blueButtons) {
      UiRect r = rectOf(p);
      inside(r);
      EXPECT_GT(r.x, w / 2.0f) << p;
      EXPECT_GT(r.y, h * 0.6f) << p;
      all.push_back(r);
    }
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        const UiRect &a = all[i], &b = all[j];
        // The comparisons are strict, so buttons that only share an edge do not overlap: one
        // ending at x = 100 and another starting there pass.
        bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
        EXPECT_FALSE(overlap) << i << " " << j;
      }
    UiRect rb = rectOf("RedEnergy"), bb = rectOf("BlueEnergy");
    inside(rb);
    inside(bb);
    EXPECT_LT(rb.y + rb.h, h * 0.15f);
    EXPECT_LT(rb.x + rb.w, w / 2.0f);
    EXPECT_GT(bb.x, w / 2.0f);
    // Every button label fits inside its button.
    for (const char* p : redButtons) {
      UiDrawList dl;
      UiSystem::get().buildDrawList(dl);
      UiRect br = rectOf(p);
      for (auto& c : dl.cmds) {
        // Draw commands are matched to a button by position: a text belongs to it when the text's
        // centre lies inside the button's rectangle.
        if (c.kind == UiDrawCmd::Kind::Text && br.contains(c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2)) {
          EXPECT_LE(uiTextWidth(c.text, c.fontSize, c.bold), br.w) << c.text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace rr::test
