// A person's windowed fight, recorded: keys and mouse clicks as SDL delivers
// them to a rendered run (offscreen when there is no display), played again
// by a headless replay to the same event stream byte for byte.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/runtime.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/events.h"
#include "platform/ui/ui.h"
#include "window_support.h"

namespace rr {
namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }

void key(SDL_Scancode sc, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.keysym.scancode = sc;
  push(ev);
}

void click(const char* path, bool down) {
  SceneObject* button = Engine::get().findByPath(path);
  ASSERT_NE(button, nullptr) << path;
  auto rect = UiSystem::get().screenRect(*button);
  ASSERT_TRUE(rect) << path;
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.x = static_cast<int>(rect->x + rect->w / 2);
  ev.button.y = static_cast<int>(rect->y + rect->h / 2);
  push(ev);
}

TEST(WindowRecording, APersonsWindowedFightReplaysHeadlessToTheSameEvents) {
  const auto dir = test::scratchDir("recording");
  std::filesystem::create_directories(dir / "store");
  std::ofstream(dir / "store" / "prefs.txt") << "ragdoll-ring preferences 1\nint\twhatplayer\t2\n";
  const std::string rec = (dir / "fight.rec").string();
  {
    RunOptions o;
    o.headless = false;
    o.scene = "2_twoPlayer";
    o.dataDir = (dir / "store").string();
    o.screenshot = (dir / "shot.png").string();
    o.width = 640;
    o.height = 360;
    o.ads = "none";
    o.fps = 20;  // three ticks a drawn frame: input polled between frames
    o.recordPath = rec;
    o.eventsPath = (dir / "a.events").string();
    Runtime rt(o);
    auto runTo = [&](double t) {
      while (Time::timeAsDouble() < t - 1e-9) rt.frame();
    };
    runTo(2.1);
    key(SDL_SCANCODE_C, true);     // Red walks in
    key(SDL_SCANCODE_LEFT, true);  // Blue walks in
    runTo(4);
    for (int i = 0; i < 4; ++i) {
      // Red's visible punch button (they hand over left, right), and Blue's up key.
      click(i % 2 ? "Hud/Buttons/TwoPlayer1/AttackRight" : "Hud/Buttons/TwoPlayer1/AttackLeft", true);
      key(SDL_SCANCODE_UP, true);
      runTo(4.2 + i);
      click(i % 2 ? "Hud/Buttons/TwoPlayer1/AttackRight" : "Hud/Buttons/TwoPlayer1/AttackLeft", false);
      key(SDL_SCANCODE_UP, false);
      runTo(5 + i);
    }
    key(SDL_SCANCODE_C, false);
    runTo(9);
    // As the program ends a run.
    rt.quit();
    ASSERT_EQ(rt.finish(0), 0);
    events::emit("exit", {{"status", 0}});
  }
  const std::string text = slurp(rec);
  EXPECT_NE(text.find("\nkey "), std::string::npos) << text;
  EXPECT_NE(text.find("\npointer "), std::string::npos) << text;
  test::RunResult r = test::runShell(test::quote(RR_BINARY) + " --replay " + test::quote(rec) + " --events " +
                                     test::quote((dir / "b.events").string()));
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string a = slurp(dir / "a.events"), b = slurp(dir / "b.events");
  EXPECT_NE(a.find("\"ev\":\"hit\""), std::string::npos) << "no punch landed";
  EXPECT_TRUE(a == b) << "the replay's events differ";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rr
