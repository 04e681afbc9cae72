// Plays autoplay matches of the fight scenes in parallel (one headless game
// a core, one seed a match), reads their --events streams and prints what
// the fights were like: wins, knock-outs by cause, fight durations, how much
// of the running fight time each fighter stood upright, how often each side
// landed a counted punch, and whether any body ran away or stopped being
// finite. `./do stats` runs it.
//
//   fight_stats [--matches N] [--scene NAME]... [--jobs J] [--seed S]
//               [--limit SECONDS] [--level easy|normal|hard]
//               [--red autoplay|hold|tap|inout|still] [--keep DIR]
//               [--program PATH] [--json] [--read DIR] [-- GAME OPTIONS]
//
// --level plays the computer fighter at that level (the game's --level).
// --red chooses who plays Red in the one-player scene: the autoplay brain
// (the default), or a scripted player on the keys: "hold" holds walk-in and
// one punch down, "tap" walks in tapping its punches three times a second
// (the arms in turn, 0.1 s each), "inout" steps in for 1.6 s and back for
// 0.8 s while tapping so, "still" stands still. A scripted Red plays only
// "3_singlePlayer" (the default scene then), each game on a store of its
// own, and its limit is 900 s unless --limit says otherwise (the key
// script of a longer one would not fit on a command line).
// --read DIR reads the streams (*.events) already in DIR instead of playing;
// GAME OPTIONS after -- go to every game (a --set to try a tuning value).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// What the play-feel goals measure (see docs/recordings-and-stats.md).
constexpr double kUprightHead = 1.3;    // m: a head above this is standing
constexpr double kNear = 4;             // m between the bodies: near each other
constexpr double kRunaway = 50;         // m from the ring's centre: a body that flew off
constexpr double kStartSeconds = 2;     // the fighters start 2 s after a fight scene loads
constexpr double kSwapped = 0.1;        // m: Red's torso this far past Blue's
constexpr double kSwappedTooLong = 5;   // s: a swap that lasts longer is a fight stuck
constexpr double kLongFight = 60;       // s: a fight this long is counted apart
constexpr double kScriptedLimit = 900;  // s: a scripted Red's default limit

struct Options {
  int matches = 20;
  std::vector<std::string> scenes;
  int jobs = 0;
  long long seed = 1;
  double limit = 1800;
  bool limitGiven = false;
  std::string level;  // "" the stored level (NORMAL), or easy|normal|hard
  std::string red = "autoplay";
  std::string keep, program, read;
  bool asJson = false;
  std::vector<std::string> gameArgs;
};

// ---- one match's stream ------------------------------------------------------

struct Sample {
  // Game time in seconds, on the same clock as the other events of the stream.
  double t;
  bool red;
  double headY;
  double bx, by, bz;  // body
  bool bad;           // not finite, or a body far away
};

struct SideFigures {
  double uprightSamples = 0, samples = 0;
  int punches = 0;
  int stuns = 0;  // exhausted ("stun" lines)
  int fightsWon = 0, matchesWon = 0;
};

struct Figures {
  int matches = 0, finished = 0, failed = 0;
  std::vector<std::string> problems;  // one line per run that failed or did not finish
  int fights = 0;
  std::map<std::string, int> kos;
  std::vector<double> durations;
  SideFigures red, blue;
  double runningSeconds = 0, nearSeconds = 0;
  long long badStates = 0, thrownStates = 0;
  int swappedFights = 0, swappedTooLong = 0;
  int longFights = 0;                 // decided after more than a minute
  std::map<std::string, int> breaks;  // the referee's, by reason
  double simulated = 0, processWall = 0, batchWall = 0;
};

// A JSON null is not a number, so a value written as null counts as not finite too.
bool finite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// A fight window: the fight's running time, from its start to its decision
// (or to the stream's end when the run stopped before a decision).
void closeFight(std::vector<Sample>& samples, double from, double to, Figures& f) {
  if (to <= from) {
    samples.clear();
    return;
  }
  f.runningSeconds += to - from;
  // Samples of both fighters at one moment tell the distance.
  std::map<long long, std::pair<const Sample*, const Sample*>> moments;
  for (const Sample& s : samples) {
    if (s.t < from - 1e-9 || s.t > to + 1e-9) continue;
    SideFigures& side = s.red ? f.red : f.blue;
    side.samples += 1;
    side.uprightSamples += s.headY > kUprightHead;
    auto& m = moments[std::llround(s.t * 1000)];
    (s.red ? m.first : m.second) = &s;
  }
  int both = 0, near = 0;
  bool swapped = false;
  double swappedSince = -1, longestSwap = 0;
  for (auto& [t, m] : moments) {
    if (!m.first || !m.second) continue;
    ++both;
    const double dx = m.first->bx - m.second->bx, dy = m.first->by - m.second->by, dz = m.first->bz - m.second->bz;
    near += std::sqrt(dx * dx + dy * dy + dz * dz) < kNear;
    // Red's torso clearly on Blue's side of the ring: neither can punch the other.
    const bool now = dx > kSwapped;
    swapped = swapped || now;
    if (now && swappedSince < 0) swappedSince = m.first->t;
    if (!now) swappedSince = -1;
    if (swappedSince >= 0) longestSwap = std::max(longestSwap, m.first->t - swappedSince);
  }
  if (both > 0) f.nearSeconds += (to - from) * near / both;
  f.swappedFights += swapped;
  f.swappedTooLong += longestSwap > kSwappedTooLong;
  samples.clear();
}

// Reads one stream into the figures. False when it is not a whole run.
bool readStream(const std::string& path, Figures& f, std::string& problem) {
  std::ifstream in(path);
  if (!in) {
    problem = "cannot read " + path;
    return false;
  }
  std::vector<Sample> samples;
  bool inFight = false, matched = false, exited = false, decided = false;
  double sceneAt = 0, lastT = 0;
  int status = -1;
  std::string line;
  size_t lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    json e = json::parse(line, nullptr, false);
    if (e.is_discarded() || !e.is_object() || !e.contains("ev") || !e.contains("t")) {
      problem = path + ": line " + std::to_string(lineNo) + " is not an event";
      return false;
    }
    const std::string ev = e["ev"].get<std::string>();
    const double t = e["t"].is_number() ? e["t"].get<double>() : lastT;
    lastT = t;
    if (ev == "scene") {
      if (inFight) closeFight(samples, sceneAt + kStartSeconds, t, f);
      samples.clear();
      const std::string name = e.value("name", "");
      inFight = name == "2_twoPlayer" || name == "3_singlePlayer";
      decided = false;
      sceneAt = t;
    } else if (ev == "fighter") {
      const std::string name = e.value("name", "");
      const bool nonFinite = !finite(e["far"]) || !e["head"].is_array() || !e["body"].is_array() ||
                             !finite(e["head"][1]) || !finite(e["body"][0]) || !finite(e["body"][1]) ||
                             !finite(e["body"][2]);
      const bool runaway = !nonFinite && e["far"].get<double>() > kRunaway;
      // The knock-out throw may hurl the loser far out of the arena before
      // the next fight loads: counted apart from a body that runs away.
      if (nonFinite || (runaway && !decided)) ++f.badStates;
      else if (runaway) ++f.thrownStates;
      const bool bad = nonFinite || runaway;
      if (!inFight || bad) continue;
      samples.push_back({t, name == "Tov_BodyP1", e["head"][1].get<double>(), e["body"][0].get<double>(),
                         e["body"][1].get<double>(), e["body"][2].get<double>(), bad});
    } else if (ev == "break") {
      f.breaks[e.value("reason", "?")] += 1;
    } else if (ev == "stun") {
      (e.value("side", "") == "red" ? f.red : f.blue).stuns += 1;
    } else if (ev == "hit") {
      // A counted punch on one side is the other side's.
      (e.value("side", "") == "red" ? f.blue : f.red).punches += 1;
    } else if (ev == "fight") {
      ++f.fights;
      const double duration = e.value("duration", 0.0);
      f.durations.push_back(duration);
      f.longFights += duration > kLongFight;
      (e.value("winner", "") == "red" ? f.red : f.blue).fightsWon += 1;
      closeFight(samples, t - duration, t, f);
      inFight = false;
      decided = true;
    } else if (ev == "ko") {
      f.kos[e.value("cause", "?")] += 1;
    } else if (ev == "match") {
      matched = true;
      (e.value("winner", "") == "red" ? f.red : f.blue).matchesWon += 1;
    } else if (ev == "exit") {
      exited = true;
      status = e.value("status", -1);
    }
  }
  if (inFight) closeFight(samples, sceneAt + kStartSeconds, lastT, f);
  f.simulated += lastT;
  if (!exited) problem = path + ": the run did not end (no exit line)";
  else if (!matched) problem = path + ": no match was won within the run (status " + std::to_string(status) + ")";
  return exited && matched;
}

// Reads every stream of one scene's matches into its figures.
void readStreams(const std::vector<std::string>& paths, Figures& f) {
  for (const std::string& p : paths) {
    // Counted before reading, so an unreadable stream still shows as a match that did not finish.
    ++f.matches;
    std::string problem;
    if (readStream(p, f, problem)) ++f.finished;
    else f.problems.push_back(problem);
  }
}

// ---- running the games ----------------------------------------------------------

std::string selfDir() {
  std::error_code ec;
  // On Linux this link points to the running program, so the game is found whatever the current
  // folder is. If it cannot be read, the current folder serves instead.
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : p.parent_path().string();
}

// The game writes its events to one file, and its stderr goes to the other, from which play quotes
// a line if the game fails.
struct Job {
  std::string scene;
  long long seed;
  std::string events, errors;
  Clock::time_point started;
};

// Red's taps three times a second from `from` to `to`, the arms in turn,
// each 0.1 s down.
void taps(std::string& keys, double from, double to) {
  int n = 0;
  for (double t = from; t < to; t += 1.0 / 3, ++n) {
    char b[48];
    std::snprintf(b, sizeof b, ",%s@%.3f-%.3f", n % 2 ? "w" : "s", t, t + 0.1);
    keys += b;
  }
}

// The key script of a scripted Red over `seconds` of game time ("" for one
// that stands still).
std::string redKeys(const std::string& red, double seconds) {
  char b[64];
  std::string keys;
  if (red == "hold") {
    std::snprintf(b, sizeof b, "c@0-%.0f,w@0-%.0f", seconds, seconds);
    keys = b;
  } else if (red == "tap") {
    std::snprintf(b, sizeof b, "c@0-%.0f", seconds);
    keys = b;
    taps(keys, 0, seconds);
  } else if (red == "inout") {
    for (double t = 0; t < seconds; t += 2.4) {
      std::snprintf(b, sizeof b, "%sc@%.2f-%.2f,z@%.2f-%.2f", keys.empty() ? "" : ",", t, t + 1.6, t + 1.6, t + 2.4);
      keys += b;
    }
    taps(keys, 0, seconds);
  }
  return keys;
}

pid_t spawn(const Options& o, const Job& j) {
  std::vector<std::string> args = {o.program,   "--headless",
                                   "--scene",   j.scene,
                                   "--until",   "winner",
                                   "--seed",    std::to_string(j.seed),
                                   "--seconds", std::to_string(o.limit),
                                   "--events",  j.events};
  if (o.red == "autoplay") {
    args.push_back("--autoplay");
  } else {
    // A person's game on a store of its own: an empty store plays one player.
    args.insert(args.end(), {"--data-dir", j.events + ".prefs"});
    if (std::string keys = redKeys(o.red, o.limit); !keys.empty()) args.insert(args.end(), {"--keys", keys});
  }
  if (!o.level.empty()) args.insert(args.end(), {"--level", o.level});
  args.insert(args.end(), o.gameArgs.begin(), o.gameArgs.end());
  pid_t pid = fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    int err = ::open(j.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (null >= 0) dup2(null, 1);
    if (err >= 0) dup2(err, 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(o.program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// Plays every match of a scene, `jobs` at a time. Returns the streams' paths.
std::vector<std::string> play(const Options& o, const std::string& scene, const std::string& dir, Figures& f) {
  std::vector<Job> todo;
  // Seeds count up from the first: --seed 5 with 3 matches plays 5, 6 and 7. Scene and seed
  // together name the files, so scenes can share a folder.
  for (int k = 0; k < o.matches; ++k)
    todo.push_back({scene,
                    o.seed + k,
                    dir + "/" + scene + "-" + std::to_string(o.seed + k) + ".events",
                    dir + "/" + scene + "-" + std::to_string(o.seed + k) + ".err",
                    {}});
  std::map<pid_t, size_t> running;
  size_t next = 0;
  const auto began = Clock::now();
  while (next < todo.size() || !running.empty()) {
    // Fills the free slots; after that the loop waits for one game to end before it starts
    // another.
    while (next < todo.size() && static_cast<int>(running.size()) < o.jobs) {
      todo[next].started = Clock::now();
      pid_t pid = spawn(o, todo[next]);
      if (pid < 0) {
        std::perror("fight_stats: fork");
        std::exit(1);
      }
      running[pid] = next++;
    }
    int st = 0;
    // Blocks until any child ends, so a short match frees its slot at once, whatever the order of
    // starting.
    pid_t pid = waitpid(-1, &st, 0);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    Job& j = todo[it->second];
    // Sums the wall time of the single processes, while batchWall is the time elapsed for all:
    // four games of 10 s side by side give 40 s here and about 10 s there.
    f.processWall += std::chrono::duration<double>(Clock::now() - j.started).count();
    // Statuses 0 and 1 pass here without a note, since the stream itself tells whether a match was
    // won. Anything else, or a signal, is reported with the first line of the game's stderr.
    if (!WIFEXITED(st) || (WEXITSTATUS(st) != 0 && WEXITSTATUS(st) != 1)) {
      std::ifstream err(j.errors);
      std::string first;
      std::getline(err, first);
      f.problems.push_back(scene + " seed " + std::to_string(j.seed) + ": the game " +
                           (WIFEXITED(st) ? "exited with status " + std::to_string(WEXITSTATUS(st))
                                          : "was killed by signal " + std::to_string(WTERMSIG(st))) +
                           (first.empty() ? "" : ": " + first));
    }
    running.erase(it);
  }
  f.batchWall = std::chrono::duration<double>(Clock::now() - began).count();
  std::vector<std::string> paths;
  // Failed games are listed too; readStream then says what their streams lack.
  for (const Job& j : todo) paths.push_back(j.events);
  return paths;
}

// ---- the report -------------------------------------------------------------------

double quantile(std::vector<double> v, double q) {
  // v is a copy, so sorting it leaves the caller's durations in order. An empty list has no
  // quantile and gives NAN.
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  // Interpolates between the two neighbours: for 10, 20, 40, 80 and q 0.5, pos is 1.5 and the
  // result is 30; for q 0.9, pos is 2.7 and the result is 68. The last line guards the top
  // element, which has no neighbour above.
  const double pos = q * static_cast<double>(v.size() - 1);
  const size_t i = static_cast<size_t>(pos);
  const double frac = pos - static_cast<double>(i);
  return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
}

// NAN stands for "nothing measured". It fails every >= test in report's targets and prints as "-"
// in the table.
double ratio(double a, double b) { return b > 0 ? a / b : NAN; }

json report(const std::string& scene, const Figures& f, const Options& o) {
  json side[2];
  const SideFigures* s[2] = {&f.red, &f.blue};
  for (int i = 0; i < 2; ++i) {
    side[i] = {{"matchesWon", s[i]->matchesWon},
               {"fightsWon", s[i]->fightsWon},
               {"uprightShare", ratio(s[i]->uprightSamples, s[i]->samples)},
               {"punches", s[i]->punches},
               {"punchesPerMinute", ratio(s[i]->punches * 60.0, f.runningSeconds)},
               {"punchesPer5sNear", ratio(s[i]->punches * 5.0, f.nearSeconds)},
               {"stuns", s[i]->stuns},
               {"stunsPerMinute", ratio(s[i]->stuns * 60.0, f.runningSeconds)}};
  }
  json breaks = json::object();
  for (const char* c : {"swapped", "stalled"}) breaks[c] = 0;
  for (auto& [c, n] : f.breaks) breaks[c] = n;
  json kos = json::object();
  for (const char* c : {"health", "floor", "out"}) kos[c] = 0;
  for (auto& [c, n] : f.kos) kos[c] = n;
  const double median = quantile(f.durations, 0.5);
  json targets = {{"uprightShareAtLeast95", ratio(f.red.uprightSamples, f.red.samples) >= 0.95 &&
                                                ratio(f.blue.uprightSamples, f.blue.samples) >= 0.95},
                  {"medianFight20To120s", median >= 20 && median <= 120},
                  {"onePunchPerSidePer5sNear",
                   ratio(f.red.punches * 5.0, f.nearSeconds) >= 1 && ratio(f.blue.punches * 5.0, f.nearSeconds) >= 1},
                  {"noBadStates", f.badStates == 0}};
  return {
      {"scene", scene},
      {"matches", f.matches},
      {"matchesFinished", f.finished},
      {"problems", f.problems},
      {"fights", f.fights},
      {"red", side[0]},
      {"blue", side[1]},
      {"knockouts", kos},
      {"fightSeconds", {{"median", median}, {"p10", quantile(f.durations, 0.1)}, {"p90", quantile(f.durations, 0.9)}}},
      {"runningSeconds", f.runningSeconds},
      {"nearSeconds", f.nearSeconds},
      {"badStates", f.badStates},
      {"thrownStates", f.thrownStates},
      {"swappedFights", f.swappedFights},
      {"swappedFightsOver5s", f.swappedTooLong},
      {"breaks", breaks},
      {"fightsOver60s", f.longFights},
      {"level", o.level.empty() ? "stored" : o.level},
      {"redPlayer", o.red},
      {"wallSeconds", f.batchWall},
      {"simulatedSeconds", f.simulated},
      {"simulatedPerWall", ratio(f.simulated, f.batchWall)},
      {"simulatedPerProcessWall", ratio(f.simulated, f.processWall)},
      {"jobs", o.read.empty() ? o.jobs : 0},
      {"targets", targets}};
}

std::string num(double v, const char* fmt) {
  // Turns a figure that could not be measured into a dash instead of "nan".
  if (!std::isfinite(v)) return "-";
  char b[64];
  std::snprintf(b, sizeof b, fmt, v);
  return b;
}

void printTable(const json& r) {
  auto sideRow = [&](const char* label, const char* key, const char* fmt, double scale = 1) {
    std::printf("  %-34s %10s %10s\n", label, num(r["red"][key].get<double>() * scale, fmt).c_str(),
                num(r["blue"][key].get<double>() * scale, fmt).c_str());
  };
  auto d = [](const json& v) { return v.is_number() ? v.get<double>() : NAN; };
  std::printf("%s: %d matches (%d won within the limit), %d fights; computer fighter %s, Red %s\n",
              r["scene"].get<std::string>().c_str(), r["matches"].get<int>(), r["matchesFinished"].get<int>(),
              r["fights"].get<int>(), r["level"].get<std::string>().c_str(), r["redPlayer"].get<std::string>().c_str());
  std::printf("  %-34s %10s %10s\n", "", "red", "blue");
  sideRow("matches won", "matchesWon", "%.0f");
  sideRow("fights won", "fightsWon", "%.0f");
  std::printf("  %-34s %9s%% %9s%%\n", "upright share (head above 1.3 m)",
              num(d(r["red"]["uprightShare"]) * 100, "%.1f").c_str(),
              num(d(r["blue"]["uprightShare"]) * 100, "%.1f").c_str());
  std::printf("  %-34s %10s %10s\n", "counted punches / min running",
              num(d(r["red"]["punchesPerMinute"]), "%.2f").c_str(),
              num(d(r["blue"]["punchesPerMinute"]), "%.2f").c_str());
  std::printf("  %-34s %10s %10s\n", "counted punches / 5 s near", num(d(r["red"]["punchesPer5sNear"]), "%.2f").c_str(),
              num(d(r["blue"]["punchesPer5sNear"]), "%.2f").c_str());
  std::printf("  %-34s %10s %10s\n", "stuns (exhausted) / min running",
              num(d(r["red"]["stunsPerMinute"]), "%.2f").c_str(), num(d(r["blue"]["stunsPerMinute"]), "%.2f").c_str());
  const json& k = r["knockouts"];
  std::printf("  knock-outs: health %d, floor %d, out of ring %d\n", k["health"].get<int>(), k["floor"].get<int>(),
              k["out"].get<int>());
  const json& fs = r["fightSeconds"];
  std::printf("  fight duration (game s): median %s, p10 %s, p90 %s; %d fights over 60 s\n",
              num(d(fs["median"]), "%.1f").c_str(), num(d(fs["p10"]), "%.1f").c_str(),
              num(d(fs["p90"]), "%.1f").c_str(), r["fightsOver60s"].get<int>());
  std::printf("  running fight time %s s, near (bodies < 4 m) %s s\n", num(d(r["runningSeconds"]), "%.0f").c_str(),
              num(d(r["nearSeconds"]), "%.0f").c_str());
  std::printf("  non-finite or runaway states: %lld (and %lld samples of a knocked-out loser thrown beyond 50 m)\n",
              r["badStates"].get<long long>(), r["thrownStates"].get<long long>());
  std::printf("  fights where the fighters swapped sides: %d (swapped for more than 5 s: %d)\n",
              r["swappedFights"].get<int>(), r["swappedFightsOver5s"].get<int>());
  std::printf("  the referee's breaks: %d with the sides swapped, %d with no counted punch for a while\n",
              r["breaks"]["swapped"].get<int>(), r["breaks"]["stalled"].get<int>());
  if (r["jobs"].get<int>() > 0)
    std::printf("  wall %s s on %d jobs; simulated %s game s: %sx wall, %sx a process's wall\n",
                num(d(r["wallSeconds"]), "%.1f").c_str(), r["jobs"].get<int>(),
                num(d(r["simulatedSeconds"]), "%.0f").c_str(), num(d(r["simulatedPerWall"]), "%.0f").c_str(),
                num(d(r["simulatedPerProcessWall"]), "%.0f").c_str());
  else std::printf("  simulated %s game s\n", num(d(r["simulatedSeconds"]), "%.0f").c_str());
  std::string t;
  for (auto& [name, ok] : r["targets"].items()) t += " " + name + (ok.get<bool>() ? " ok" : " MISSED") + ";";
  std::printf("  targets:%s\n", t.c_str());
  for (auto& p : r["problems"]) std::printf("  ! %s\n", p.get<std::string>().c_str());
}

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr,
               "fight_stats: %s\n"
               "usage: fight_stats [--matches N] [--scene NAME]... [--jobs J] [--seed S] [--limit SECONDS]\n"
               "                   [--level easy|normal|hard] [--red autoplay|hold|tap|inout|still]\n"
               "                   [--keep DIR] [--program PATH] [--json] [--read DIR] [-- GAME OPTIONS]\n",
               why.c_str());
  std::exit(2);
}

long long wholeNumber(const std::string& opt, const char* v, long long lo) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error must be wiped
  // first. Text left over, as in "12x", shows up at end.
  errno = 0;
  long long n = std::strtoll(v, &end, 10);
  if (errno || !end || *end || n < lo) usage(opt + " needs a whole number >= " + std::to_string(lo));
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--") {
      for (++i; i < argc; ++i) o.gameArgs.push_back(argv[i]);
    } else if (a == "--matches") {
      o.matches = static_cast<int>(wholeNumber(a, value(), 1));
    } else if (a == "--scene") {
      o.scenes.push_back(value());
    } else if (a == "--jobs") {
      o.jobs = static_cast<int>(wholeNumber(a, value(), 1));
    } else if (a == "--seed") {
      o.seed = wholeNumber(a, value(), 0);
    } else if (a == "--limit") {
      o.limit = static_cast<double>(wholeNumber(a, value(), 1));
      o.limitGiven = true;
    } else if (a == "--level") {
      o.level = value();
      if (o.level != "easy" && o.level != "normal" && o.level != "hard") usage("--level needs easy, normal or hard");
    } else if (a == "--red") {
      o.red = value();
      if (o.red != "autoplay" && o.red != "hold" && o.red != "tap" && o.red != "inout" && o.red != "still")
        usage("--red needs autoplay, hold, tap, inout or still");
    } else if (a == "--keep") {
      o.keep = value();
    } else if (a == "--program") {
      o.program = value();
    } else if (a == "--read") {
      o.read = value();
    } else if (a == "--json") {
      o.asJson = true;
    } else {
      usage("unknown option '" + a + "'");
    }
  }
  const bool scripted = o.red != "autoplay";
  if (o.scenes.empty())
    o.scenes = scripted ? std::vector<std::string>{"3_singlePlayer"}
                        : std::vector<std::string>{"2_twoPlayer", "3_singlePlayer"};
  for (const std::string& sc : o.scenes)
    if (scripted && sc != "3_singlePlayer") usage("a scripted Red (--red " + o.red + ") plays only 3_singlePlayer");
  if (scripted && !o.limitGiven) o.limit = kScriptedLimit;
  if (o.jobs <= 0) o.jobs = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
  if (o.program.empty()) o.program = selfDir() + "/../ragdoll-ring";

  json all = json::array();
  if (!o.read.empty()) {
    // Streams already played: grouped by the scene each starts in.
    std::map<std::string, std::vector<std::string>> byScene;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(o.read, ec)) {
      if (entry.path().extension() != ".events") continue;
      std::ifstream in(entry.path());
      std::string first;
      std::string scene = "?";
      while (std::getline(in, first)) {
        json e = json::parse(first, nullptr, false);
        if (!e.is_discarded() && e.is_object() && e.value("ev", "") == "scene") {
          scene = e.value("name", "?");
          break;
        }
      }
      byScene[scene].push_back(entry.path().string());
    }
    if (ec) usage("cannot read the folder " + o.read);
    for (auto& [scene, paths] : byScene) {
      std::sort(paths.begin(), paths.end());
      Figures f;
      readStreams(paths, f);
      all.push_back(report(scene, f, o));
    }
  } else {
    if (::access(o.program.c_str(), X_OK) != 0) usage("no game program at " + o.program + " (give --program)");
    std::string dir = o.keep;
    bool temporary = dir.empty();
    if (temporary) {
      char tmpl[] = "/tmp/rr-stats-XXXXXX";
      if (!mkdtemp(tmpl)) usage("cannot make a temporary folder");
      dir = tmpl;
    } else {
      std::error_code ec;
      fs::create_directories(dir, ec);
      if (ec) usage("cannot make the folder " + dir);
    }
    for (const std::string& scene : o.scenes) {
      if (!o.asJson)
        std::fprintf(stderr, "fight_stats: %d matches of %s on %d jobs...\n", o.matches, scene.c_str(), o.jobs);
      Figures f;
      readStreams(play(o, scene, dir, f), f);
      all.push_back(report(scene, f, o));
    }
    if (temporary) fs::remove_all(dir);
  }

  if (o.asJson) {
    std::printf("%s\n", all.dump(2).c_str());
  } else {
    for (size_t i = 0; i < all.size(); ++i) {
      if (i) std::printf("\n");
      printTable(all[i]);
    }
  }
  bool ok = true;
  for (auto& r : all) ok = ok && r["problems"].empty();
  return ok ? 0 : 1;
}
