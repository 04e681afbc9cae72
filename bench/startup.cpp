// Start-up time: the program's own time from its launch to its first frame,
// timed from outside (spawn to the "first frame" line the game logs with
// --verbose), side by side with a trivial program that only opens a window
// (SDL, an OpenGL 3.3 core context, one cleared frame shown: this binary run
// with --window-only). Each iteration runs the trivial program and then the
// game, so both see the same machine; "ratio" is the game's time over the
// trivial program's, "window_ms" the trivial program's time.
//
//   build/bench/startup --benchmark_filter=Headless
//   xvfb-run -a -s '-screen 0 1600x900x24' build/bench/startup
//   RR_BENCH_PROGRAM=/other/build/ragdoll-ring build/bench/startup   # another build
//
// Headless runs need no display; the windowed ones (and the trivial window
// beside a headless run, when there is a display) run on $DISPLAY, else on
// SDL's offscreen driver. A game without the "first frame" line is timed to
// its exit (it runs one frame).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

using rr::bench::runChild;

std::string self;  // this program, for the trivial window

// The trivial program: a window with a GL context, one cleared frame.
int windowOnly() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window-only: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* w =
      SDL_CreateWindow("startup", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_OPENGL);
  SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
  if (!ctx) {
    std::fprintf(stderr, "window-only: %s\n", SDL_GetError());
    return 1;
  }
  using ClearColor = void (*)(float, float, float, float);
  using Clear = void (*)(unsigned);
  using Finish = void (*)();
  auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
  auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
  clearColor(0.1f, 0.1f, 0.2f, 1);
  clear(0x00004000);  // GL_COLOR_BUFFER_BIT
  SDL_GL_SwapWindow(w);
  finish();
  std::fputs("window-only: first frame\n", stderr);
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Runs the trivial window then the game, `state.iterations()` times; the
// game's time to its first frame is the iteration's time.
void startup(benchmark::State& state, bool headless, const char* scene) {
  rr::bench::DataDir data;
  std::vector<std::string> game = {
      rr::bench::gameProgram(), "--verbose", "--frames", "1", "--ads", "none", "--data-dir", data.path};
  if (headless) game.push_back("--headless");
  if (*scene) {
    game.push_back("--scene");
    game.push_back(scene);
  }
  if (!headless && !haveDisplay()) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  double gameSum = 0, windowSum = 0;
  for (auto _ : state) {
    rr::bench::ChildRun w = runChild({self, "--window-only"}, "first frame");
    rr::bench::ChildRun g = runChild(game, "first frame");
    if (!w.started || w.markSeconds < 0 || !g.started || g.status != 0) {
      std::string why = "a run failed: " + (g.status != 0 ? g.output : w.output);
      state.SkipWithError(why.c_str());
      return;
    }
    double t = g.markSeconds >= 0 ? g.markSeconds : g.exitSeconds;
    state.SetIterationTime(t);
    gameSum += t;
    windowSum += w.markSeconds;
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["window_ms"] = windowSum / n * 1000;
  state.counters["ratio"] = windowSum > 0 ? gameSum / windowSum : 0;
}

void BM_StartHeadless(benchmark::State& state) { startup(state, true, ""); }
void BM_StartHeadlessFight(benchmark::State& state) { startup(state, true, "2_twoPlayer"); }
void BM_StartWindow(benchmark::State& state) { startup(state, false, ""); }
void BM_StartWindowFight(benchmark::State& state) { startup(state, false, "2_twoPlayer"); }

BENCHMARK(BM_StartHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_StartHeadlessFight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_StartWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_StartWindowFight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  self = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string(argv[0]);
  if (argc > 1 && std::strcmp(argv[1], "--window-only") == 0) return windowOnly();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
