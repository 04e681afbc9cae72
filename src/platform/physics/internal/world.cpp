// The Bullet world behind the physics components: its making, the
// components' registration, the layer matrix, and the physics step (what
// game code moved goes in, the step, the new poses go back out). Bodies,
// joints, contacts and the parents' poses are in files of their own
// (bodies.cpp, joints.cpp, contacts.cpp, poses.cpp).
#include "platform/physics/internal/world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/log/log.h"

namespace rr::physics {

namespace {

World* gWorld = nullptr;

// Layers, joint groups and "at least one side moves" decide which pairs the
// broadphase keeps.
class LayerFilter final : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const World& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* f0 = static_cast<const FilterInfo*>(o0->getUserPointer());
    auto* f1 = static_cast<const FilterInfo*>(o1->getUserPointer());
    if (!f0 || !f1) return true;
    if (!f0->dynamic && !f1->dynamic) return false;
    if (f0->group != 0 && f0->group == f1->group) return false;
    return world_.layersCollide(f0->layer, f1->layer);
  }

 private:
  const World& world_;
};

}  // namespace

World* activeWorld() { return gWorld; }

World::World(const PhysicsSettings& settings) : settings_(settings) {
  // Bullet's pools of contact manifolds and pair algorithms: a fight keeps
  // about a hundred of each (two fighters, the ring, an arena), and the pools
  // are written through when made, so Bullet's default of 4096 apiece would
  // hold 4.4 MB for nothing. Past the pool Bullet takes them from the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  configureDispatcher(*dispatcher_);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  filter_ = std::make_unique<LayerFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  dispatcher_->setNearCallback(&World::nearCallback);
  solver_ = std::make_unique<BatchSolver>();
  dynamics_ = std::make_unique<Dynamics>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  dynamics_->setGravity(bt(settings.gravity));
  dynamics_->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
  dynamics_->setInternalTickCallback(&World::postTick, this, false);
  dynamics_->setInternalTickCallback(&World::preTick, this, true);
}

World::~World() {
  for (auto* j : joints_) {
    teardownJoint(j);
    j->world = nullptr;
  }
  for (auto* c : colliders_) {
    extractStatic(c);
    c->world = nullptr;
    c->body = nullptr;
  }
  for (auto* b : bodies_) {
    extractBody(b);
    b->world = nullptr;
    b->transform = nullptr;
    b->pushed = false;
    b->colliders.clear();
    b->shapeDirty = true;
  }
  pushed_.clear();
  joints_.clear();
  colliders_.clear();
  bodies_.clear();
  dynamics_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

// ---- registration ----------------------------------------------------------

void World::addBody(RigidBody::Impl* b) {
  if (b->world == this) return;
  b->world = this;
  b->transform = &b->owner->transform();
  b->id = ++nextId_;
  b->inWorld = false;
  b->shapeDirty = true;
  b->written().valid = false;
  b->depth = 0;
  for (Transform* p = b->owner->transform().parent(); p; p = p->parent()) ++b->depth;
  if (!b->body) {
    b->emptyShape = std::make_unique<btEmptyShape>();
    float m = std::max(1e-4f, b->owner->mass);
    btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, b->emptyShape.get(),
                                                  btVector3(m * 0.1f, m * 0.1f, m * 0.1f));
    b->body = std::make_unique<btRigidBody>(info);
  }
  b->body->setWorldTransform(b->poseFromObject());
  b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
  b->filter.dynamic = true;
  b->filter.group = b->id;
  b->filter.layer = b->owner->object().layer();
  b->body->setUserPointer(&b->filter);
  bodies_.push_back(b);
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const RigidBody::Impl* x, const RigidBody::Impl* y) { return x->depth < y->depth; });
  // Pushes made while it was out of a world wait for its first step.
  if (!b->force.exactlyEquals(Vec3{}) || !b->torque.exactlyEquals(Vec3{})) pushed(b);
  topologyDirty_ = true;
  jointsDirty_ = true;
  groupsDirty_ = true;
  pending_ = true;
}

void World::removeBody(RigidBody::Impl* b) {
  if (b->world != this) return;
  for (auto* j : joints_)
    if (j->child == b || j->parent == b) teardownJoint(j);
  extractBody(b);
  for (auto* c : b->colliders) c->body = nullptr;
  b->colliders.clear();
  b->shapeDirty = true;
  b->world = nullptr;
  b->transform = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
  if (b->pushed) {
    b->pushed = false;
    pushed_.erase(std::remove(pushed_.begin(), pushed_.end(), b), pushed_.end());
  }
  topologyDirty_ = true;
  jointsDirty_ = true;
  groupsDirty_ = true;
  pending_ = true;
}

void World::addCollider(Collider::Impl* c) {
  if (c->world == this) return;
  c->world = this;
  c->transform = &c->owner->transform();
  c->id = ++nextId_;
  c->body = nullptr;
  c->inWorld = false;
  c->shapeDirty = true;
  c->trigger = c->owner->isTrigger();
  colliders_.push_back(c);
  topologyDirty_ = true;
  listenersDirty_ = true;
  pending_ = true;
}

void World::removeCollider(Collider::Impl* c) {
  if (c->world != this) return;
  forgetPairs(c->id);
  extractStatic(c);
  if (RigidBody::Impl* b = c->body) {
    b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), c), b->colliders.end());
    c->body = nullptr;
    // The body's shape must not keep this collider's shape past this call.
    bool was = b->inWorld;
    rebuildBody(b);
    if (was) insertBody(b);
  }
  c->world = nullptr;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  topologyDirty_ = true;
  pending_ = true;
}

void World::addJoint(ConfigurableJoint::Impl* j) {
  if (j->world == this) return;
  j->world = this;
  joints_.push_back(j);
  jointsDirty_ = true;
  pending_ = true;
}

void World::removeJoint(ConfigurableJoint::Impl* j) {
  if (j->world != this) return;
  teardownJoint(j);
  j->world = nullptr;
  joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
  groupsDirty_ = true;
  pending_ = true;
}

void World::colliderChanged(Collider::Impl* c) {
  if (c->world != this) return;
  // A switched collider starts its touches anew (contacts become trigger
  // entries and back).
  forgetPairs(c->id);
  listenersDirty_ = true;
  c->trigger = c->owner->isTrigger();
  if (c->body) {
    c->body->shapeDirty = true;
    pending_ = true;
    return;
  }
  if (c->inWorld) {
    // A static collider: switch its response in place; what rests on it or
    // in it looks again.
    c->staticObject->setCollisionFlags(staticFlags(c->owner->isTrigger()));
    wakeTouching(c->staticObject.get());
  }
}

void World::massChanged(RigidBody::Impl* b) {
  if (b->world != this) return;
  b->shapeDirty = true;
  pending_ = true;
}

void World::pushed(RigidBody::Impl* b) {
  if (b->world != this || b->pushed) return;
  b->pushed = true;
  pushed_.push_back(b);
}

// ---- layers and steps ------------------------------------------------------

void World::updateLayerMatrix() {
  if (matrixSeen_ == Engine::get().layerGeneration() && !ignoreMask_.empty()) return;
  matrixSeen_ = Engine::get().layerGeneration();
  const auto& names = Engine::get().layers();
  if (names == layerNames_ && !ignoreMask_.empty()) return;
  layerNames_ = names;
  ignoreMask_.assign(std::max<size_t>(names.size(), 1), 0);
  for (auto& [a, b] : settings_.ignoredLayerPairs) {
    int la = Engine::get().layerNumber(a), lb = Engine::get().layerNumber(b);
    if (la < 0 || lb < 0 || la >= 64 || lb >= 64) {
      log::warn("physics: unknown layer in ignored pair " + a + " / " + b);
      continue;
    }
    ignoreMask_[size_t(la)] |= uint64_t(1) << lb;
    ignoreMask_[size_t(lb)] |= uint64_t(1) << la;
  }
}

bool World::layersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= int(ignoreMask_.size()) || b >= 64) return true;
  return (ignoreMask_[size_t(a)] & (uint64_t(1) << b)) == 0;
}

int World::internalStepsFor(float timeScale) const {
  int base = std::max(1, settings_.internalSteps);
  if (timeScale > 1 && std::isfinite(timeScale))
    return std::max(base, int(std::ceil(double(base) * double(timeScale))));
  return base;
}

void World::sync() {
  updateLayerMatrix();
  // Nothing came, went or changed since the last pass: it would build and
  // put in nothing.
  if (!pending_) return;
  if (topologyDirty_) attachColliders();
  for (auto* b : bodies_)
    if (b->shapeDirty) rebuildBody(b);
  if (jointsDirty_) {
    jointsDirty_ = false;
    for (auto* j : joints_)
      if (!j->built()) buildJoint(j);
  }
  if (groupsDirty_) regroup();
  for (auto* b : bodies_) insertBody(b);
  for (auto* c : colliders_) {
    if (c->body) continue;
    if (c->shapeDirty && c->inWorld) extractStatic(c);
    insertStatic(c);
  }
  pending_ = false;
}

// ---- stepping --------------------------------------------------------------

void World::followObjects() {
  parents_.clear();  // nothing below moves a transform, up to writeBack()
  // Layers are looked at only after one changed somewhere.
  const bool relayer = layersSeen_ != Engine::get().layerGeneration();
  layersSeen_ = Engine::get().layerGeneration();
  for (auto* b : bodies_) {
    if (!b->inWorld) continue;
    if (relayer && b->owner->object().layer() != b->filter.layer) {
      // Pairs were filtered by the old layer: put the body in anew.
      extractBody(b);
      insertBody(b);
    }
    Transform& t = *b->transform;
    b->kinematicNow = b->owner->isKinematic;
    if (b->kinematicNow) {
      btTransform pose = b->poseFromObject();
      b->body->setWorldTransform(pose);
      b->body->setInterpolationWorldTransform(pose);
      continue;
    }
    // Moved by game code since the last step (itself or a parent), or never
    // placed: teleport, keeping the velocity.
    const ParentPose& pp = parents_.of(t.parent());
    if (b->written().holds(t, pp)) continue;
    Vec3 p = t.position();
    Quat r = t.rotation();
    btQuaternion q = bt(r);
    btTransform pose(q, bt(p) + quatRotate(q, b->com));
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->body->activate(true);
    if (b->written().valid) forgetContacts(b);
    b->written().keep(t, pp);
    b->previousCurrent = false;
  }
  if (relayer) {
    for (auto* c : colliders_) {
      if (c->inWorld && c->owner->object().layer() != c->filter.layer) {
        extractStatic(c);
        insertStatic(c);
      }
    }
  }
  if (staticsDirty_) {
    staticsDirty_ = false;
    statics_.clear();
    for (auto* c : colliders_)
      if (c->inWorld) statics_.push_back(c);
  }
  for (auto* c : statics_) {
    const Transform& t = *c->transform;
    const ParentPose& pp = parents_.of(t.parent());
    if (c->placed.holds(t, pp)) continue;
    c->placed.keep(t, pp);
    btQuaternion q = bt(t.rotation());
    btVector3 at = bt(t.position()) + quatRotate(q, c->centerOffset());
    c->staticObject->setWorldTransform(btTransform(q, at));
    dynamics_->updateSingleAabb(c->staticObject.get());  // its bounds follow now (see Dynamics)
  }
}

void World::writeBack() {
  // The poses followObjects() looked up still hold (nothing moved a
  // transform since); a body's write moves what is under it: those go.
  for (auto* b : bodies_) {
    if (!b->inWorld || b->kinematicNow) {
      // Not drawn on its way: drawing shows it where it is.
      if (b->previous().valid) b->previous() = physics::WrittenPose{};
      b->previousCurrent = false;
      continue;
    }
    // Where the body was before this step, for drawing it on its way from
    // there (a body just moved by game code starts from where it was put).
    if (b->written().valid && !b->body->isActive()) {
      if (!b->previousCurrent) {
        b->previous() = b->written();
        b->previousCurrent = true;
      }
      continue;
    }
    b->now ^= 1;  // the pose written before becomes the previous one
    const btTransform& x = b->body->getWorldTransform();
    btQuaternion r = x.getRotation();
    Transform& t = *b->transform;
    const ParentPose& pp = parents_.of(t.parent());
    t.localPosition = pp.localPosition(rrv(x.getOrigin() - x.getBasis() * b->com));
    t.localRotation = pp.localRotation(rrq(r));
    b->written().keep(t, pp);
    b->previousCurrent = false;
    if (!t.children().empty()) parents_.forget(t);
  }
}

void World::preTick(btDynamicsWorld* w, btScalar) {
  auto* self = static_cast<World*>(w->getWorldUserInfo());
  for (auto* b : self->followers_) b->follower->setWorldTransform(b->body->getWorldTransform());
}

void World::postTick(btDynamicsWorld* w, btScalar) { static_cast<World*>(w->getWorldUserInfo())->scanContacts(); }

void World::step(float dt) {
  if (!(dt > 0)) return;
  sync();
  if (listenersDirty_ || componentsSeen_ != Engine::get().componentGeneration()) refreshListeners();
  followObjects();
  handOverDrives();
  const int n = internalStepsFor(Time::timeScale());
  const btScalar h = btScalar(dt) / btScalar(n);
  for (int i = 0; i < n; ++i) {
    for (auto* b : pushed_) {
      if (!b->inWorld) continue;
      if (!b->force.exactlyEquals(Vec3{})) b->body->applyCentralForce(bt(b->force));
      if (!b->torque.exactlyEquals(Vec3{})) b->body->applyTorque(bt(b->torque));
    }
    dynamics_->stepSimulation(h, 0, h);
  }
  for (auto* b : pushed_) {
    b->force = b->torque = Vec3{};
    b->pushed = false;
  }
  pushed_.clear();
  writeBack();
}

// ---- drawing between steps -------------------------------------------------

void World::beginInterpolation(float alpha) {
  if (alpha >= 1) return;
  // Which bodies are shown between states is decided before any moves (a
  // parent's move would make its child look moved by game code).
  for (auto* b : bodies_) {
    b->interpolated = false;
    if (!b->inWorld || !b->previous().valid || !b->written().valid || b->owner->isKinematic) continue;
    Transform& t = b->owner->transform();
    // Moved by game code since the step: shown where it was put.
    if (t.parent() != b->written().parent || !t.localPosition.exactlyEquals(b->written().localPosition) ||
        !t.localRotation.exactlyEquals(b->written().localRotation))
      continue;
    b->savedLocalPos = t.localPosition;
    b->savedLocalRot = t.localRotation;
    b->interpolated = true;
  }
  // Parents before children (bodies_ is in depth order), so a child placed
  // in world space is not moved again by its parent's placement.
  for (auto* b : bodies_) {
    if (!b->interpolated) continue;
    Transform& t = b->owner->transform();
    t.setPosition(lerp(b->previous().worldPosition(), b->written().worldPosition(), alpha));
    t.setRotation(nlerp(b->previous().worldRotation(), b->written().worldRotation(), alpha));
  }
}

void World::endInterpolation() {
  for (auto it = bodies_.rbegin(); it != bodies_.rend(); ++it) {
    RigidBody::Impl* b = *it;
    if (!b->interpolated) continue;
    b->interpolated = false;
    Transform& t = b->owner->transform();
    t.localPosition = b->savedLocalPos;
    t.localRotation = b->savedLocalRot;
  }
}

void Dynamics::updateAabbs() {
  const bool swept = sweeps();
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && o->isStaticObject()) continue;
    if (!getForceUpdateAllAabbs() && !o->isActive()) continue;
    if (swept) updateSingleAabb(o);
    else updateBodyAabb(o);
  }
}

// Bullet's updateSingleAabb without the bounds stretched over the motion.
void Dynamics::updateBodyAabb(btCollisionObject* o) {
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= margin;
  hi += margin;
  // A body too big to be right is Bullet's to take out of the simulation.
  if (!o->isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) return updateSingleAabb(o);
  getBroadphase()->setAabb(o->getBroadphaseHandle(), lo, hi, m_dispatcher1);
}

bool Dynamics::sweeps() const {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) return true;
  return false;
}

void Dynamics::predictUnconstraintMotion(btScalar timeStep) {
  if (sweeps()) return btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    body->applyDamping(timeStep);
    body->setInterpolationWorldTransform(body->getWorldTransform());  // no motion foreseen
  }
}

void Dynamics::createPredictiveContacts(btScalar timeStep) {
  if (sweeps()) return btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

void setActiveWorld(World* w) { gWorld = w; }

}  // namespace rr::physics
