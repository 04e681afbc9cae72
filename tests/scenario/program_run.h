// Runs the game program as a user does, for the tests that look at it from
// outside: a clean environment (HOME in the test's folder, no display),
// stdout and stderr caught in files, the exit status as a shell reports it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace rr::test {

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct ProgramResult {
  int status = -1;
  std::string out, err;
  std::vector<std::string> errLines() const {
    std::vector<std::string> v;
    std::istringstream s(err);
    for (std::string l; std::getline(s, l);) v.push_back(l);
    return v;
  }
};

// How a run's surroundings differ: stdout into a given file (such as
// /dev/full), files no larger than a limit (a disk that fills up).
struct Surroundings {
  std::string stdoutTo;
  long fileSizeLimit = 0;
};

// Runs `program` with `args` and only the variables of `env` (HOME in `dir`
// and a plain PATH unless `env` gives them); its output goes to files in `dir`.
inline ProgramResult runProgram(const char* program, const std::string& dir, const std::vector<std::string>& args,
                                std::map<std::string, std::string> env = {},
                                const Surroundings& around = Surroundings()) {
  env.emplace("HOME", dir + "/home");
  env.emplace("PATH", "/usr/bin:/bin");
  const std::string outPath = around.stdoutTo.empty() ? dir + "/stdout" : around.stdoutTo, errPath = dir + "/stderr";
  pid_t pid = fork();
  if (pid == 0) {
    if (around.fileSizeLimit > 0) {
      // A write past the limit then fails as on a full disk (EFBIG)
      // instead of killing the program.
      signal(SIGXFSZ, SIG_IGN);
      rlimit lim{static_cast<rlim_t>(around.fileSizeLimit), static_cast<rlim_t>(around.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &lim);
    }
    int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<std::string> envs;
    for (auto& [k, v] : env) envs.push_back(k + "=" + v);
    std::vector<char*> argv{const_cast<char*>(program)}, envp;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& s : envs) envp.push_back(s.data());
    envp.push_back(nullptr);
    execve(program, argv.data(), envp.data());
    _exit(127);
  }
  ProgramResult r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = around.stdoutTo.empty() ? slurp(outPath) : "";
  r.err = slurp(errPath);
  return r;
}

// An event stream's lines, each parsed.
inline std::vector<nlohmann::json> eventLines(const std::string& text) {
  std::vector<nlohmann::json> v;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) v.push_back(nlohmann::json::parse(l));
  return v;
}

}  // namespace rr::test
