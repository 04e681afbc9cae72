// A fresh engine with a running physics world for each test, and small
// builders for bodies, colliders and joints made in code.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace rr::test {

// Keeps every contact-begin and trigger-enter its object is told.
class NoticeLog : public Component {
 public:
  std::vector<Collision> contacts;
  std::vector<Collider*> triggers;
  void onContactBegin(const Collision& c) override { contacts.push_back(c); }
  void onTriggerEnter(Collider& c) override { triggers.push_back(&c); }
  static void reflect(Reflect<NoticeLog>&) {}
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::get().reset();
    Engine::get().setLayers({"Default", "Ground", "Out", "A", "B"});
    registerPhysicsComponents();
    PhysicsSettings ps;
    ps.ignoredLayerPairs = {{"A", "B"}};
    startPhysics(ps);
    Time::setFixedDeltaTime(0.02f);
  }
  void TearDown() override {
    Engine::get().reset();
    stopPhysics();
  }

  SceneObject& object(const std::string& name, Vec3 pos, Quat rot = {}) {
    SceneObject& o = Engine::get().createObject(name);
    o.transform().localPosition = pos;
    o.transform().localRotation = rot;
    return o;
  }
  RigidBody& body(SceneObject& o, float mass, bool gravity = true) {
    auto* b = o.addComponent<RigidBody>();
    b->mass = mass;
    b->useGravity = gravity;
    b->angularDrag = 0;
    return *b;
  }
  Collider& box(SceneObject& o, Vec3 size) {
    auto* c = o.addComponent<Collider>();
    c->shape = ColliderShape::Box;
    c->size = size;
    return *c;
  }
  Collider& sphere(SceneObject& o, float r) {
    auto* c = o.addComponent<Collider>();
    c->shape = ColliderShape::Sphere;
    c->radius = r;
    return *c;
  }
  Collider& capsule(SceneObject& o, float r, float h, int dir = 1) {
    auto* c = o.addComponent<Collider>();
    c->shape = ColliderShape::Capsule;
    c->radius = r;
    c->height = h;
    c->direction = dir;
    return *c;
  }
  NoticeLog& log(SceneObject& o) { return *o.addComponent<NoticeLog>(); }
  // Makes what was built come alive (creation and enabled steps).
  void live() { Engine::get().activatePending(); }
  // Frames of one physics step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i) Engine::get().runTick(0.02);
  }
};

}  // namespace rr::test
