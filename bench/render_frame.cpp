// Frame cost of the window's renderer on this machine: a scene loaded by the
// game's runtime, drawn by an offscreen window (SDL's offscreen driver, the
// same GL as a real window) at the two reference sizes. Each iteration is one
// rendered frame, finished on the GL side; "frame" also runs the game's frame
// (physics, fighters, UI) first.
//
//   build/bench/render_frame                       # Sandbox
//   RR_BENCH_SCENE=RenderTest build/bench/render_frame
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/runtime.h"
#include "platform/window/window.h"

namespace {

std::string sceneName() {
  const char* s = std::getenv("RR_BENCH_SCENE");
  return s && *s ? s : "Sandbox";
}

void renderScene(benchmark::State& state, bool withGameFrame) {
  rr::RunOptions o;
  o.headless = true;
  o.scene = sceneName();
  o.contentDir = RR_CONTENT_DIR;
  rr::Runtime runtime(o);
  rr::WindowOptions wo;
  wo.width = static_cast<int>(state.range(0));
  wo.height = static_cast<int>(state.range(1));
  wo.offscreen = true;
  std::string err;
  std::unique_ptr<rr::Window> window = rr::Window::open(wo, err);
  if (!window) {
    state.SkipWithError(err.c_str());
    return;
  }
  // Settle the fighters and warm up the driver's shader cache.
  for (int i = 0; i < 30; ++i) {
    runtime.frame();
    window->render();
  }
  for (auto _ : state) {
    if (withGameFrame) runtime.frame();
    window->render();
  }
  state.SetLabel(o.scene + ", " + window->glDescription());
}

void BM_Render(benchmark::State& state) { renderScene(state, false); }
void BM_Frame(benchmark::State& state) { renderScene(state, true); }

BENCHMARK(BM_Render)->Args({1280, 720})->Args({854, 480})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame)->Args({1280, 720})->Args({854, 480})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
