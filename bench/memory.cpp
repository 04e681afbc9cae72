// Peak memory of a fight: the game run as a child process, its own peak
// resident set as the kernel counts it ("peak_MB"): a whole two-player fight
// played by the computer brains on both sides with a fixed seed (walking
// in, punches, hits and the knock-out), from the scene's start to the first
// decided fight (about 21 s of game time), headless and in a window (needs a
// display: run under xvfb-run).
//
//   build/bench/memory --benchmark_filter=Headless
//   xvfb-run -a -s '-screen 0 1600x900x24' build/bench/memory
//   RR_BENCH_PROGRAM=/other/build/ragdoll-ring build/bench/memory   # another build
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

void fight(benchmark::State& state, bool headless) {
  const char* d = std::getenv("DISPLAY");
  if (!headless && !(d && *d)) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  rr::bench::DataDir data;
  // Until the first decided fight; a fight not decided in 90 s (or 6000
  // displayed frames) fails the run.
  std::vector<std::string> args = {rr::bench::gameProgram(),
                                   "--scene",
                                   "2_twoPlayer",
                                   "--autoplay",
                                   "--seed",
                                   "1",
                                   "--until",
                                   "fight",
                                   "--seconds",
                                   "90",
                                   "--frames",
                                   "6000",
                                   "--ads",
                                   "none",
                                   "--data-dir",
                                   data.path};
  if (headless) args.push_back("--headless");
  double peak = 0;
  for (auto _ : state) {
    rr::bench::ChildRun r = rr::bench::runChild(args, "\n");
    if (!r.started || r.status != 0) {
      std::string why = "the run failed: " + r.output;
      state.SkipWithError(why.c_str());
      return;
    }
    state.SetIterationTime(r.exitSeconds);
    peak = std::max(peak, r.peakMegabytes);
  }
  state.counters["peak_MB"] = peak;
}

void BM_PeakHeadlessFight(benchmark::State& state) { fight(state, true); }
void BM_PeakWindowFight(benchmark::State& state) { fight(state, false); }

BENCHMARK(BM_PeakHeadlessFight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
// A windowed fight plays in real time: one run of it.
BENCHMARK(BM_PeakWindowFight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
