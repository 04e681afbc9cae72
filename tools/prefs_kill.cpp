// The preferences kill test: a writer is killed at random moments, again and
// again, and after each kill the file it leaves is loaded. Every load must
// be whole: no warning, every steady key with its value, the counter never
// older than a file seen before, and no temporary file left to pile up.
//
//   prefs_kill [KILLS] [FOLDER]     (./do killtest [N])
//
// The folder defaults to a new one under /tmp (the disk, so the writer's
// syncs take their real time), removed at the end. Prints one summary line;
// the exit status is 1 when any load was damaged.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;
constexpr int kSteady = 40;

// Writes without end: a counter, then half of it, each write a whole new file.
[[noreturn]] void writer(const std::string& dir) {
  rr::log::setSink([](rr::log::Level, std::string_view) {});
  rr::log::setStderr(false);
  rr::Prefs& p = rr::Prefs::get();
  p.open(dir);
  for (int i = p.getInt("counter", 0) + 1;; ++i) {
    p.setInt("counter", i);
    p.setFloat("half", static_cast<float>(i) / 2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  long kills = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
  if (kills < 1) {
    std::fprintf(stderr, "usage: prefs_kill [KILLS] [FOLDER]\n");
    return 2;
  }
  std::string dir;
  bool own = argc <= 2;
  if (own) {
    char tmpl[] = "/tmp/rr-prefs-kill-XXXXXX";
    if (!mkdtemp(tmpl)) {
      std::perror("prefs_kill: mkdtemp");
      return 2;
    }
    dir = tmpl;
  } else {
    dir = argv[2];
    fs::create_directories(dir);
  }

  int warnings = 0;
  std::string firstWarning;
  rr::log::setSink([&](rr::log::Level l, std::string_view s) {
    if (l != rr::log::Level::Warning) return;
    if (warnings++ == 0) firstWarning = s;
  });
  rr::log::setStderr(false);

  rr::Prefs& p = rr::Prefs::get();
  p.open(dir);
  for (int i = 0; i < kSteady; ++i) p.setInt("steady" + std::to_string(i), i);
  p.openInMemory();

  std::mt19937 rng(std::random_device{}());
  // Up to 20 ms: from before the writer's first write to deep in its loop.
  std::uniform_int_distribution<int> wait(0, 20000);
  long damaged = 0, leftovers = 0;
  int lastSeen = -1;
  std::string why;
  for (long round = 0; round < kills; ++round) {
    pid_t pid = fork();
    if (pid < 0) {
      std::perror("prefs_kill: fork");
      return 2;
    }
    if (pid == 0) writer(dir);
    std::this_thread::sleep_for(std::chrono::microseconds(wait(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    warnings = 0;
    p.open(dir);
    bool bad = warnings > 0;
    if (bad && why.empty()) why = firstWarning;
    for (int i = 0; i < kSteady && !bad; ++i)
      if (p.getInt("steady" + std::to_string(i), -1) != i) {
        bad = true;
        if (why.empty()) why = "steady" + std::to_string(i) + " lost";
      }
    int counter = p.getInt("counter", -1);
    float half = p.getFloat("half", -1);
    if (counter < lastSeen) {
      bad = true;
      if (why.empty())
        why = "the counter went back from " + std::to_string(lastSeen) + " to " + std::to_string(counter);
    }
    // "half" is written after "counter": absent, or a value some write made.
    if (!(half == -1 || (half * 2 == std::floor(half * 2) && half * 2 <= static_cast<float>(counter)))) {
      bad = true;
      if (why.empty()) why = "half " + std::to_string(half) + " with counter " + std::to_string(counter);
    }
    lastSeen = std::max(lastSeen, counter);
    damaged += bad ? 1 : 0;
    p.openInMemory();
    // Opening the store removed what a killed write left beside the file.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "prefs.txt") ++leftovers;
  }
  std::printf("prefs kill test: %ld kills, %ld damaged loads, %ld files left beside the store, last counter %d%s%s\n",
              kills, damaged, leftovers, lastSeen, why.empty() ? "" : "; first damage: ", why.c_str());
  if (own) fs::remove_all(dir);
  return damaged == 0 && leftovers == 0 && lastSeen > 0 ? 0 : 1;
}
