// Runs a program as a child of a benchmark and times it from the outside:
// from the spawn to the first line of its standard error that holds a given
// text (the program's own report of its first frame), and to its exit, with
// the peak resident memory the kernel counted for that process alone.
// Header-only: shared by the start-up and memory benchmarks.
#pragma once

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace rr::bench {

struct ChildRun {
  bool started = false;
  int status = -1;           // exit status; -1 when it did not exit normally
  double markSeconds = -1;   // spawn to the marked line (-1: never seen)
  double exitSeconds = 0;    // spawn to exit
  double peakMegabytes = 0;  // the child's own peak resident set
  std::string output;        // its standard error
};

// Runs `args` (args[0] the program's path) to its end. `mark` is the text of
// the line to time; the child's standard output goes to /dev/null.
inline ChildRun runChild(const std::vector<std::string>& args, const std::string& mark) {
  using Clock = std::chrono::steady_clock;
  ChildRun r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addclose(&fa, fds[1]);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", 01 /*O_WRONLY*/, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  Clock::time_point t0 = Clock::now();
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return r;
  }
  r.started = true;
  char buf[4096];
  size_t scanned = 0;
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    r.output.append(buf, static_cast<size_t>(n));
    if (r.markSeconds < 0) {
      size_t at = r.output.find(mark, scanned > mark.size() ? scanned - mark.size() : 0);
      if (at != std::string::npos) r.markSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
      scanned = r.output.size();
    }
  }
  close(fds[0]);
  int st = 0;
  rusage ru{};
  wait4(pid, &st, 0, &ru);
  r.exitSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.peakMegabytes = static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return r;
}

// The game program to run: RR_BENCH_PROGRAM, else the one of this build.
inline std::string gameProgram() {
  const char* p = std::getenv("RR_BENCH_PROGRAM");
  return p && *p ? p : RR_GAME_PROGRAM;
}

// A fresh preferences folder holding the two-player mode, so every run of a
// fight scene starts the same match.
struct DataDir {
  std::string path;
  DataDir() {
    char tmpl[] = "/tmp/rr-bench-XXXXXX";
    if (const char* d = mkdtemp(tmpl)) path = d;
    std::ofstream(path + "/prefs.txt") << "ragdoll-ring preferences 1\nint\twhatplayer\t2\n";
  }
  ~DataDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
};

}  // namespace rr::bench
