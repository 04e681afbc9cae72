// Time per physics step of the Sandbox (the ring and both fighters standing,
// feet pressed down every step as the gait does):
//  - SandboxStep: through the engine's physics layer (teleport checks, joint
//    targets, forces, one internal step of 10 solver iterations with the
//    joint rows warm-started, contact scan, transforms written back, the
//    guard on the state being finite, notices);
//    Its counters: the solver's rows, batches, and how full the batches'
//    lanes are ("fill": rows over lane-rows).
//  - StateGuard: the guard alone (every body's pose and velocities checked
//    finite), the part of SandboxStep it costs;
//  - BareBulletStep: a plain Bullet world built with the same shapes, bodies
//    and joint constraints, stepped the same way with the same solver (the
//    layer's BatchSolver, so its warm start too) and settings, none of our
//    layer (it is Bullet's own world: every collider's bounds every step).
//  - AtTheRopes: the same two fighters backed into the ring's "GetBRing"
//    volumes, as in a fight: /0 as the game is (nobody hears those trigger
//    pairs, so they stop at the broadphase), /1 with every part hearing
//    trigger entries (every pair through the narrowphase, the cost before).
//  - SandboxOverBare: both worlds stepped in turn, each step timed; its
//    "ratio" counter is the median of our steps over the median of the bare
//    ones. On a shared, busy machine this ratio holds still where the two
//    separate benchmarks drift apart (both worlds see the same disturbance).
// Compare the medians: ./build/bench/physics_step --benchmark_repetitions=9
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "app/runtime.h"
#include "fighter/register.h"
#include "platform/physics/internal/world.h"
#include "platform/physics/physics.h"

namespace {

using namespace rr;

constexpr float kStep = 0.02f;
constexpr int kWarmSteps = 50;

std::vector<RigidBody*> feet() {
  std::vector<RigidBody*> out;
  for (const char* f : {"Red/RightFoot", "Red/LeftFoot", "Blue/RightFoot", "Blue/LeftFoot"})
    if (SceneObject* o = Engine::get().findByPath(f)) out.push_back(o->getComponent<RigidBody>());
  return out;
}

std::unique_ptr<Runtime> sandbox() {
  registerFighterComponents();
  RunOptions o;
  o.scene = "Sandbox";
  auto rt = std::make_unique<Runtime>(o);
  // Only the physics layer runs here: the fighter code stays out of it.
  for (auto* c : Engine::get().findComponents<Component>())
    if (c->type().name == "TovController") c->setEnabled(false);
  physics::activeWorld()->sync();
  return rt;
}

void stepSandbox(benchmark::State& state) {
  physics::World& w = *physics::activeWorld();
  std::vector<RigidBody*> f = feet();
  auto step = [&] {
    for (RigidBody* b : f) b->addForce(Vec3{0, -25 * kStep, 0}, ForceMode::Impulse);
    w.step(kStep);
    checkPhysicsStateFinite();  // as the engine's step does
    w.dispatchNotices();
  };
  for (int i = 0; i < kWarmSteps; ++i) step();
  for (auto _ : state) step();
  state.counters["awake"] = physicsStats().awakeBodies;
  state.counters["manifolds"] = w.dynamics().getDispatcher()->getNumManifolds();
  // The solver's rows, batches and how full their lanes are.
  const auto& shape = static_cast<const physics::BatchSolver*>(w.dynamics().getConstraintSolver())->lastShape();
  state.counters["rows"] = shape.rows;
  state.counters["batches"] = shape.batches;
  state.counters["fill"] = shape.lanes ? double(shape.rows) / shape.lanes : 0;
}

void SandboxStep(benchmark::State& state) {
  auto rt = sandbox();
  stepSandbox(state);
}
BENCHMARK(SandboxStep)->Unit(benchmark::kMicrosecond);

void StateGuard(benchmark::State& state) {
  auto rt = sandbox();
  physics::World& w = *physics::activeWorld();
  for (int i = 0; i < kWarmSteps; ++i) w.step(kStep);
  for (auto _ : state) checkPhysicsStateFinite();
  state.counters["bodies"] = physicsStats().bodies;
}
BENCHMARK(StateGuard)->Unit(benchmark::kMicrosecond);

// Stands in for a part's hit detector: it hears trigger entries.
class HearsTriggers : public Component {
 public:
  void onTriggerEnter(Collider&) override {}
};

void AtTheRopes(benchmark::State& state) {
  auto rt = sandbox();
  for (auto [name, x] : {std::pair{"Red", -2.65f}, std::pair{"Blue", 2.65f}}) {
    Transform& top = Engine::get().findByPath(name)->transform();
    top.localPosition.x = x;  // backs in the volume at the ropes
    if (state.range(0))
      for (Transform* part : top.children())
        if (part->object().getComponent<RigidBody>()) part->object().addComponent<HearsTriggers>();
  }
  physics::activeWorld()->sync();
  stepSandbox(state);
}
BENCHMARK(AtTheRopes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Bullet's own objects only: the same shapes and bodies, joint groups kept
// apart by a filter on the user index, the same constraints.
class BareWorld {
 public:
  explicit BareWorld(const physics::World& w) {
    physics::configureDispatcher(dispatcher_);
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.getSolverInfo().m_numIterations = w.settings().solverIterations;
    steps_ = w.internalStepsFor(1);
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    std::map<const btRigidBody*, btRigidBody*> twin;
    for (const RigidBody::Impl* b : w.bodies()) {
      btCollisionShape* shape = copyShape(*b);
      const btRigidBody& src = *b->body;
      btScalar mass = src.getInvMass() > 0 ? 1 / src.getInvMass() : 0;
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, src.getLocalInertia());
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(src.getWorldTransform());
      body->setCollisionFlags(src.getCollisionFlags());
      body->setFriction(src.getFriction());
      body->setRestitution(src.getRestitution());
      body->setDamping(src.getLinearDamping(), src.getAngularDamping());
      body->setSleepingThresholds(src.getLinearSleepingThreshold(), src.getAngularSleepingThreshold());
      body->setUserIndex(int(b->filter.group));
      world_.addRigidBody(body.get());
      twin[&src] = body.get();
      const std::string& name = b->owner->object().name;
      if (name == "RightFoot" || name == "LeftFoot") feet_.push_back(body.get());
      bodies_.push_back(std::move(body));
    }
    for (const Collider::Impl* c : w.colliders()) {
      if (!c->inWorld) continue;
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(own(shapeOf(*c)));
      obj->setWorldTransform(c->staticObject->getWorldTransform());
      obj->setCollisionFlags(c->staticObject->getCollisionFlags());
      obj->setFriction(c->staticObject->getFriction());
      obj->setActivationState(ISLAND_SLEEPING);
      obj->setUserIndex(0);
      world_.addCollisionObject(obj.get());
      statics_.push_back(std::move(obj));
    }
    for (const ConfigurableJoint::Impl* j : w.joints()) {
      if (!j->built()) continue;
      btRigidBody* child = twin[j->child->body.get()];
      btRigidBody* parent = j->parent ? twin[j->parent->body.get()] : nullptr;
      auto d =
          std::make_unique<physics::DriveConstraint>(*child, parent, j->drive->childFrame(), j->drive->parentFrame());
      if (j->drive->anchored()) d->setAnchor(j->drive->pivotInChild(), j->drive->pivotInParent());
      d->setTarget(j->drive->target());
      d->setDrives(j->drive->driveX(), j->drive->driveYZ());
      world_.addConstraint(d.get(), false);
      constraints_.push_back(std::move(d));
    }
  }
  ~BareWorld() {
    for (auto& c : constraints_) world_.removeConstraint(c.get());
    for (auto& o : statics_) world_.removeCollisionObject(o.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }
  void step() {
    for (btRigidBody* f : feet_) {
      f->activate(true);
      f->applyCentralImpulse(btVector3(0, -25 * kStep, 0));
    }
    const btScalar h = kStep / btScalar(steps_);
    for (int i = 0; i < steps_; ++i) world_.stepSimulation(h, 0, h);
  }
  int manifolds() { return dispatcher_.getNumManifolds(); }
  int awake() const {
    int n = 0;
    for (auto& b : bodies_) n += b->isActive() ? 1 : 0;
    return n;
  }

 private:
  struct GroupFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
      if (a->isStaticObject() && b->isStaticObject()) return false;
      return a->getUserIndex() == 0 || a->getUserIndex() != b->getUserIndex();
    }
  };
  btCollisionShape* own(std::unique_ptr<btCollisionShape> s) {
    shapes_.push_back(std::move(s));
    return shapes_.back().get();
  }
  std::unique_ptr<btCollisionShape> shapeOf(const Collider::Impl& c) {
    const Collider& k = *c.owner;
    return physics::makeShape(k.shape, k.size, k.radius, k.height, k.direction, k.transform().lossyScale());
  }
  btCollisionShape* copyShape(const RigidBody::Impl& b) {
    const btCollisionShape* src = b.body->getCollisionShape();
    if (!src->isCompound()) return own(shapeOf(*static_cast<const Collider::Impl*>(src->getUserPointer())));
    auto* from = static_cast<const btCompoundShape*>(src);
    auto compound = std::make_unique<btCompoundShape>(false, from->getNumChildShapes());
    for (int i = 0; i < from->getNumChildShapes(); ++i) {
      auto* c = static_cast<const Collider::Impl*>(from->getChildShape(i)->getUserPointer());
      compound->addChildShape(from->getChildTransform(i), own(shapeOf(*c)));
    }
    return own(std::move(compound));
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  physics::BatchSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  GroupFilter filter_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<btRigidBody*> feet_;
  int steps_ = 1;  // internal steps per physics step
};

void BareBulletStep(benchmark::State& state) {
  auto rt = sandbox();
  BareWorld bare(*physics::activeWorld());
  for (int i = 0; i < kWarmSteps; ++i) bare.step();
  for (auto _ : state) bare.step();
  state.counters["awake"] = bare.awake();
  state.counters["manifolds"] = bare.manifolds();
}
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

void SandboxOverBare(benchmark::State& state) {
  auto rt = sandbox();
  physics::World& w = *physics::activeWorld();
  BareWorld bare(w);
  std::vector<RigidBody*> f = feet();
  auto ours = [&] {
    for (RigidBody* b : f) b->addForce(Vec3{0, -25 * kStep, 0}, ForceMode::Impulse);
    w.step(kStep);
    checkPhysicsStateFinite();
    w.dispatchNotices();
  };
  for (int i = 0; i < kWarmSteps; ++i) {
    ours();
    bare.step();
  }
  using Clock = std::chrono::steady_clock;
  std::vector<double> a, b;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours();
    auto t1 = Clock::now();
    bare.step();
    auto t2 = Clock::now();
    a.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    b.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  state.counters["ours_us"] = median(a);
  state.counters["bare_us"] = median(b);
  state.counters["ratio"] = median(b) > 0 ? median(a) / median(b) : 0;
}
BENCHMARK(SandboxOverBare)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
