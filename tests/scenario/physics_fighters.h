// The Sandbox's two fighters as the physics scenario tests see them: the 13
// parts in the Tov_Parts order with their joints and bodies, the drive
// switches the fighter code makes, and a watcher that runs code before every
// physics step and checks the world stays finite after each one.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "fighter/TovController.h"
#include "fighter/register.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace rr::test {

inline const std::array<const char*, 13>& partNames() {
  static const std::array<const char*, 13> names = {"Root",          "Body",         "Head",         "UpperRightArm",
                                                    "LowerRightArm", "UpperLeftArm", "LowerLeftArm", "UpperRightLeg",
                                                    "LowerRightLeg", "UpperLeftLeg", "LowerLeftLeg", "RightFoot",
                                                    "LeftFoot"};
  return names;
}

constexpr float kInf = std::numeric_limits<float>::infinity();

struct FighterRig {
  SceneObject* top = nullptr;  // the prefab instance ("Red", "Blue")
  std::array<SceneObject*, 13> parts{};
  std::array<ConfigurableJoint*, 13> joints{};
  std::array<RigidBody*, 13> bodies{};
  RigidBody* rightHand = nullptr;
  RigidBody* leftHand = nullptr;
  const TovController* tov = nullptr;  // the content's drive strengths

  static FighterRig find(const std::string& name) {
    FighterRig f;
    Engine& e = Engine::get();
    f.top = e.findByPath(name);
    if (f.top) f.tov = f.top->getComponent<TovController>();
    for (size_t i = 0; i < 13; ++i) {
      std::string n = partNames()[i];
      // The Body part is renamed per side in the scene.
      SceneObject* o = e.findByPath(name + "/" + n);
      if (!o && i == 1) o = e.findByPath(name + (name == "Red" ? "/Tov_BodyP1" : "/Tov_BodyP2"));
      f.parts[i] = o;
      f.joints[i] = o ? o->getComponent<ConfigurableJoint>() : nullptr;
      f.bodies[i] = o ? o->getComponent<RigidBody>() : nullptr;
    }
    if (auto* h = e.findByPath(name + "/RightHand")) f.rightHand = h->getComponent<RigidBody>();
    if (auto* h = e.findByPath(name + "/LeftHand")) f.leftHand = h->getComponent<RigidBody>();
    return f;
  }
  bool complete() const {
    for (size_t i = 0; i < 13; ++i)
      if (!parts[i] || !joints[i] || !bodies[i]) return false;
    return rightHand && leftHand && tov;
  }
  Transform& head() const { return parts[2]->transform(); }
  Transform& root() const { return parts[0]->transform(); }
  float mass() const {
    float m = 0;
    for (auto* b : bodies) m += b->mass;
    return m + rightHand->mass + leftHand->mass;
  }

  // The standing switch: BalanceOn on the root, PoseOn on head, left arm,
  // legs and feet, ArmPoseoff on the right arm (damper 0, unlimited force),
  // at the content's strengths.
  void standing() const { standing(tov->balanceStrength, tov->limbStrength, tov->armStrength); }
  void standing(float balance, float limbs, float arms) const {
    joints[0]->setDrive({balance, 0, kInf});
    for (size_t i : {2, 5, 6, 7, 8, 9, 10, 11, 12}) joints[i]->setDrive({limbs, 0, kInf});
    joints[3]->setDrive({arms, 0, kInf});
    joints[4]->setDrive({arms, 0, kInf});
  }
  // The full ragdoll: spring 25 on root, head, right arm, legs and feet;
  // torso and left arm keep theirs.
  void ragdoll() const {
    for (size_t i : {0, 2, 3, 4, 7, 8, 9, 10, 11, 12}) joints[i]->setDrive({25, 0, kInf});
  }
  // A counted hit: velocity change on Root of `back` along its backward axis
  // and `up` along its up axis.
  void hit(float back, float up) const {
    const Transform& r = root();
    bodies[0]->addForce(-r.forward() * back, ForceMode::VelocityChange);
    bodies[0]->addForce(r.up() * up, ForceMode::VelocityChange);
  }
};

// Runs `before` ahead of every physics step and counts steps after which the
// world held a non-finite value.
class StepWatch : public Component {
 public:
  std::function<void()> before;
  int steps = 0;
  int nonFinite = 0;
  void onPhysicsStep() override {
    if (steps > 0 && !physicsStateFinite()) ++nonFinite;
    ++steps;
    if (before) before();
  }
  static void reflect(Reflect<StepWatch>&) {}
};

// Keeps what a part's object is told.
class PartLog : public Component {
 public:
  std::vector<Collision> contacts;
  std::vector<Collider*> triggers;
  std::vector<double> contactTimes;
  // Where this object and the other were when told.
  std::vector<Vec3> contactSelfPositions, contactOtherPositions;
  std::vector<double> triggerTimes;
  void onContactBegin(const Collision& c) override {
    contacts.push_back(c);
    contactTimes.push_back(Time::timeAsDouble());
    contactSelfPositions.push_back(object().transform().position());
    contactOtherPositions.push_back(c.other->transform().position());
  }
  void onTriggerEnter(Collider& c) override {
    triggers.push_back(&c);
    triggerTimes.push_back(Time::timeAsDouble());
  }
  static void reflect(Reflect<PartLog>&) {}
};

// The Sandbox, headless, with both fighters found.
class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerFighterComponents();
    RunOptions o;
    o.scene = "Sandbox";
    rt = std::make_unique<Runtime>(o);
    // These scenarios drive the body by hand: the fighter code (gait, arm
    // control, walking pushes) is switched off so it does not move the joints.
    for (auto* f : Engine::get().findComponents<TovController>()) f->setEnabled(false);
    red = FighterRig::find("Red");
    blue = FighterRig::find("Blue");
    ASSERT_TRUE(red.complete());
    ASSERT_TRUE(blue.complete());
  }
  void TearDown() override { rt.reset(); }

  StepWatch& watch() {
    SceneObject& o = Engine::get().createObject("StepWatch");
    auto* w = o.addComponent<StepWatch>();
    Engine::get().activatePending();
    return *w;
  }
  template <class T>
  T& attach(SceneObject& o) {
    T* c = o.addComponent<T>();
    Engine::get().activatePending();
    return *c;
  }

  std::unique_ptr<Runtime> rt;
  FighterRig red, blue;
};

}  // namespace rr::test
