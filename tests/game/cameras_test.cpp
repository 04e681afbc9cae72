// The fight cameras on small rigs: the follow rig's clamp, jump and wait,
// the turn to the loser in each mode, the screen camera's views, the look-at
// component and the two orbit cameras under the mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "app/runtime.h"
#include "cameras/CameraController.h"
#include "cameras/LookAtplayer.h"
#include "cameras/camcontrol.h"
#include "cameras/cameraFollow.h"
#include "cameras/otherCamFollow.h"
#include "engine_test_access.h"
#include "fighter_rig.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/components.h"

namespace rr::test {
namespace {

// Drives each camera component by setting its public fields and either calling its frame callbacks
// by hand or ticking the engine, then reads back position, direction or field of view. The engine,
// clock and input are shared singletons, so the rigs reset them before building a scene and again
// on the way out; a test without a rig resets the engine itself. Callbacks called directly see the
// input or step time the test set just before. References are wired before a component's callbacks
// run.
struct CameraRig {
  cameraFollow* rig = nullptr;
  MatchStub* match = nullptr;
  SceneObject* red = nullptr;
  SceneObject* blue = nullptr;
  SceneObject* redHead = nullptr;
  SceneObject* blueHead = nullptr;
  SceneObject* botHead = nullptr;

  CameraRig() {
    registerGameComponents();  // the rig wakes by a delayed call by name
    Engine& e = Engine::get();
    e.reset();
    Input::reset();
    SceneObject& r = e.createObject("Rig");
    r.transform().setPosition({0, 2, -14});
    rig = r.addComponent<cameraFollow>();
    match = e.createObject("GameControl").addComponent<MatchStub>();
    rig->gamekontrol = match;
    red = &e.createObject("RedRoot");
    blue = &e.createObject("BlueRoot");
    redHead = &e.createObject("RedHead");
    redHead->transform().setPosition({-1, 1.7f, 0});
    blueHead = &e.createObject("BlueHead");
    blueHead->transform().setPosition({1, 1.7f, 0});
    botHead = &e.createObject("BotHead");
    botHead->transform().setPosition({2, 0.2f, 0});
    rig->playerLookAt1 = &redHead->transform();
    rig->playerLookAt2 = &blueHead->transform();
    rig->BotLookAt = &botHead->transform();
    // The look targets and the match stub are wired before activation. Mode, limits and the
    // fighters' roots are left for each test to set afterwards.
    e.activatePending();
  }
  ~CameraRig() {
    Engine::get().reset();
    Input::reset();
  }
  // Where the rig's forward axis points, as seen from the rig.
  bool looksAt(const SceneObject& o) const {
    Vec3 to = (o.transform().position() - rig->transform().position()).normalized();
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.9999
    // allows about 0.8 degrees. From the rig's start, BlueHead and BotHead lie about 7 degrees
    // apart (cosine 0.992), so the check can tell them apart.
    return dot(rig->transform().forward(), to) > 0.9999f;
  }
};

TEST(CameraFollow, TheMidpointIsClampedToTheRigsLimitsAndAFastRateJumpsThere) {
  CameraRig c;
  // The midpoint of -12 and 4 is -4, one unit beyond minX, which gives the clamp something to do.
  c.red->transform().setPosition({-12, 1, 0});
  c.blue->transform().setPosition({4, 1, 0});
  c.rig->whatplayer = 2;
  c.rig->playerRoot1 = &c.red->transform();
  c.rig->playerRoot2 = &c.blue->transform();
  c.rig->minX = -3;
  c.rig->maxX = 3;
  c.rig->lerpFloat = 60;  // × 1/60 s = 1: the whole way
  // Set by hand to skip the opening wait, which the next test covers.
  c.rig->inWork = true;
  EngineTestAccess::setDeltaTime(1.0f / 60);
  c.rig->onLateFrame();
  // The raw midpoint and the clamped target are kept in separate fields, so the clamp does not
  // overwrite the centre.
  EXPECT_FLOAT_EQ(c.rig->centerPosx, -4);
  EXPECT_FLOAT_EQ(c.rig->allowedPosx, -3);
  EXPECT_EQ(c.rig->transform().position(), (Vec3{-3, 2, -14}));  // height and depth kept
  // A slow rate moves a share of the way.
  c.blue->transform().setPosition({10, 1, 0});
  c.rig->lerpFloat = 6;
  c.rig->onLateFrame();
  // The midpoint is now (-12 + 10) / 2 = -1, inside the limits. The share is 6 × 1/60 = 0.1, so x
  // goes from -3 to -2.8.
  EXPECT_NEAR(c.rig->transform().position().x, -3 + 0.1f * (-1 - -3), 1e-5f);
}

TEST(CameraFollow, ItStaysPutForTwoPointOneSeconds) {
  CameraRig c;
  c.red->transform().setPosition({2, 1, 0});
  c.blue->transform().setPosition({2, 1, 0});
  c.rig->whatplayer = 2;
  c.rig->playerRoot1 = &c.red->transform();
  c.rig->playerRoot2 = &c.blue->transform();
  c.rig->minX = -3;
  c.rig->maxX = 3;
  // At 60 frames a second this gives a share far above 1. Landing on exactly 2 below means the
  // share is capped and the rig does not overshoot.
  c.rig->lerpFloat = 1000;
  while (Time::timeAsDouble() < 2.08) Engine::get().runTick();
  // The loop may pass 2.08 by up to one tick. At 1/60 s that is still below 2.097, so the check
  // falls before the 2.1 s wake-up, and 2.15 leaves a similar margin after it.
  EXPECT_FALSE(c.rig->inWork);
  EXPECT_EQ(c.rig->transform().position().x, 0);
  while (Time::timeAsDouble() < 2.15) Engine::get().runTick();
  EXPECT_TRUE(c.rig->inWork);
  EXPECT_FLOAT_EQ(c.rig->transform().position().x, 2);
}

// One decided fight: the mode, the winner and the head the rig must face. The test looks lookAt up
// by name and dereferences the result, so it must name an object that CameraRig creates.
struct LoserCase {
  const char* what;
  int mode;
  bool redWon;
  const char* lookAt;  // RedHead, BlueHead or BotHead
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const LoserCase& c, std::ostream* os) { *os << c.what; }
class LoserLookTest : public ::testing::TestWithParam<LoserCase> {};

TEST_P(LoserLookTest, AfterTheDecisionTheRigTurnsToTheLoser) {
  const LoserCase& p = GetParam();
  CameraRig c;
  c.rig->whatplayer = p.mode;
  c.rig->inWork = true;
  (p.redWon ? c.match->isp1win : c.match->isp2win) = true;
  // A single call has to complete the turn; a rig that eased towards the loser over several frames
  // would miss the 0.9999 limit.
  c.rig->onLateFrame();
  EXPECT_TRUE(c.looksAt(*Engine::get().find(p.lookAt)));
}

// In one-player mode the loser on the blue side is the bot, so BotHead replaces BlueHead. The
// lambda turns what into the test name, so it must stay unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(CameraFollow, LoserLookTest,
                         ::testing::Values(LoserCase{"two_players_red_wins", 2, true, "BlueHead"},
                                           LoserCase{"two_players_blue_wins", 2, false, "RedHead"},
                                           LoserCase{"one_player_red_wins", 1, true, "BotHead"},
                                           LoserCase{"one_player_bot_wins", 1, false, "RedHead"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(OtherCamFollow, EachViewSetsItsFieldOfViewAndDirection) {
  CameraRig c;
  SceneObject& camObj = Engine::get().createObject("ScreenCamera");
  camObj.transform().setPosition({0, 3, -6});
  Camera* cam = camObj.addComponent<Camera>();
  SceneObject& wide = Engine::get().createObject("Wide");
  // This rotation is several degrees away from the direction to either head, so view 0 cannot pass
  // on a rotation left over from a head view.
  wide.transform().setRotation(Quat::euler(20, 10, 0));
  otherCamFollow* f = camObj.addComponent<otherCamFollow>();
  f->thiscam = cam;
  f->RedHead = &c.redHead->transform();
  f->BlueHead = &c.blueHead->transform();
  f->thispos = &wide.transform();
  Engine::get().activatePending();
  const Vec3 pos = camObj.transform().position();
  // View 0 comes last on purpose: by then the field of view is 8 and the camera faces Blue's head,
  // so both must be actively set back.
  for (int view : {1, 2, 0}) {
    f->blueoredint = view;
    f->onFrame();
    if (view == 0) {
      EXPECT_EQ(cam->fieldOfView, 25);
      EXPECT_LT(angle(camObj.transform().rotation(), wide.transform().rotation()), 0.01f);
    } else {
      EXPECT_EQ(cam->fieldOfView, 8);
      Vec3 to = ((view == 1 ? c.redHead : c.blueHead)->transform().position() - pos).normalized();
      EXPECT_GT(dot(camObj.transform().forward(), to), 0.9999f);
    }
    // The wide view borrows only the rotation of thispos. The camera must not move to that
    // object's position.
    EXPECT_EQ(camObj.transform().position(), pos);
  }
  // A fresh view is drawn every 5 s, each of the three in time.
  bool seen[3] = {};
  // 9000 ticks are 150 s at 60 ticks a second, or about 30 draws. If the draws are independent and
  // equally likely, the chance of missing a view is about 3 × (2/3)^30, or 1.6 in 100,000.
  for (int i = 0; i < 60 * 5 * 30; ++i) {
    Engine::get().runTick();
    // The drawn view indexes a three-element array, so blueoredint has to stay within 0 to 2.
    seen[f->blueoredint] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(LookAtPlayer, TurnsToTheLastFlaggedBodyAndFindsLateComers) {
  Engine& e = Engine::get();
  e.reset();
  SceneObject& watcher = e.createObject("Watcher");
  LookAtplayer* l = watcher.addComponent<LookAtplayer>();
  l->player1Bool = true;
  l->player2Bool = true;
  SceneObject& p1 = e.createObject("Tov_BodyP1");
  p1.transform().setPosition({-2, 0, 5});
  e.activatePending();
  // Both flags are up but only the first body exists, so the search leaves player2Transform null
  // and the next frame must cope with that.
  l->onStart();
  EXPECT_EQ(l->playerTransform, &p1.transform());
  EXPECT_EQ(l->player2Transform, nullptr);
  l->onFrame();
  // The watcher stands at the origin, so the direction to a body is simply its normalized
  // position.
  EXPECT_GT(dot(watcher.transform().forward(), Vec3{-2, 0, 5}.normalized()), 0.9999f);
  SceneObject& p2 = e.createObject("Tov_BodyP2");
  p2.transform().setPosition({3, 0, 4});
  e.activatePending();
  l->onFrame();  // found now, looked at from the next frame
  EXPECT_EQ(l->player2Transform, &p2.transform());
  l->onFrame();
  EXPECT_GT(dot(watcher.transform().forward(), Vec3{3, 0, 4}.normalized()), 0.9999f);
  e.reset();
}

// An orbit camera rig: the main camera and the fighter's root.
struct OrbitRig {
  Camera* cam = nullptr;
  SceneObject* root = nullptr;
  SceneObject* pivot = nullptr;
  // Unlike CameraRig this does not activate anything: a test first adds its controller to the
  // pivot, then activates and calls onStart.
  OrbitRig() {
    Engine& e = Engine::get();
    e.reset();
    Input::reset();
    SceneObject& c = e.createObject("Camera");
    c.transform().setPosition({0, 1.7f, -9});
    cam = c.addComponent<Camera>();
    root = &e.createObject("Root");
    root->transform().setPosition({-0.5f, 1, 0});
    pivot = &e.createObject("Pivot");
  }
  ~OrbitRig() {
    Engine::get().reset();
    Input::reset();
  }
};

TEST(OrbitCameras, CameraControllerCirclesTheRootUnderTheMouseWithThePitchHeld) {
  OrbitRig o;
  CameraController* cc = o.pivot->addComponent<CameraController>();
  cc->TovRoot = &o.root->transform();
  cc->smoothness = 1;  // straight to the orbit point
  Engine::get().activatePending();
  cc->onStart();
  EXPECT_TRUE(Input::cursorLocked());
  EXPECT_FALSE(Input::cursorVisible());
  // The test never assigns cam, so the controller must have found the scene's camera itself.
  EXPECT_EQ(cc->cam, o.cam);
  Input::setMouseDelta(4, 100);  // far up: the pitch stops at its limit
  cc->onFrame();
  // Four units of mouse travel give 20, so 5 per unit. The 100 units upwards would add 500 to the
  // pitch, which stops at -10, the upper end of its range.
  EXPECT_FLOAT_EQ(cc->currentX, 20);
  EXPECT_FLOAT_EQ(cc->currentY, -10);
  Input::setMouseDelta(0, -100);
  cc->onFrame();
  EXPECT_FLOAT_EQ(cc->currentY, -45);
  // This step places the camera from the angles that onFrame stored, so the frame callback has to
  // run first.
  cc->onPhysicsStep();
  const Vec3 r = o.root->transform().position();
  const Vec3 c = o.cam->transform().position();
  EXPECT_NEAR(distance(c, r), 10, 1e-3f);
  // A negative currentY lifts the camera: at -45 it sits 10 × sin 45° = 7.07 above the root.
  EXPECT_NEAR(c.y - r.y, 10 * std::sin(45 * kDeg2Rad), 1e-3f);  // pitch 45 degrees up
  EXPECT_GT(dot(o.cam->transform().forward(), (r - c).normalized()), 0.9999f);
  // Without rotation it chases the root at its first-frame offset.
  cc->rotateCamera = false;
  o.root->transform().setPosition({1, 1, 0});
  cc->onPhysicsStep();
  // The offset equals the camera's starting position (0, 1.7, -9), not its distance from the root
  // at the start, which was (0.5, 0.7, -9). The result is (1, 2.7, -9).
  EXPECT_EQ(o.cam->transform().position(), (Vec3{1, 1, 0} + Vec3{0, 1.7f, -9}));
}

TEST(OrbitCameras, CamcontrolMovesItsPivotAndLeavesTheCameraAlone) {
  OrbitRig o;
  camcontrol* cc = o.pivot->addComponent<camcontrol>();
  cc->TovRoot = &o.root->transform();
  cc->smoothness = 1;
  cc->rotlerp = 0.15f;
  Engine::get().activatePending();
  cc->onStart();
  Input::setMouseDelta(18, -4);
  cc->onFrame();
  EXPECT_FLOAT_EQ(cc->currentX, 90);
  EXPECT_FLOAT_EQ(cc->currentY, -20);
  // Taken after onFrame, so the comparison below isolates what the physics step does to the
  // camera.
  const Vec3 camAt = o.cam->transform().position();
  cc->onPhysicsStep();
  EXPECT_EQ(o.pivot->transform().position(), o.root->transform().position());
  EXPECT_EQ(o.cam->transform().position(), camAt);
  // The pivot turns only a share (step time × rotlerp) towards the mouse's rotation.
  const Quat goal = Quat::euler(20, 90, 0);
  // The goal's pitch is +20 while currentY is -20: the sign flips when the angles become a
  // rotation.
  const float a = angle(o.pivot->transform().rotation(), goal);
  EXPECT_GT(a, 0);
  // The share per step is 0.02 × 0.15 = 0.003, leaving 0.997 of the angle. Measured in degrees,
  // the whole turn is about 91.7 and one step takes off about 0.28.
  EXPECT_NEAR(a, angle(Quat::identity(), goal) * (1 - 0.02f * 0.15f), 0.05f);
}

}  // namespace
}  // namespace rr::test
