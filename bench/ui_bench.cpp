// Cost of the UI per frame with a HUD-sized widget tree: building the draw
// list, and delivering a tap (down and up) of a finger on a button.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace {

using namespace rr;

// Serves as the tap target on each button: the handler only bumps a counter, so BM_UiTap times the
// delivery and not the work of a handler.
class Tap : public Component, public PointerHandler {
 public:
  int downs = 0;
  void onPointerDown(const PointerEvent&) override { ++downs; }
  static void reflect(Reflect<Tap>&) {}
};

// Makes a child of `parent` with its anchors and pivot all at zero, so `position` and `size` read
// as a plain offset and extent inside the parent. The returned reference lets callers chain
// addComponent or nest further boxes.
SceneObject& box(const std::string& name, SceneObject& parent, float x, float y, float w, float h) {
  SceneObject& o = Engine::get().createObject(name, &parent.transform());
  auto* t = o.addComponent<UiTransform>();
  t->anchorMin = t->anchorMax = t->pivot = {0, 0};
  t->position = {x, y};
  t->size = {w, h};
  return o;
}

// Two energy bars and eight round buttons with a face, a label and a caption.
void buildHud() {
  // The engine and the UI system are both reset first, so that each benchmark starts from the same
  // tree and not from widgets an earlier one left.
  Engine::get().reset();
  registerUiComponents();
  UiSystem::get().reset();
  UiSystem::get().setScreenSize(1280, 720);
  SceneObject& canvas = Engine::get().createObject("Hud");
  canvas.addComponent<Canvas>();
  for (int i = 0; i < 2; ++i) {
    SceneObject& panel = box("Energy" + std::to_string(i), canvas, 24 + 800.0f * i, 20, 460, 56);
    panel.addComponent<UiImage>()->raycastTarget = false;
    box("Name", panel, 16, 0, 72, 56).addComponent<UiText>()->text = "RED";
    SceneObject& track = box("Track", panel, 92, 14, 300, 28);
    track.addComponent<UiImage>()->raycastTarget = false;
    auto* fill = box("Fill", track, 3, 3, 294, 22).addComponent<UiImage>();
    fill->fillMethod = UiFill::Horizontal;
    fill->setFillAmount(0.6f);
    box("Value", panel, 400, 0, 50, 56).addComponent<UiText>()->text = "64";
  }
  for (int i = 0; i < 8; ++i) {
    SceneObject& b = box("Button" + std::to_string(i), canvas, 24 + 150.0f * i, 590, 110, 110);
    b.addComponent<UiImage>()->cornerRadius = 55;
    b.addComponent<Tap>();
    box("Face", b, 4, 4, 102, 98).addComponent<UiImage>()->raycastTarget = false;
    box("Label", b, 0, 0, 110, 90).addComponent<UiText>()->text = "L";
    box("Caption", b, 0, 80, 110, 20).addComponent<UiText>()->text = "PUNCH";
  }
  // The objects were only created so far; this activates them before the timed loop, which keeps
  // that one-off cost out of the first iteration.
  Engine::get().activatePending();
}

void BM_UiDrawList(benchmark::State& state) {
  buildHud();
  UiDrawList dl;
  for (auto _ : state) {
    // clear() keeps the vector's capacity, so after the first pass the loop measures building the
    // list rather than growing its storage.
    dl.cmds.clear();
    UiSystem::get().buildDrawList(dl);
    benchmark::DoNotOptimize(dl.cmds.data());
  }
  state.counters["cmds"] = static_cast<double>(dl.cmds.size());
  Engine::get().reset();
}
BENCHMARK(BM_UiDrawList);

void BM_UiTap(benchmark::State& state) {
  buildHud();
  for (auto _ : state) {
    // The first button is laid out from x 24 to 134 and y 590 to 700, so (80, 640) falls inside
    // it; moving the buttons in buildHud means moving this point too.
    UiSystem::get().pointerDown(1, 80, 640);
    UiSystem::get().pointerUp(1, 80, 640);
    UiSystem::get().deliverPointerEvents();
  }
  Engine::get().reset();
}
BENCHMARK(BM_UiTap);

}  // namespace

BENCHMARK_MAIN();
