// Cost of the engine core per frame: the frame loop over many components
// (physics, frame and late steps), many running one-frame sequences,
// finding objects by name, and the key queue draining many taps queued at
// once (a recording may hold thousands for one tick: the time per tap
// stays flat).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace {

using namespace rr;

class Spinner : public Component {
 public:
  float angle = 0;
  void onPhysicsStep() override { angle += 1; }
  void onFrame() override { transform().localRotation = Quat::euler(0, angle, 0); }
  // Shrinking the angle each frame keeps it bounded however long the run: at one physics step a
  // frame it settles near 999, where adding 1 and multiplying by 0.999 cancel out.
  void onLateFrame() override { angle *= 0.999f; }
};

class Ticker : public Component {
 public:
  int ticks = 0;
  // Never finishes by itself, so every Ticker still has a sequence to resume in each timed frame.
  Sequence tick() {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
  void onStart() override { startSequence(tick()); }
};

template <class C>
void populate(int objects) {
  Engine& e = Engine::get();
  e.reset();
  Time::setFixedDeltaTime(0.02f);
  for (int i = 0; i < objects; ++i) e.createObject("Object" + std::to_string(i)).addComponent<C>();
  e.activatePending();
  // One untimed frame, so the objects' first-frame work stays out of the measurement.
  e.runFrame(1.0 / 60);
}

void BM_FrameLoop(benchmark::State& state) {
  populate<Spinner>(static_cast<int>(state.range(0)));
  for (auto _ : state) Engine::get().runFrame(1.0 / 60);
  // An item is one object in one frame: 1000 objects over 50 iterations count as 50000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::get().reset();
}
BENCHMARK(BM_FrameLoop)->Arg(100)->Arg(1000);

void BM_OneFrameSequences(benchmark::State& state) {
  populate<Ticker>(static_cast<int>(state.range(0)));
  for (auto _ : state) Engine::get().runFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::get().reset();
}
BENCHMARK(BM_OneFrameSequences)->Arg(100)->Arg(1000);

void BM_FindByName(benchmark::State& state) {
  populate<Spinner>(static_cast<int>(state.range(0)));
  // Names count from 0, so with 100 objects this is "Object99", the last one created, which a
  // search in creation order would reach last.
  std::string last = "Object" + std::to_string(state.range(0) - 1);
  for (auto _ : state) benchmark::DoNotOptimize(Engine::get().find(last));
  Engine::get().reset();
}
BENCHMARK(BM_FindByName)->Arg(100)->Arg(1000);

// N taps (down and up) of each of two keys queued before one tick, then the
// ticks that take them in: one change a key a tick, 2N ticks.
void BM_KeyQueueTaps(benchmark::State& state) {
  const int taps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Input::reset();
    for (int i = 0; i < taps; ++i)
      for (bool down : {true, false}) {
        Input::queueKey("c", down);
        Input::queueKey("left", down);
      }
    for (int t = 0; t < 2 * taps; ++t) Input::beginTick();
    benchmark::DoNotOptimize(Input::getKey("c"));
  }
  state.SetItemsProcessed(state.iterations() * taps);
  Input::reset();
}
BENCHMARK(BM_KeyQueueTaps)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
