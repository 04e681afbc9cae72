// Test helpers for the engine core: a component that writes every step it
// sees into a journal, hooks that write the frame's engine phases there too,
// and a fixture that gives each test a fresh engine.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/events.h"
#include "platform/prefs/prefs.h"

namespace rr::test {

// Lines such as "A:start@3": object name, step, frame number.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
inline void note(const std::string& who, const std::string& what) {
  journal().push_back(who + ":" + what + "@" + std::to_string(Time::frameCount()));
}
// The journal lines of one object (or engine phase) only.
inline std::vector<std::string> linesOf(const std::string& who) {
  std::vector<std::string> out;
  for (auto& l : journal())
    if (l.rfind(who + ":", 0) == 0) out.push_back(l);
  return out;
}

// Writes each lifecycle step of its object; a test may add behaviour to a step.
class Probe : public Component {
 public:
  int count = 0;
  SceneObject* target = nullptr;
  SceneObject* other = nullptr;
  Probe* peer = nullptr;
  std::function<void(Probe&, const std::string& step)> act;

  void step(const std::string& s) {
    note(object().name, s);
    if (act) act(*this, s);
  }
  void onCreate() override { step("create"); }
  void onEnable() override { step("enable"); }
  void onStart() override { step("start"); }
  void onPhysicsStep() override { step("phys"); }
  void onFrame() override { step("frame"); }
  void onLateFrame() override { step("late"); }
  void onDisable() override { step("disable"); }
  void onDestroy() override { step("destroy"); }
  void onQuit() override { step("quit"); }
  void ping() { note(object().name, "ping"); }
  void pong() { note(object().name, "pong"); }

  static void reflect(Reflect<Probe>& r) {
    r.field("count", &Probe::count)
        .field("target", &Probe::target)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .method("ping", &Probe::ping)
        .method("pong", &Probe::pong);
  }
};

// The engine phases of a frame, written between the components' steps.
struct PhaseHooks : PhysicsHooks, FrameHooks {
  void step(float) override { note("engine", "world"); }
  void dispatchNotices() override { note("engine", "notices"); }
  void beginTick() override { note("engine", "input"); }
  void pointerEvents() override { note("engine", "pointer"); }
  void render() override { note("engine", "render"); }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::get().reset();
    Input::reset();
    Prefs::get().openInMemory();
    events::setStream(nullptr);
    registerComponent<Probe>("Probe");
    journal().clear();
  }
  void TearDown() override {
    // Test behaviour may refer to the test's locals: drop it before the
    // engine's last disable and destroy steps.
    for (Probe* p : Engine::get().findComponents<Probe>(true)) p->act = nullptr;
    Engine::get().reset();
    journal().clear();
  }
  Engine& engine() { return Engine::get(); }
  // An object with a Probe, not yet live (it comes alive at the next frame
  // start or activatePending()).
  Probe& make(const std::string& name, Transform* parent = nullptr) {
    SceneObject& o = engine().createObject(name, parent);
    return *o.addComponent<Probe>();
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine().runFrame(dt);
  }
};

}  // namespace rr::test
