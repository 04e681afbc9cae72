// The scenario tests' fixture for whole runs of the game as a player goes
// through it: the program on the test's store at a window of 1280 x 720,
// pointer presses on the real controls found by their object paths and
// sent through the UI's own pointer step, keys as the window passes them on.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/events.h"
#include "platform/ui/ui.h"
#include "scenario/scenario.h"

namespace rr::test {

class GameLoop : public Scenario {
 protected:
  std::string ads = "none";  // the advertising service of the next launch
  void TearDown() override {
    Scenario::TearDown();
    UiSystem::get().reset();
  }
  // The program started (again) on the test's store, at a window of 1280 x 720
  // (or `width` x `height`).
  void launch(const std::string& scene = "", int width = 1280, int height = 720) {
    rt.reset();
    UiSystem::get().reset();
    UiSystem::get().setScreenSize(width, height);
    events.str("");
    RunOptions o;
    o.scene = scene;
    o.ads = ads;
    Scenario::launch(o);
  }
  void quit() {
    rt.reset();  // the program closes: every quit step, then the store is on disk
    events::setStream(nullptr);
  }
  static std::string scene() { return Engine::get().activeSceneName(); }
  // Ticks until `done` or `s` more seconds of game time (or of real time,
  // while paused).
  template <class F>
  bool runUntil(double s, F done) {
    const double endGame = Time::timeAsDouble() + s, endReal = Time::realtimeAsDouble() + s;
    while (!done()) {
      if (Time::timeAsDouble() > endGame || Time::realtimeAsDouble() > endReal + 60) return false;
      rt->frame([&] { return done(); });
    }
    return true;
  }
  // `s` seconds of game time; a game that stands still fails after a minute of real time.
  void run(double s) {
    const double end = Time::timeAsDouble() + s - 1e-9;
    ASSERT_TRUE(runUntil(s + 1, [&] { return Time::timeAsDouble() >= end; })) << "game time stands still";
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame();
  }
  bool waitScene(const std::string& name, double s) {
    return runUntil(s, [&] { return scene() == name; });
  }
  static UiRect rectOf(const std::string& path) {
    SceneObject* o = Engine::get().findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    std::optional<UiRect> r = o ? UiSystem::get().screenRect(*o) : std::nullopt;
    EXPECT_TRUE(r.has_value()) << path << " is not on screen";
    return r.value_or(UiRect{});
  }
  // Presses and releases a control where it is drawn, `fx` of the way
  // across it (a slider takes the value there).
  void click(const std::string& path, float fx = 0.5f) {
    const UiRect r = rectOf(path);
    const float x = r.x + r.w * fx, y = r.y + r.h / 2;
    // The point must reach this control (or the control it is part of, as a
    // slider's track is), not something drawn over it.
    SceneObject* hit = UiSystem::get().targetAt(x, y);
    bool reaches = false;
    for (Transform* t = &Engine::get().findByPath(path)->transform(); t && !reaches; t = t->parent())
      reaches = &t->object() == hit;
    ASSERT_TRUE(reaches) << path << " is covered by " << (hit ? hit->path() : "nothing");
    UiSystem::get().pointerDown(0, x, y);
    frames(1);
    UiSystem::get().pointerUp(0, x, y);
    frames(1);
  }
  static bool shown(const std::string& path) {
    SceneObject* o = Engine::get().findByPath(path);
    return o && o->activeInHierarchy();
  }
  static float slider(const std::string& path) {
    return Engine::get().findByPath(path)->getComponent<UiSlider>()->value();
  }
  std::string prefsFile() const {
    std::ostringstream s;
    s << std::ifstream(dir / "prefs.txt").rdbuf();
    return s.str();
  }
  // A key pressed and let go, as the window passes it on; then `n` frames.
  void tap(const std::string& key, int n = 2) {
    Input::queueKey(key, true);
    Input::queueKey(key, false);
    frames(n);
  }
  // The path of the control the focus ring is on ("" for none).
  static std::string focused() {
    SceneObject* f = UiSystem::get().focusShown() ? UiSystem::get().focused() : nullptr;
    return f ? "/" + f->path() : "";
  }
};

}  // namespace rr::test
