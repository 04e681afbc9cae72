// A small fighter built in code for the fighters' unit tests: thirteen part
// objects with a body and a joint each, two fists, the push direction and the
// markers, and (optionally) the match state a fighter finds at creation. No
// physics world runs, so the parts stay exactly where a test puts them. The
// same rig carries a player fighter (FighterRig) or the computer fighter
// (BotRig): one body, either controller.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine_test_access.h"
#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "matchstate/match_state.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace rr::test {

inline constexpr const char* kPartNames[13] = {
    "Root",          "Body",          "Head",         "UpperRightArm", "LowerRightArm", "UpperLeftArm", "LowerLeftArm",
    "UpperRightLeg", "LowerRightLeg", "UpperLeftLeg", "LowerLeftLeg",  "RightFoot",     "LeftFoot"};

// The drive content gives every joint, so a test can tell a joint a switch
// touched from one it left alone.
inline constexpr JointDrive kContentDrive{111, 7, 99};

// Standing targets content gives the joints (raw, not unit).
inline Quat contentTarget(int i) { return Quat{0.01f * i, 0.02f, -0.01f * i, 1}; }

// The shared match state alone, without the match controller's behaviour
// (which would read the stored mode at its first frame).
class MatchStub : public MatchState {
 public:
  float redTaken = 0, blueTaken = 0;
  bool refills = true;  // refillsEnergy: a match that refills, or a scene without one
  bool refillsEnergy() const override { return refills; }
  void reduceRedHealth(float r) override {
    redTaken += r;
    health1float -= r;
  }
  void reduceBlueHealth(float r) override {
    blueTaken += r;
    health2float -= r;
  }
  static void reflect(Reflect<MatchStub>&) {}
};

struct RigOptions {
  int playerint = 1;
  bool withGameControl = true;
  int mode = 2;  // gamecontrol.whatPlayer
  bool startBool = true;
};

template <class Controller>
struct BodyRig {
  MatchStub* gc = nullptr;
  Controller* fighter = nullptr;
  std::array<SceneObject*, 13> parts{};
  std::array<ConfigurableJoint*, 13> joints{};
  std::array<RigidBody*, 13> bodies{};
  RigidBody* rightHand = nullptr;
  RigidBody* leftHand = nullptr;
  SceneObject* forceObj = nullptr;
  SceneObject* plColider = nullptr;
  SceneObject* comp = nullptr;

  explicit BodyRig(RigOptions o = {}) {
    Engine& e = Engine::get();
    e.reset();
    stopPhysics();
    Input::reset();
    startPhysics(PhysicsSettings{});
    if (o.withGameControl) {
      SceneObject& g = e.createObject("GameControl");
      gc = g.addComponent<MatchStub>();
      gc->whatPlayer = o.mode;
    }
    for (int i = 0; i < 13; ++i) {
      SceneObject& p = e.createObject(kPartNames[i]);
      parts[i] = &p;
      bodies[i] = p.addComponent<RigidBody>();
      bodies[i]->mass = 1.0f + i;
      joints[i] = p.addComponent<ConfigurableJoint>();
      joints[i]->setDrive(kContentDrive);
      joints[i]->setTargetRotation(contentTarget(i));
    }
    rightHand = e.createObject("RightHand").addComponent<RigidBody>();
    leftHand = e.createObject("LeftHand").addComponent<RigidBody>();
    forceObj = &e.createObject("forceTransform");
    plColider = &e.createObject("plColider");
    comp = &e.createObject("COMP");

    SceneObject& f = e.createObject("Fighter");
    Controller* c = fighter = f.addComponent<Controller>();
    SceneObject** fields[13] = {&c->Root,          &c->Body,         &c->Head,         &c->UpperRightArm,
                                &c->LowerRightArm, &c->UpperLeftArm, &c->LowerLeftArm, &c->UpperRightLeg,
                                &c->LowerRightLeg, &c->UpperLeftLeg, &c->LowerLeftLeg, &c->RightFoot,
                                &c->LeftFoot};
    for (int i = 0; i < 13; ++i) *fields[i] = parts[i];
    c->RightHand = rightHand;
    c->LeftHand = leftHand;
    c->forceTransform = &forceObj->transform();
    c->plColider = &plColider->transform();
    c->COMP = &comp->transform();
    c->playerint = o.playerint;
    c->startBool = o.startBool;
    c->slerpTime = 5;
    c->armResetTime = 0.1f;
    e.activatePending();
    setFrameTime(1.0f / 60);
  }
  ~BodyRig() {
    Engine::get().reset();
    stopPhysics();
    Input::reset();
  }
  BodyRig(const BodyRig&) = delete;
  BodyRig& operator=(const BodyRig&) = delete;

  static void setFrameTime(float dt) { EngineTestAccess::setDeltaTime(dt); }
  void setX(int part, float x) {
    Vec3 p = parts[part]->transform().position();
    p.x = x;
    parts[part]->transform().setPosition(p);
  }
  void setZ(int part, float z) {
    Vec3 p = parts[part]->transform().position();
    p.z = z;
    parts[part]->transform().setPosition(p);
  }
  Quat target(int joint) const { return joints[joint]->targetRotation(); }
};

// A player fighter (Red unless the options say otherwise).
struct FighterRig : BodyRig<TovController> {
  TovController* tov;
  explicit FighterRig(RigOptions o = {}) : BodyRig(o), tov(fighter) {}
};

// The computer fighter: Blue, in a one-player match.
struct BotRig : BodyRig<botController> {
  botController* bot;
  static RigOptions botOptions() {
    RigOptions o;
    o.playerint = 2;
    o.mode = 1;
    return o;
  }
  explicit BotRig(RigOptions o = botOptions()) : BodyRig(o), bot(fighter) {}
};

// Keys for a frame: what is held now; went-down is held now and not last frame.
inline void holdKeys(const std::vector<const char*>& held) {
  Input::beginTick();
  Input::releaseAll();
  for (const char* k : held) Input::setKey(k, true);
}

inline void expectQuatNear(Quat a, Quat b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
  EXPECT_NEAR(a.w, b.w, eps);
}

inline void expectDrive(const JointDrive& d, float spring) {
  EXPECT_FLOAT_EQ(d.positionSpring, spring);
  EXPECT_EQ(d.positionDamper, 0.0f);
  EXPECT_EQ(d.maximumForce, std::numeric_limits<float>::infinity());
}

}  // namespace rr::test
