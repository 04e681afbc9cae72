// Game controllers through the window's SDL path: a virtual game controller
// (SDL's virtual joystick driver) plugged in while a two-player fight runs
// in a rendered window, its stick and buttons set on the device and read by
// the window's controller events, then pulled out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/runtime.h"
#include "fighter/TovController.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/pads.h"
#include "platform/prefs/prefs.h"
#include "platform/services/feedback.h"
#include "window_support.h"

namespace rr {
namespace {

class WindowPads : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::unique_ptr<Runtime> rt;

  void SetUp() override {
    dir = test::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Prefs::get().open(dir.string());
    Prefs::get().deleteAll();
    prefkeys::whatplayer.write(2);
    RunOptions o;
    o.headless = false;
    o.scene = "2_twoPlayer";
    o.dataDir = dir.string();
    o.screenshot = (dir / "shot.png").string();  // offscreen when there is no display
    o.width = 640;
    o.height = 360;
    o.ads = "none";
    o.fps = 20;
    // An offscreen window never has the focus, and SDL holds back the pads
    // of a program in the background unless told.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    rt = std::make_unique<Runtime>(o);
    rt->runSeconds(2.2);  // the fighters start at 2 s
  }
  void TearDown() override {
    rt.reset();
    std::filesystem::remove_all(dir);
  }
  static TovController* fighter(int player) {
    for (auto* f : Engine::get().findComponents<TovController>())
      if (f->playerint == player) return f;
    return nullptr;
  }
  // A virtual pad with every game-controller button and axis, which SDL maps
  // as a game controller of its own accord.
  // What a pad's motors were last asked (SDL calls the device's rumble).
  struct Motors {
    int calls = 0;
    Uint16 low = 0, high = 0;
  };
  static int SDLCALL rumbled(void* user, Uint16 low, Uint16 high) {
    auto* m = static_cast<Motors*>(user);
    ++m->calls;
    m->low = low;
    m->high = high;
    return 0;
  }
  static int attachPad(Motors* motors = nullptr) {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    if (motors) {
      d.userdata = motors;
      d.Rumble = rumbled;
    }
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.name = "test pad";
    return SDL_JoystickAttachVirtualEx(&d);
  }
  void frames(double s) { rt->runSeconds(s); }
};

// A pad plugged in before the game starts (the window starts the game
// controllers only after its first frame) is found and plays Red.
class WindowPadsAtStart : public WindowPads {
 protected:
  int index = -1;
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    index = attachPad();
    ASSERT_GE(index, 0) << SDL_GetError();
    WindowPads::SetUp();
  }
  void TearDown() override {
    WindowPads::TearDown();
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
};

TEST_F(WindowPadsAtStart, APadPluggedInBeforeTheStartIsFound) {
  EXPECT_TRUE(Pads::connected(0)) << "the window did not open the pad that was there from the start";
  EXPECT_FALSE(Pads::connected(1));
}

TEST_F(WindowPads, AVirtualPadWalksAndPunchesRedAndPullingItOutMidPunchLetsGo) {
  const int index = attachPad();
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index)) << "SDL gave the virtual pad no game-controller mapping";
  SDL_Joystick* js = SDL_JoystickOpen(index);  // the test's own handle, to set the device's state
  ASSERT_NE(js, nullptr) << SDL_GetError();
  frames(0.2);
  ASSERT_TRUE(Pads::connected(0)) << "the window did not open the pad";
  TovController* red = fighter(1);
  TovController* blue = fighter(2);
  ASSERT_TRUE(red && blue && red->startBool);

  const float x0 = red->Root->transform().position().x;
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  frames(1.5);
  EXPECT_GT(red->Root->transform().position().x - x0, 0.3f);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 0);

  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
  frames(0.2);
  EXPECT_TRUE(red->attackR1);
  EXPECT_FALSE(blue->attackR2 || blue->attackL2);
  // Pulled out mid-punch: the punch is let go.
  SDL_JoystickClose(js);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  frames(0.2);
  EXPECT_FALSE(Pads::connected(0));
  EXPECT_FALSE(red->attackR1);
}

TEST_F(WindowPads, ASecondVirtualPadPlaysBlueAndItsStartPausesAndContinues) {
  const int first = attachPad();
  ASSERT_GE(first, 0) << SDL_GetError();
  frames(0.2);
  const int second = attachPad();
  ASSERT_GE(second, 0) << SDL_GetError();
  SDL_Joystick* js = SDL_JoystickOpen(second);
  ASSERT_NE(js, nullptr) << SDL_GetError();
  frames(0.2);
  ASSERT_TRUE(Pads::connected(0) && Pads::connected(1));
  TovController* red = fighter(1);
  TovController* blue = fighter(2);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
  frames(0.2);
  EXPECT_TRUE(blue->attackL2);
  EXPECT_FALSE(red->attackL1 || red->attackR1);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0);
  frames(0.2);

  gamecontrol* g = Engine::get().findComponent<gamecontrol>();
  ASSERT_NE(g, nullptr);
  auto tapStart = [&] {
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_START, 1);
    rt->frame();
    rt->frame();
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_START, 0);
    // Paused, game time stands still: count displayed frames instead.
    for (int i = 0; i < 10; ++i) rt->frame();
  };
  tapStart();
  EXPECT_TRUE(g->isGamePaused);
  tapStart();
  EXPECT_FALSE(g->isGamePaused);
  SDL_JoystickClose(js);
  SDL_JoystickDetachVirtual(second);
  SDL_JoystickDetachVirtual(first);
  frames(0.1);
}

// A punch on Blue rumbles the second pad only, at the set's strength; with
// vibration off neither pad is asked.
TEST_F(WindowPads, BluesFeedbackRumblesTheSecondPadAndVibrationOffSilencesIt) {
  Motors first, second;
  const int a = attachPad(&first);
  ASSERT_GE(a, 0) << SDL_GetError();
  frames(0.2);
  const int b = attachPad(&second);
  ASSERT_GE(b, 0) << SDL_GetError();
  frames(0.2);
  ASSERT_TRUE(Pads::connected(0) && Pads::connected(1));
  SceneObject* punchBlue = Engine::get().findByPath("/Feedback/PunchBlue");
  ASSERT_NE(punchBlue, nullptr);
  FeedbackEffects* fx = punchBlue->getComponent<FeedbackEffects>();
  ASSERT_NE(fx, nullptr);
  fx->play();
  EXPECT_EQ(first.calls, 0);
  ASSERT_EQ(second.calls, 1);
  EXPECT_EQ(second.low, static_cast<Uint16>(fx->vibrationStrength * 65535.0f));
  EXPECT_EQ(second.high, second.low);
  setRumbleEnabled(false);
  fx->play();
  EXPECT_EQ(second.calls, 1);
  setRumbleEnabled(true);
  SDL_JoystickDetachVirtual(b);
  SDL_JoystickDetachVirtual(a);
  frames(0.1);
}

}  // namespace
}  // namespace rr
