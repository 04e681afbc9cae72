// Frame cost of the window's renderer on this machine: a scene loaded by the
// game's runtime, drawn by an offscreen window (SDL's offscreen driver, the
// same GL as a real window) at the two reference sizes. Each iteration is one
// rendered frame, finished on the GL side; "frame" also runs the game's frame
// (physics, fighters, UI) first.
//
//   build/bench/render_frame                       # Sandbox
//   RR_BENCH_SCENE=RenderTest build/bench/render_frame
//
// "FightArenas" plays the two-player fight scene at 1280 x 720 with both
// fighters walking in and punching, on the plain ring (no arena) and with
// each arena switched on in turns, so each arena is compared with the ring
// as a ratio within one run:
//
//   build/bench/render_frame --benchmark_filter=FightArenas
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

// The arenas of the fight scenes' `levels` (RR_BENCH_ARENAS="Hall,Harbour"
// picks others of the scene's "Arenas").
std::vector<std::string> arenaNames() {
  const char* s = std::getenv("RR_BENCH_ARENAS");
  std::string list = s && *s ? s : "Hall,Rooftop,Fairground,Harbour,Hangar";
  std::vector<std::string> out;
  for (size_t at = 0; at <= list.size();) {
    size_t comma = std::min(list.find(',', at), list.size());
    if (comma > at) out.push_back(list.substr(at, comma - at));
    at = comma + 1;
  }
  return out;
}

// One fight scene, with the arenas shown one at a time in turns (none for
// the plain ring): each turn shows one, lets it settle for a few frames and
// times a batch of frames. Turns go round many times, so a change in the
// machine's load falls on every arena alike; the medians of the batches and
// their ratios to the plain ring are the counters.
void BM_FightArenas(benchmark::State& state) {
  const std::vector<std::string> kArenas = arenaNames();
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("rr-bench-arena-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A two-player match, stored as the menu would store it.
  std::ofstream(dir / "prefs.txt") << "ragdoll-ring preferences 1\nint\twhatplayer\t2\n";
  rr::RunOptions o;
  o.headless = true;
  o.scene = "2_twoPlayer";
  o.contentDir = RR_CONTENT_DIR;
  o.dataDir = dir.string();
  o.ads = "none";
  o.keys = "c@0-100000,w@0-100000,left@0-100000,up@0-100000";  // both walk in and punch
  // The bench shows the arenas itself; the most health a side may start
  // with (a hundred punches and more: the whole run, as a rule; a knock-out
  // only reloads the scene).
  o.sets = {"GameControl:gamecontrol.levels=[]", "GameControl:gamecontrol.health1float=1000",
            "GameControl:gamecontrol.health2float=1000"};
  {
    rr::Runtime runtime(o);
    rr::WindowOptions wo;
    wo.width = 1280;
    wo.height = 720;
    wo.offscreen = true;
    std::string err;
    std::unique_ptr<rr::Window> window = rr::Window::open(wo, err);
    if (!window) {
      state.SkipWithError(err.c_str());
      fs::remove_all(dir);
      return;
    }
    // Looked up at every turn: a knock-out reloads the scene for the next fight.
    auto show = [&](size_t which) {  // 0: the plain ring, k: arena k - 1
      for (size_t k = 0; k < kArenas.size(); ++k)
        if (rr::SceneObject* a = runtime.engine().findByPath("Arenas/" + kArenas[k])) a->setActive(k + 1 == which);
    };
    for (const std::string& a : kArenas)
      if (!runtime.engine().findByPath("Arenas/" + a)) {
        state.SkipWithError(("no arena Arenas/" + a).c_str());
        fs::remove_all(dir);
        return;
      }
    auto frame = [&] {
      runtime.frame();
      window->render();
    };
    // Past the countdown: the spotlights and the arena screen are on (2.5 s);
    // every arena shown once, so its first frames are behind it.
    for (int i = 0; i < 150; ++i) frame();
    for (size_t k = 0; k <= kArenas.size(); ++k) {
      show(k);
      for (int i = 0; i < 10; ++i) frame();
    }
    constexpr int kSettle = 3, kBatch = 8;
    // Wall time, and the processor time of the whole process (the game's
    // thread and the software renderer's): on a machine shared with other
    // work the second says better what a frame costs.
    std::vector<std::vector<double>> batches(kArenas.size() + 1), cpu(kArenas.size() + 1);
    auto cpuMs = [] {
      timespec t{};
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
      return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    for (auto _ : state) {
      for (size_t k = 0; k <= kArenas.size(); ++k) {
        show(k);
        for (int i = 0; i < kSettle; ++i) frame();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuMs();
        for (int i = 0; i < kBatch; ++i) frame();
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - t0;
        batches[k].push_back(ms.count() / kBatch);
        cpu[k].push_back((cpuMs() - c0) / kBatch);
      }
    }
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double ring = median(batches[0]), ringCpu = median(cpu[0]);
    state.counters["ring_ms"] = ring;
    state.counters["ring_cpu"] = ringCpu;
    for (size_t k = 0; k < kArenas.size(); ++k) {
      const double m = median(batches[k + 1]), c = median(cpu[k + 1]);
      state.counters[kArenas[k] + "_ms"] = m;
      state.counters[kArenas[k] + "_ratio"] = ring > 0 ? m / ring : 0;
      state.counters[kArenas[k] + "_cpu"] = c;
      state.counters[kArenas[k] + "_cpuratio"] = ringCpu > 0 ? c / ringCpu : 0;
    }
    state.SetLabel("medians a frame at 1280x720 (ms wall, ms processor), batches of 8 frames, " +
                   window->glDescription());
  }
  fs::remove_all(dir);
}

BENCHMARK(BM_FightArenas)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_Render)->Args({1280, 720})->Args({854, 480})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame)->Args({1280, 720})->Args({854, 480})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
