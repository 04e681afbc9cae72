// Scene reload, as the match controller does it for the next fight: the
// fight scene ("2_twoPlayer", its HUD, ring, both fighters and both arenas)
// unloaded and loaded again, timed over the tick that applies the load (the
// old scene's removal, the files read and built, creation and first-frame
// steps, the physics bodies made and the first physics step). "tick_ms" is
// an ordinary tick of the same scene, for comparison.
//
//   build/bench/reload
//   RR_BENCH_SCENE=3_singlePlayer build/bench/reload
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/runtime.h"
#include "platform/core/engine.h"

namespace {

std::string sceneName() {
  const char* s = std::getenv("RR_BENCH_SCENE");
  return s && *s ? s : "2_twoPlayer";
}

void BM_Reload(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  rr::RunOptions o;
  o.headless = true;
  o.scene = sceneName();
  o.contentDir = RR_CONTENT_DIR;
  o.ads = "none";
  rr::Runtime runtime(o);
  runtime.runFrames(30);
  double ticks = 0;
  int tickCount = 0;
  for (auto _ : state) {
    runtime.engine().loadScene(o.scene);
    Clock::time_point t0 = Clock::now();
    runtime.frame();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    state.PauseTiming();
    for (int i = 0; i < 3; ++i) {
      Clock::time_point t1 = Clock::now();
      runtime.frame();
      ticks += std::chrono::duration<double>(Clock::now() - t1).count();
      ++tickCount;
    }
    state.ResumeTiming();
  }
  state.counters["tick_ms"] = tickCount ? ticks / tickCount * 1000 : 0;
  state.SetLabel(o.scene);
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
