// Input through the window's own event path: SDL events as the desktop
// delivers them, polled once a displayed frame, reaching the game's ticks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/runtime.h"
#include "fighter/TovController.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "window_support.h"

namespace rr {
namespace {

// The Sandbox in a rendered run (offscreen when there is no display) on the
// fixed frame clock: Red ready to punch at 2 s.
class WindowInput : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::unique_ptr<Runtime> rt;
  TovController* red = nullptr;

  void SetUp() override {
    dir = test::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    RunOptions o;
    o.headless = false;
    o.scene = "Sandbox";
    o.screenshot = (dir / "shot.png").string();
    o.width = 640;
    o.height = 360;
    o.ads = "none";
    o.fps = 20;  // three game ticks to a drawn frame
    rt = std::make_unique<Runtime>(o);
    for (auto* f : Engine::get().findComponents<TovController>())
      if (f->playerint == 1) red = f;
    ASSERT_NE(red, nullptr);
    rt->runSeconds(2);
  }
  void TearDown() override {
    rt.reset();
    std::filesystem::remove_all(dir);
  }
  // Runs displayed frames for a second and says whether Red's right arm
  // punched in any of their ticks.
  bool redPunchesRight() {
    bool punched = false;
    double end = Time::timeAsDouble() + 1;
    while (Time::timeAsDouble() < end) {
      // Looked at between the frame's ticks: a tap may engage the arm for
      // one tick only.
      rt->frame([&] {
        punched = punched || red->inPunchRight1;
        return false;
      });
      punched = punched || red->inPunchRight1;
    }
    return punched;
  }
  static void push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }
};

TEST_F(WindowInput, AKeyTapShorterThanATickThrowsAPunch) {
  ASSERT_FALSE(red->inPunchRight1);
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.scancode = SDL_SCANCODE_W;  // Red's right punch
  push(ev);
  ev.type = SDL_KEYUP;
  push(ev);  // released before the window polls again: both arrive in one poll
  EXPECT_TRUE(redPunchesRight());
}

TEST_F(WindowInput, AClickShorterThanATickOnThePunchButtonThrowsAPunch) {
  SceneObject* button = Engine::get().findByPath("Hud/RedButtons/AttackRight");
  ASSERT_NE(button, nullptr);
  auto rect = UiSystem::get().screenRect(*button);
  ASSERT_TRUE(rect);
  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = SDL_PRESSED;
  ev.button.x = static_cast<int>(rect->x + rect->w / 2);
  ev.button.y = static_cast<int>(rect->y + rect->h / 2);
  push(ev);
  ev.type = SDL_MOUSEBUTTONUP;
  ev.button.state = SDL_RELEASED;
  push(ev);
  EXPECT_TRUE(redPunchesRight());
}

}  // namespace
}  // namespace rr
