// Peak memory of a fight: the game run as a child process, its own peak
// resident set as the kernel counts it ("peak_MB"): a headless two-player
// fight of 40 s with both sides walking in and punching, and the same fight
// in a window for 240 drawn frames (needs a display: run under xvfb-run).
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

const char* kKeys = "c@2-12,left@2-12,w@3-3.2,up@3.5-3.7,s@4-4.2,down@4.5-4.7,w@6-6.2,up@7-7.2,c@14-30,left@14-30";

void fight(benchmark::State& state, bool headless) {
  const char* d = std::getenv("DISPLAY");
  if (!headless && !(d && *d)) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  rr::bench::DataDir data;
  std::vector<std::string> args = {
      rr::bench::gameProgram(), "--scene", "2_twoPlayer", "--keys", kKeys, "--ads", "none", "--data-dir", data.path};
  if (headless) {
    args.insert(args.end(), {"--headless", "--seconds", "40"});
  } else {
    args.insert(args.end(), {"--frames", "240"});
  }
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
BENCHMARK(BM_PeakWindowFight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
