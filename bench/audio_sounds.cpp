// Start-up cost of the sound set: every clip synthesised, and the library
// filled from the cache on later runs in the same process.
#include <benchmark/benchmark.h>

#include "platform/audio/audio.h"
#include "sounds/sounds.h"

static void SynthesiseAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    auto sounds = rr::synthesiseSounds();
    benchmark::DoNotOptimize(sounds.data());
  }
}
BENCHMARK(SynthesiseAllSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

static void RefillLibraryFromCache(benchmark::State& state) {
  rr::buildSoundLibrary();
  for (auto _ : state) rr::buildSoundLibrary();
}
BENCHMARK(RefillLibraryFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
