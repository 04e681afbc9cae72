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
// ParallelMatches/N: how the machine's cores share whole matches. Each
// iteration plays a set of whole autoplay matches (both fight scenes, to the
// winner) in one process alone, then the same set in each of N processes at
// once (forked, so nothing is shared but the machine). "one" is matches per
// second of the lone process; "all" the sum over the N processes (N: the
// cores given) of each one's matches per second of its own wall time (a
// process that finishes early does not idle the others' figure);
// "scaling" = all / one, N at best.
// Give it the cores it may use and no more:
//
//   taskset -c 3 build/bench/fight --benchmark_filter=PlayerFight   # one core
//   taskset -c 0-14 build/bench/fight --benchmark_filter=Parallel
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "platform/core/time.h"

namespace {

// A headless autoplay run of a fight scene to `until`, no advertisements.
rr::RunOptions autoplay(const std::string& scene, const char* until, uint64_t seed) {
  rr::RunOptions o;
  o.headless = true;
  o.scene = scene;
  o.contentDir = RR_CONTENT_DIR;
  o.ads = "none";
  o.autoplay = true;
  o.until = until;
  o.seed = seed;
  return o;
}

void playFights(benchmark::State& state, const std::string& scene) {
  using Clock = std::chrono::steady_clock;
  double simulated = 0, wall = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    rr::Runtime runtime(autoplay(scene, "fight", seed++));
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

// Plays the set of whole matches; seconds of wall time, or -1 when one was
// not decided.
double playMatches() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point w0 = Clock::now();
  for (const char* scene : {"2_twoPlayer", "3_singlePlayer"})
    for (uint64_t seed = 1; seed <= 2; ++seed)
      if (rr::Runtime(autoplay(scene, "winner", seed)).run() != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - w0).count();
}
constexpr double kMatches = 4;

// Sum over `n` processes playing the set at once of each one's matches per
// second; 0 when a process failed.
double matchesPerSecond(int n) {
  std::vector<std::pair<pid_t, int>> children;  // pid, read end of its pipe
  for (int i = 0; i < n; ++i) {
    int fds[2];
    if (pipe(fds) != 0) break;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const double seconds = playMatches();
      const ssize_t w = write(fds[1], &seconds, sizeof seconds);
      _exit(w == sizeof seconds ? 0 : 1);  // no exit handlers: they are the parent's
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      break;
    }
    children.emplace_back(pid, fds[0]);
  }
  double sum = 0;
  bool ok = int(children.size()) == n;
  for (auto [pid, fd] : children) {
    double seconds = -1;
    if (read(fd, &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (seconds <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    else sum += kMatches / seconds;
  }
  return ok ? sum : 0;
}

void BM_ParallelMatches(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double one = 0, all = 0;
  for (auto _ : state) {
    const double o = matchesPerSecond(1), a = matchesPerSecond(n);
    if (o <= 0 || a <= 0) {
      state.SkipWithError("a match was not decided, or a process could not be started");
      return;
    }
    one += o;
    all += a;
  }
  const double k = static_cast<double>(state.iterations());
  state.counters["one"] = one / k;
  state.counters["all"] = all / k;
  state.counters["scaling"] = all / one;
}

BENCHMARK(BM_TwoPlayerFight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_SinglePlayerFight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
// The cores this process may run on (taskset's).
int coresGiven() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
}

BENCHMARK(BM_ParallelMatches)->Arg(coresGiven())->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
