// Reproducible physics: the same seed and inputs give bit-identical bodies,
// in one process and across two runs of the program; the program's event
// stream carries a line per fighter every second of game time.
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cstdio>
#include <cstring>

#include <fstream>
#include <sstream>

#include "physics_fighters.h"

namespace rr::test {
namespace {

// Bits of every body's position and rotation, in scene order.
std::vector<uint32_t> snapshot() {
  std::vector<uint32_t> bits;
  auto put = [&](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    bits.push_back(u);
  };
  for (RigidBody* b : Engine::get().findComponents<RigidBody>()) {
    Vec3 p = b->transform().position();
    Quat q = b->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) put(f);
  }
  return bits;
}

// 1000 physics steps of the Sandbox with the fighter code running, a hit on
// Red at step 100 and Blue going limp at step 500.
std::vector<uint32_t> runSandbox(int steps) {
  registerFighterComponents();
  RunOptions o;
  o.scene = "Sandbox";
  o.seed = 7;
  Runtime rt(o);
  FighterRig red = FighterRig::find("Red"), blue = FighterRig::find("Blue");
  EXPECT_TRUE(red.complete() && blue.complete());
  SceneObject& w = Engine::get().createObject("StepWatch");
  StepWatch* watch = w.addComponent<StepWatch>();
  Engine::get().activatePending();
  watch->before = [&] {
    if (watch->steps == 100) red.hit(10, 10);
    if (watch->steps == 500) blue.ragdoll();
  };
  while (watch->steps < steps) rt.frame();
  EXPECT_EQ(watch->nonFinite, 0);
  return snapshot();
}

TEST(PhysicsDeterminism, SameSeedAndInputsGiveBitIdenticalBodiesInOneProcess) {
  std::vector<uint32_t> a = runSandbox(1000), b = runSandbox(1000);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // And the run did move things: a shorter one ends elsewhere.
  EXPECT_NE(a, runSandbox(900));
}

std::string runProgram(const std::string& eventsPath) {
  std::string cmd =
      std::string(RR_BINARY) + " --headless --scene Sandbox --seconds 20 --seed 7 --events " + eventsPath + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  int status = p ? pclose(p) : -1;
  EXPECT_EQ(status, 0) << out;
  std::ifstream in(eventsPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PhysicsDeterminism, TwoRunsOfTheProgramWriteTheSameFighterLines) {
  // Names of this process alone: other test runs may share the folder.
  std::string dir = ::testing::TempDir() + "/rr-physics-" + std::to_string(getpid());
  std::string a = runProgram(dir + "-a.jsonl"), b = runProgram(dir + "-b.jsonl");
  std::remove((dir + "-a.jsonl").c_str());
  std::remove((dir + "-b.jsonl").c_str());
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);

  // A line per fighter per second: body name, head and root positions.
  std::istringstream lines(a);
  int red = 0, blue = 0;
  double lastT = 0;
  for (std::string l; std::getline(lines, l);) {
    auto j = nlohmann::json::parse(l);
    if (j["ev"] != "fighter") continue;
    std::string name = j["name"];
    (name == "Tov_BodyP1" ? red : blue) += 1;
    EXPECT_TRUE(name == "Tov_BodyP1" || name == "Tov_BodyP2") << name;
    ASSERT_EQ(j["head"].size(), 3u);
    ASSERT_EQ(j["root"].size(), 3u);
    EXPECT_GT(j["head"][1].get<double>(), j["root"][1].get<double>());
    double t = j["t"];
    if (name == "Tov_BodyP1") {
      if (red > 1) {
        EXPECT_NEAR(t - lastT, 1.0, 0.02);
      }
      lastT = t;
    }
  }
  EXPECT_EQ(red, 20);
  EXPECT_EQ(blue, 20);
}

}  // namespace
}  // namespace rr::test
