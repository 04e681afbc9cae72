// Checks the event stream of one run of a soak session (tools/soak.sh):
//
//   soak_check [--speed S] [--scene NAME]... [--match] EVENTS.jsonl
//
// Every line must be a JSON object with "ev", "frame" and "t"; every number
// in it finite (the stream writes a non-finite number as null); game time
// and frames never going back; while a fight is undecided, every fighter's
// head and root inside a box far around the ring (a body flung out of the
// world, or drifting without end, is runaway state; after a knockout the
// loser is thrown off the floor and falls until the next fight loads, which
// is the game's own doing); in a fight scene, the fighters never standing
// swapped (Red's torso past Blue's, so neither can punch the other) for a
// minute of game time while the fight is undecided, since the match could
// then never end; and an "exit" line with status 0 last. With
// --speed, game time runs at S game seconds a second of ticks between the
// lines of a scene (from its first tick, when the stored speed is applied);
// with --scene, a scene of that name loaded; with --match, a "match" line
// (the match was played to its winner). Prints the first fault and exits 1,
// or prints nothing and exits 0.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using json = nlohmann::json;

// Metres from the ring's centre: the arenas reach about 20 m out; a fighter
// is never a hundred metres away, nor far below the floor.
constexpr double kFar = 100, kBelow = -20;
// Red's torso this far past Blue's (Red faces +x) for this long: a stall.
constexpr double kSwapped = 0.1, kSwappedSeconds = 60;

// The first null (a non-finite number) or absurd number inside `j`, as a path.
bool findBadNumber(const json& j, const std::string& at, std::string& where) {
  if (j.is_null()) {
    where = at + " is null (a non-finite number)";
    return true;
  }
  if (j.is_number_float() && !std::isfinite(j.get<double>())) {
    where = at + " is not finite";
    return true;
  }
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      if (findBadNumber(j[i], at + "[" + std::to_string(i) + "]", where)) return true;
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (findBadNumber(it.value(), at + "." + it.key(), where)) return true;
  }
  return false;
}

bool inWorld(const json& p) {
  if (!p.is_array() || p.size() != 3) return false;
  for (const json& v : p)
    if (!v.is_number()) return false;
  double x = p[0].get<double>(), y = p[1].get<double>(), z = p[2].get<double>();
  return std::fabs(x) < kFar && std::fabs(z) < kFar && y > kBelow && y < kFar;
}

}  // namespace

int main(int argc, char** argv) {
  double speed = 0;
  bool needMatch = false;
  std::set<std::string> scenes;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--speed" && i + 1 < argc) speed = std::atof(argv[++i]);
    else if (a == "--scene" && i + 1 < argc) scenes.insert(argv[++i]);
    else if (a == "--match") needMatch = true;
    else if (!path && a.rfind("--", 0) != 0) path = argv[i];
    else path = nullptr, i = argc;
  }
  if (!path || speed < 0) {
    std::fprintf(stderr, "usage: soak_check [--speed S] [--scene NAME]... [--match] EVENTS.jsonl\n");
    return 2;
  }
  std::ifstream in(path);
  if (!in) {
    std::printf("cannot read %s\n", path);
    return 1;
  }
  std::string line, last;
  long n = 0;
  double lastT = 0;
  long long lastFrame = 0;
  bool match = false;
  bool decided = false;  // from a "ko" line until the next scene loads
  bool fightScene = false;
  double redX = 0, swappedSince = -1;  // Red's torso, and since when it stands past Blue's
  long long sceneFrame = 0;            // the tick the scene of the line before loaded at
  auto fail = [&](const std::string& why) {
    std::printf("line %ld: %s\n", n, why.c_str());
    return 1;
  };
  while (std::getline(in, line)) {
    ++n;
    json e = json::parse(line, nullptr, false);
    if (e.is_discarded() || !e.is_object()) return fail("not a JSON object");
    if (!e.contains("ev") || !e["ev"].is_string() || !e.contains("frame") || !e["frame"].is_number_integer() ||
        !e.contains("t") || !e["t"].is_number())
      return fail("no \"ev\", \"frame\" and \"t\"");
    std::string where;
    if (findBadNumber(e, e["ev"].get<std::string>(), where)) return fail(where);
    double t = e["t"].get<double>();
    long long frame = e["frame"].get<long long>();
    if (t < lastT || frame < lastFrame) return fail("time or frame went back");
    const std::string ev = e["ev"].get<std::string>();
    // A scene's line comes before its tick's time goes on; its first tick
    // still runs at the speed before the stored one is applied.
    if (speed > 0 && ev != "scene" && lastFrame > sceneFrame && frame > lastFrame) {
      const double rate = (t - lastT) / ((frame - lastFrame) / 60.0);
      if (std::fabs(rate - speed) > 1e-3 * speed + 1e-6)
        return fail("game time runs at " + std::to_string(rate) + " a second, not at the speed " +
                    std::to_string(speed));
    }
    if (ev == "scene") {
      sceneFrame = frame;
      scenes.erase(e.value("name", std::string()));
    }
    lastT = t;
    lastFrame = frame;
    if (ev == "ko") decided = true;
    if (ev == "scene") {
      decided = false;
      const std::string name = e.value("name", std::string());
      fightScene = name == "2_twoPlayer" || name == "3_singlePlayer";
      swappedSince = -1;
    }
    if (ev == "fighter" && fightScene && e["body"].is_array() && e["body"].size() == 3) {
      const std::string who = e.value("name", std::string());
      const double x = e["body"][0].get<double>();
      if (who == "Tov_BodyP1") redX = x;
      if ((who == "Tov_BodyP2" || who == "Tov_BodyBot") && !decided) {
        if (redX - x <= kSwapped) swappedSince = -1;
        else if (swappedSince < 0) swappedSince = t;
        else if (t - swappedSince >= kSwappedSeconds)
          return fail("the fighters stand swapped (Red's torso at x " + std::to_string(redX) + ", past Blue's at " +
                      std::to_string(x) + ") since game time " + std::to_string(swappedSince) +
                      " while the fight is undecided: neither can punch the other, the match cannot end");
      }
    }
    if (ev == "fighter" && !decided && (!inWorld(e["head"]) || !inWorld(e["root"])))
      return fail("fighter " + e.value("name", std::string("?")) + " out of the world: " + line);
    if (ev == "match") match = true;
    last = line;
  }
  if (n == 0) return fail("no events");
  json end = json::parse(last, nullptr, false);
  if (end.value("ev", std::string()) != "exit") return fail("the last line is not \"exit\" (the run was cut short)");
  if (end.value("status", -1) != 0) return fail("exit status " + std::to_string(end.value("status", -1)));
  if (needMatch && !match) return fail("no \"match\" line: the match was not played to its winner");
  if (!scenes.empty()) return fail("the scene \"" + *scenes.begin() + "\" never loaded");
  return 0;
}
