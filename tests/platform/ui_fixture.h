// A canvas built in code with widgets on it, frames run through the engine
// with the UI's pointer step, and pointers injected as the window would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace rr::test {

// Records every pointer event its object's widget gets.
class PointerProbe : public Component, public PointerHandler {
 public:
  // Entries stay in the order the events arrived, each the event's kind followed by its pointer
  // id, so a press by pointer 1 reads "down1".
  std::vector<std::string> log;
  void onPointerDown(const PointerEvent& e) override { add("down", e); }
  void onPointerUp(const PointerEvent& e) override { add("up", e); }
  void onPointerEnter(const PointerEvent& e) override { add("enter", e); }
  void onPointerExit(const PointerEvent& e) override { add("exit", e); }
  void onPointerClick(const PointerEvent& e) override { add("click", e); }
  void onPointerDrag(const PointerEvent& e) override { add("drag", e); }
  static void reflect(Reflect<PointerProbe>&) {}

 private:
  void add(const char* what, const PointerEvent& e) { log.push_back(std::string(what) + std::to_string(e.pointerId)); }
};

class UiTest : public ::testing::Test {
 protected:
  // The engine is given this object's address in SetUp, so it has to be a fixture member that
  // lives as long as the test runs frames.
  struct Hooks : FrameHooks {
    void pointerEvents() override { UiSystem::get().deliverPointerEvents(); }
  } hooks;
  SceneObject* canvas = nullptr;

  void SetUp() override {
    // Engine and UiSystem are shared by the whole process, so both are cleared before and after a
    // test to keep objects and screen size from leaking into the next.
    Engine::get().reset();
    Engine::get().setFrameHooks(&hooks);
    registerUiComponents();
    UiSystem::get().reset();
    UiSystem::get().setScreenSize(1280, 720);
    canvas = &Engine::get().createObject("Canvas");
    canvas->addComponent<Canvas>();
  }
  void TearDown() override {
    Engine::get().reset();
    UiSystem::get().reset();
    UiSystem::get().setScreenSize(1280, 720);
  }

  // A widget placed by its top-left corner and size in reference pixels.
  SceneObject& widget(const std::string& name, float x, float y, float w, float h, SceneObject* parent = nullptr) {
    SceneObject& o = Engine::get().createObject(name, &(parent ? parent : canvas)->transform());
    auto* t = o.addComponent<UiTransform>();
    // With anchors and pivot all at the top-left, position and size are the rectangle itself: (10,
    // 20) in a parent at (100, 100) starts at (110, 120).
    t->anchorMin = t->anchorMax = {0, 0};
    t->pivot = {0, 0};
    t->position = {x, y};
    t->size = {w, h};
    return o;
  }
  SceneObject& button(const std::string& name, float x, float y, float w, float h, SceneObject* parent = nullptr) {
    SceneObject& o = widget(name, x, y, w, h, parent);
    o.addComponent<UiImage>();
    o.addComponent<PointerProbe>();
    return o;
  }
  // Needs an object with a PointerProbe, such as one from button(); the result is dereferenced
  // without a null check.
  static std::vector<std::string>& log(SceneObject& o) { return o.getComponent<PointerProbe>()->log; }

  // Events injected by down, move or up show in a probe's log only after this has run, because
  // Hooks delivers them during the frame.
  void frame() {
    Engine::get().activatePending();
    Engine::get().runFrame(1.0 / 60);
  }
  // What the UI draws now.
  static UiDrawList drawn() {
    UiDrawList dl;
    UiSystem::get().buildDrawList(dl);
    return dl;
  }
  void down(int id, float x, float y) { UiSystem::get().pointerDown(id, x, y); }
  void move(int id, float x, float y) { UiSystem::get().pointerMove(id, x, y); }
  void up(int id, float x, float y) { UiSystem::get().pointerUp(id, x, y); }
};

using Log = std::vector<std::string>;

}  // namespace rr::test
