// Whole fights played by autoplay, headless: each iteration starts a fresh
// match in the fight scene with both player fighters (or Red alone against
// the computer fighter in "3_singlePlayer") steered by the autoplay brain,
// and plays until the fight is decided. "realtime_factor" is simulated
// seconds per wall second of the play (the start-up before the first tick
// is not counted); "sim_s" the simulated length of a fight. Each iteration
// has its own seed, so the fights differ but every run of the benchmark
// plays the same ones. An autoplay run keeps its preferences in memory, so
// the player's stored mode and scores are left alone.
//
//   taskset -c 3 build/bench/fight          # one core
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/runtime.h"
#include "platform/core/time.h"

namespace {

void playFights(benchmark::State& state, const std::string& scene) {
  using Clock = std::chrono::steady_clock;
  double simulated = 0, wall = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    rr::RunOptions o;
    o.headless = true;
    o.scene = scene;
    o.contentDir = RR_CONTENT_DIR;
    o.ads = "none";
    o.autoplay = true;
    o.until = "fight";
    o.seed = seed++;
    rr::Runtime runtime(o);
    const double t0 = rr::Time::timeAsDouble();
    const Clock::time_point w0 = Clock::now();
    const int status = runtime.run();
    const double seconds = std::chrono::duration<double>(Clock::now() - w0).count();
    state.SetIterationTime(seconds);
    if (status != 0) {
      state.SkipWithError("the fight was not decided");
      return;
    }
    simulated += rr::Time::timeAsDouble() - t0;
    wall += seconds;
  }
  state.counters["realtime_factor"] = wall > 0 ? simulated / wall : 0;
  state.counters["sim_s"] = state.iterations() ? simulated / static_cast<double>(state.iterations()) : 0;
  state.SetLabel(scene);
}

void BM_TwoPlayerFight(benchmark::State& state) { playFights(state, "2_twoPlayer"); }
void BM_SinglePlayerFight(benchmark::State& state) { playFights(state, "3_singlePlayer"); }

BENCHMARK(BM_TwoPlayerFight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_SinglePlayerFight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
