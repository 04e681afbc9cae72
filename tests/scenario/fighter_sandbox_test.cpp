// The player fighters on the real Sandbox content, headless at 60 frames a
// second with a fixed seed: standing, walking with each player's keys,
// punching, and the ragdoll switches.
#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "fighter/TovController.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace rr::test {
namespace {

// Steps a whole Runtime frame by frame and measures the two fighters from outside, through their
// public fields and body transforms. Keys are scripted before the run starts, in strings such as
// "w@2" or "c@1-6", so the times a test waits for have to agree with its key string. Time given to
// runUntil is absolute game time, so successive calls continue one run instead of starting over.
// The per-frame callback collects extremes and first moments, which the expectations then check.
// The last test builds its Runtime directly because it needs a data folder and an event file.
struct Sandbox {
  std::unique_ptr<Runtime> rt;
  TovController* red = nullptr;
  TovController* blue = nullptr;

  explicit Sandbox(const std::string& keys = "", int fps = 60) {
    RunOptions o;
    o.scene = "Sandbox";
    o.seed = 1;
    o.keys = keys;
    o.fps = fps;
    rt = std::make_unique<Runtime>(o);
    // Sides are told apart by playerint, not by search order. The pointers are borrowed from the
    // running scene, and a side that is not found stays null.
    for (auto* f : Engine::get().findComponents<TovController>()) {
      if (f->playerint == 1) red = f;
      if (f->playerint == 2) blue = f;
    }
  }
  // Runs frames until game time reaches t, calling each() after every frame.
  template <class F>
  void runUntil(double t, F each) {
    // The small slack absorbs rounding in the clock: a time a hair below t counts as reached,
    // where a strict comparison would run one frame too many. A t already passed runs no frame.
    while (Time::timeAsDouble() < t - 1e-9) {
      rt->frame();
      each();
    }
  }
  void runUntil(double t) {
    runUntil(t, [] {});
  }
};

float rootX(const TovController* f) { return f->Root->transform().position().x; }
float headY(const TovController* f) { return f->Head->transform().position().y; }
// How far a fist is in front of its fighter's torso, along the facing.
float reach(const TovController* f, const RigidBody* fist) {
  // Only the part of the offset along the facing counts, so a fist moved sideways or up gains no
  // reach, and one behind the torso gives a negative value.
  Vec3 d = fist->transform().position() - f->Body->transform().position();
  return dot(d, f->Root->transform().forward());
}

TEST(FighterSandbox, EnergyComesBackInTheSameGameTimeAtEveryDisplayRate) {
  // Regeneration is a rule per game tick: a slow display (20 frames a
  // second, three ticks each) and a fast one (144, a tick every 2.4 frames)
  // give Red's emptied counter back at the same moment.
  std::vector<double> back;
  for (int fps : {20, 144}) {
    Sandbox s("", fps);
    s.runUntil(0.5);
    s.red->punchint = 0;
    // A frame at 20 fps covers three ticks, so looking only between frames could notice the full
    // counter up to two ticks late. The condition is therefore also handed to frame(). The 30 s
    // limit keeps a counter that never fills from looping forever.
    double from = Time::timeAsDouble();
    while (s.red->punchint < 99 && Time::timeAsDouble() < from + 30) s.rt->frame([&] { return s.red->punchint >= 99; });
    back.push_back(Time::timeAsDouble() - from);
  }
  std::printf("[figure] an empty counter is full again after %.3f s (20 fps) and %.3f s (144 fps)\n", back[0], back[1]);
  // Two runs that both hit the limit could agree with each other, so this rules out a timeout
  // before equality means anything.
  EXPECT_LT(back[0], 30);
  EXPECT_DOUBLE_EQ(back[0], back[1]);
}

TEST(FighterSandbox, BothFightersAreWiredForTheirSide) {
  Sandbox s;
  ASSERT_NE(s.red, nullptr);
  ASSERT_NE(s.blue, nullptr);
  for (TovController* f : {s.red, s.blue}) {
    EXPECT_NE(f->gamecontrol, nullptr);
    EXPECT_EQ(f->gamecontrol->whatPlayer, 2);
    EXPECT_TRUE(f->startBool);
    ASSERT_EQ(f->Tov_Parts.size(), 13u);
    for (SceneObject* p : f->Tov_Parts) EXPECT_NE(p, nullptr);
    EXPECT_NE(f->joint12, nullptr);
    EXPECT_NE(f->rigid12, nullptr);
    EXPECT_GT(f->slerpTime, 0);
    EXPECT_GT(f->armResetTime, 0);
    EXPECT_GT(f->force, 0);
  }
  // Red faces along +x and Blue along -x; the signs in the walk cases rest on this.
  EXPECT_NEAR(s.red->forceTransform->forward().x, 1, 1e-4f);
  EXPECT_NEAR(s.blue->forceTransform->forward().x, -1, 1e-4f);
  EXPECT_EQ(s.red->Body->name, "Tov_BodyP1");
  EXPECT_EQ(s.blue->Body->name, "Tov_BodyP2");
}

TEST(FighterSandbox, WithNoInputBothFightersStandStill) {
  Sandbox s;
  // The first second lets the bodies settle, so the reference positions are not taken during the
  // initial drop into balance.
  s.runUntil(1);
  const float red0 = rootX(s.red), blue0 = rootX(s.blue);
  int intentFrames = 0;
  float lowest = 9;
  s.runUntil(11, [&] {
    // The flags are joined with "or", so a frame adds at most one however many are set.
    intentFrames += s.red->WalkForward || s.red->WalkBackward || s.blue->WalkForward || s.blue->WalkBackward;
    lowest = std::min({lowest, headY(s.red), headY(s.blue)});
  });
  EXPECT_EQ(intentFrames, 0) << "the head stays between the feet";
  EXPECT_NEAR(rootX(s.red), red0, 0.05f);
  EXPECT_NEAR(rootX(s.blue), blue0, 0.05f);
  EXPECT_GT(lowest, 1.6f);
}

// Progress is displacement times direction, so Blue moving from x = 2 to x = 0.8 with direction -1
// scores 1.2 m. The what text also becomes the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct WalkCase {
  const char* what;
  int player;
  const char* key;
  float direction;  // along world x
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.what; }

class WalkKeyTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkKeyTest, HoldingTheKeyWalksAtLeastAMetreWithTheHeadUp) {
  const WalkCase& c = GetParam();
  // The key is held from second 1 to second 6, the same span that is measured below.
  Sandbox s(std::string(c.key) + "@1-6");
  TovController* f = c.player == 1 ? s.red : s.blue;
  ASSERT_NE(f, nullptr);
  float lowest = 9, best = 0;
  s.runUntil(1, [&] { lowest = std::min(lowest, headY(f)); });
  const float x0 = rootX(f);
  int steps = 0;
  bool stepping = false;
  s.runUntil(6, [&] {
    lowest = std::min(lowest, headY(f));
    best = std::max(best, (rootX(f) - x0) * c.direction);
    bool now = f->StepRight || f->StepLeft;
    // Counts the change from not stepping to stepping, so a step lasting 20 frames counts once.
    // The previous state must be updated after this line.
    steps += now && !stepping;
    stepping = now;
  });
  std::printf("[figure] %s: %.2f m in 5 s, %d steps, head never below %.2f m\n", c.what, best, steps, lowest);
  EXPECT_GE(best, 1.0f);
  EXPECT_GT(lowest, 1.3f);
  EXPECT_GT(steps, 2) << "it steps, it does not only slide";
}

INSTANTIATE_TEST_SUITE_P(Sandbox, WalkKeyTest,
                         ::testing::Values(WalkCase{"red_forward_c", 1, "c", 1}, WalkCase{"red_back_z", 1, "z", -1},
                                           WalkCase{"blue_right_key_backs_off", 2, "right", 1},
                                           WalkCase{"blue_left_key_advances", 2, "left", -1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(FighterSandbox, ATapOfThePunchKeyThrowsTheFistOutAndTheArmComesBack) {
  Sandbox s("w@2");
  TovController& red = *s.red;
  s.runUntil(1.9);
  const float guardReach = reach(&red, red.RightHand);
  const Quat guard{red.joint1x, red.joint1y, red.joint1z, red.joint1j};
  // The frame the slot starts: the fist gets its velocity change along the facing.
  float kick = 0;
  // Game time is never negative, so -1 marks a moment that has not happened yet.
  double startedAt = -1, lockedAt = -1, releasedAt = -1;
  float farthest = guardReach, punchPoseAngle = 180;
  Vec3 before = red.RightHand->velocity();
  s.runUntil(2.5, [&] {
    Vec3 v = red.RightHand->velocity();
    if (red.inPunchRight1 && startedAt < 0) {
      startedAt = Time::timeAsDouble();
      // The kick is the velocity gained since the previous frame, which is why before is refreshed
      // at the end of every callback.
      kick = dot(v - before, red.Root->transform().forward());
    }
    if (startedAt >= 0 && !red.inPunchRight1 && releasedAt < 0) releasedAt = Time::timeAsDouble();
    if (red.armLockR1 && lockedAt < 0) lockedAt = Time::timeAsDouble();
    // Reach and pose are sampled only from the punch's start until the arm lock, leaving the
    // return to guard out.
    if (startedAt >= 0 && lockedAt < 0) {
      farthest = std::max(farthest, reach(&red, red.RightHand));
      punchPoseAngle = std::min(punchPoseAngle, angle(red.joint3->targetRotation(), TovController::kPunchUpperRight));
    }
    before = v;
  });
  std::printf("[figure] tap punch: fist kicked %.1f m/s, reach %.2f -> %.2f m, returns %.2f s after release\n", kick,
              guardReach, farthest, lockedAt - releasedAt);
  ASSERT_GE(startedAt, 0);
  EXPECT_NEAR(kick, red.punchForce, 0.15f * red.punchForce);
  EXPECT_LT(punchPoseAngle, 1.0f) << "one drive frame puts the arm on the punch pose";
  EXPECT_GT(farthest, guardReach + 0.25f) << "the punch reaches forward";
  ASSERT_GE(lockedAt, 0);
  // Both moments are seen only at frame ends, so one and a half frames (0.025 s) of error is
  // allowed.
  EXPECT_NEAR(lockedAt - releasedAt, red.armResetTime, 1.5 / 60);
  // Then it slerps back to the guard pose.
  s.runUntil(3.5);
  EXPECT_LT(angle(red.joint3->targetRotation(), guard), 2.0f);
  EXPECT_LT(reach(&red, red.RightHand), guardReach + 0.08f);
}

TEST(FighterSandbox, RagdollFallsAndStandsAgainWhenSwitchedBack) {
  Sandbox s;
  TovController& red = *s.red;
  s.runUntil(1);
  red.ActivateRagdoll();
  float lowest = 9;
  s.runUntil(4, [&] { lowest = std::min(lowest, headY(&red)); });
  EXPECT_LT(lowest, 0.5f) << "falls to the floor";
  red.DeactivateRagdoll();
  double upAt = -1;
  s.runUntil(9, [&] {
    // Keeps the first crossing only; the checks after the loop look at second 9, so rising briefly
    // and falling again does not pass.
    if (upAt < 0 && headY(&red) > 1.6f) upAt = Time::timeAsDouble();
  });
  std::printf("[figure] ragdoll: head down to %.2f m; standing again %.2f s after the switch back\n", lowest, upAt - 4);
  EXPECT_GE(upAt, 0) << "stands again";
  EXPECT_TRUE(red.balanced);
  EXPECT_GT(headY(&red), 1.5f);
}

TEST(FighterSandbox, TheOrbitKeyCirclesRedUnderTheMouseAndPutsTheCameraBack) {
  // The first tap turns the orbit on and the second turns it off; the samples at 0.9, 2.9 and 3.2
  // s fall before, between and after them.
  Sandbox s("o@1,o@3");
  Engine::get().stepWhatIsDrawnAlways(true);  // a headless run skips the camera rig's steps
  Transform& cam = Engine::get().findByPath("Camera")->transform();
  const Vec3 rest = cam.position();
  s.runUntil(0.9);
  EXPECT_FALSE(Input::cursorLocked());
  s.runUntil(2.9);
  EXPECT_TRUE(Input::cursorLocked());
  EXPECT_FALSE(Input::cursorVisible());
  // 6 m from Red's root, raised by the nearer pitch limit (10 degrees).
  const Vec3 root = s.red->Root->transform().position();
  EXPECT_NEAR(distance(cam.position(), root), 6, 0.1f);
  // At 6 m and 10 degrees the camera sits 6 x sin(10°), about 1.04 m, above the root; 0.9 leaves
  // some slack.
  EXPECT_GT(cam.position().y, root.y + 0.9f);
  EXPECT_GT(dot(cam.forward(), (root - cam.position()).normalized()), 0.999f);
  s.runUntil(3.2);
  EXPECT_FALSE(Input::cursorLocked());
  EXPECT_TRUE(Input::cursorVisible());
  EXPECT_EQ(cam.position(), rest);
}

// A fighter whose physics stops being finite (a push no body survives)
// ends the run at that physics step, naming the fighter and its part; the
// event stream never shows a fighter nowhere (a null position).
TEST(FighterSandbox, APhysicsStateThatStopsBeingFiniteEndsTheRunBeforeAnyEventShowsIt) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::string dir = ::testing::TempDir() + "rr-guard-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  RunOptions o;
  o.scene = "Sandbox";
  o.dataDir = dir;
  o.eventsPath = dir + "/events.jsonl";
  {
    // The inner scope destroys the Runtime before the event file is read back.
    Runtime rt(o);
    rt.runSeconds(1.5);
    RigidBody* head = Engine::get().findByPath("Red/Head")->getComponent<RigidBody>();
    // One push of 3e38 still fits a float, whose largest value is about 3.4e38; the second makes
    // the sum overflow to infinity.
    for (int i = 0; i < 2; ++i) head->addForce({3e38f, 0, 0}, ForceMode::VelocityChange);
    try {
      rt.runSeconds(1);
      ADD_FAILURE() << "the run went on";
    } catch (const NonFiniteStateError& e) {
      // The text stops at the slash, so any part of Red is accepted, not just the head that was
      // pushed.
      EXPECT_NE(std::string(e.what()).find("of body 'Red/"), std::string::npos) << e.what();
    }
  }
  std::ifstream in(o.eventsPath);
  std::string line;
  int fighterLines = 0;
  while (std::getline(in, line)) {
    EXPECT_EQ(line.find("null"), std::string::npos) << line;
    fighterLines += line.find("\"ev\":\"fighter\"") != std::string::npos;
  }
  // Without this an empty or absent event file would pass the loop above unnoticed.
  EXPECT_GT(fighterLines, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rr::test
