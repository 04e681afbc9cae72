#include "platform/physics/internal/world.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/time.h"
#include "platform/log/log.h"

namespace rr {

btTransform RigidBody::Impl::poseFromObject() const {
  const Transform& t = owner->transform();
  btQuaternion r = physics::bt(t.rotation());
  return btTransform(r, physics::bt(t.position()) + quatRotate(r, com));
}

}  // namespace rr

namespace rr::physics {

namespace {

World* gWorld = nullptr;

// Content friction and bounciness combine as their average.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

uint64_t pairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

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

// Solid static colliders hold friction anchors: a resting contact stays
// where it began, so feet that carry a trembling body do not creep across the
// floor. Triggers never do (an anchored point that is never pushed is never
// refreshed, and a trigger entry would flicker).
int staticFlags(bool trigger) {
  return trigger ? btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE
                 : btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_HAS_FRICTION_ANCHOR;
}

// A collision object's user index 2 tells whether a component hears its
// trigger entries (see World::refreshListeners); -1, Bullet's default, counts
// as heard until the world has looked.
void setHeard(btCollisionObject* o, bool on) {
  if (o) o->setUserIndex2(on ? 1 : 0);
}
bool heard(const btCollisionObject* o) { return o->getUserIndex2() != 0; }

bool hearsTriggers(const SceneObject& o) {
  for (auto& c : o.components())
    if (c->handlesTriggers()) return true;
  return false;
}

btQuaternion unitOrIdentity(Quat q) {
  Quat n = q.normalized();
  if (!n.isFinite()) return btQuaternion::getIdentity();
  return bt(n);
}

DriveParams params(const JointDrive& d) {
  DriveParams p;
  p.spring = std::isfinite(d.positionSpring) ? std::max(0.0f, d.positionSpring) : 0.0f;
  p.damper = std::isfinite(d.positionDamper) ? std::max(0.0f, d.positionDamper) : 0.0f;
  p.maxForce = std::isnan(d.maximumForce) ? 0.0f : std::max(0.0f, d.maximumForce);
  return p;
}

// Rotation from the object's frame to the joint frame given by axis and
// secondary axis (x along axis, y as close to the secondary axis as allowed).
btQuaternion jointFrame(Vec3 axis, Vec3 secondary) {
  btVector3 x = bt(axis);
  if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
  x.normalize();
  btVector3 y = bt(secondary);
  btVector3 z = x.cross(y);
  if (z.length2() < 1e-12f) {
    // Secondary axis along the axis: take any perpendicular.
    y = std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    z = x.cross(y);
  }
  z.normalize();
  y = z.cross(x);
  btMatrix3x3 m(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  btQuaternion q;
  m.getRotation(q);
  return q.normalized();
}

}  // namespace

World* activeWorld() { return gWorld; }

ParentPose ParentPose::of(const Transform* t) {
  ParentPose p;
  if (t) {
    p.position = t->position();
    p.rotation = t->rotation();
    p.scale = t->lossyScale();
  }
  return p;
}

void ParentPose::finish() const {
  inverse = rotation.inverse().normalized();
  toLocal.setRotation(bt(inverse));
  auto inv = [](float s) { return s != 0 ? 1 / s : 0.0f; };
  invScale = {inv(scale.x), inv(scale.y), inv(scale.z)};
  finished = true;
}

Vec3 ParentPose::localPosition(Vec3 p) const {
  if (!finished) finish();
  return rr::scale(rrv(toLocal * bt(p - position)), invScale);
}

// Both unit: the product is unit to rounding, and the next step writes it
// afresh from the body, so nothing builds up.
Quat ParentPose::localRotation(Quat r) const {
  if (!finished) finish();
  return inverse * r;
}

const ParentPose& ParentPoses::lookUp(const Transform* t) {
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i].first == t) {
      last_ = i;
      return list_[i].second;
    }
  ParentPose p;
  if (!t->parent()) {
    p = ParentPose::of(t);
  } else {
    // As Transform::position, rotation and lossyScale, from the parent's
    // (a copy: the list may grow below).
    const ParentPose up = of(t->parent());
    p.position = up.position + up.rotation * scale(up.scale, t->localPosition);
    p.rotation = (up.rotation * t->localRotation.normalized()).normalized();
    p.scale = scale(up.scale, t->localScale);
  }
  list_.emplace_back(t, p);
  last_ = list_.size() - 1;
  return list_.back().second;
}

void ParentPoses::forget(const Transform& t) {
  auto under = [&t](const Transform* k) {
    for (; k; k = k->parent())
      if (k == &t) return true;
    return false;
  };
  auto gone = [&](const auto& e) { return under(e.first); };
  list_.erase(std::remove_if(list_.begin(), list_.end(), gone), list_.end());
  last_ = kNone;
}

void configureDispatcher(btCollisionDispatcher& d) {
  // Contacts are kept up to 2 cm apart for every pair (not a fraction of the
  // smaller shape): a touch counts while closer than kContactOffset, so a fist
  // pressed on a head does not end and begin again on every tremble.
  d.setDispatcherFlags(d.getDispatcherFlags() & ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
  gCalculateCombinedFrictionCallback = averageFriction;
  gCalculateCombinedRestitutionCallback = averageRestitution;
}

std::unique_ptr<btCollisionShape> makeShape(ColliderShape shape, Vec3 size, float radius, float height, int direction,
                                            Vec3 scale) {
  Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  const float minSize = 1e-3f;
  switch (shape) {
    case ColliderShape::Box: {
      btVector3 half(std::max(minSize, std::fabs(size.x) * s.x) * 0.5f,
                     std::max(minSize, std::fabs(size.y) * s.y) * 0.5f,
                     std::max(minSize, std::fabs(size.z) * s.z) * 0.5f);
      auto box = std::make_unique<btBoxShape>(half);
      // The margin lies inside the box; keep it well inside thin boxes.
      btScalar smallest = std::min({half.x(), half.y(), half.z()});
      box->setMargin(std::min(btScalar(0.04), smallest * btScalar(0.25)));
      return box;
    }
    case ColliderShape::Sphere: {
      float r = std::max(minSize, std::fabs(radius) * std::max({s.x, s.y, s.z}));
      return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Capsule: {
      int d = std::clamp(direction, 0, 2);
      float along = d == 0 ? s.x : (d == 1 ? s.y : s.z);
      float across = d == 0 ? std::max(s.y, s.z) : (d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      float r = std::max(minSize, std::fabs(radius) * across);
      float h = std::max(2 * r, std::fabs(height) * along);
      float cyl = std::max(0.0f, h - 2 * r);
      if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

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
  solver_ = std::make_unique<DriveSolver>();
  dynamics_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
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

// ---- building --------------------------------------------------------------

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

void World::attachColliders() {
  topologyDirty_ = false;
  listenersDirty_ = true;
  std::vector<std::vector<Collider::Impl*>> lists(bodies_.size());
  std::unordered_map<const RigidBody::Impl*, size_t> index;
  for (size_t i = 0; i < bodies_.size(); ++i) index[bodies_[i]] = i;
  for (auto* c : colliders_) {
    RigidBody::Impl* found = nullptr;
    for (Transform* t = &c->owner->transform(); t && !found; t = t->parent()) {
      if (auto* rb = t->object().getComponent<RigidBody>())
        if (rb->impl() && rb->impl()->world == this) found = rb->impl();
    }
    if (found != c->body && c->inWorld) extractStatic(c);
    c->body = found;
    if (found) lists[index[found]].push_back(c);
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    if (lists[i] != bodies_[i]->colliders) {
      bodies_[i]->colliders = std::move(lists[i]);
      bodies_[i]->shapeDirty = true;
    }
  }
}

void World::rebuildBody(RigidBody::Impl* b) {
  if (b->inWorld) extractBody(b);
  listenersDirty_ = true;
  b->shapeDirty = false;
  RigidBody& rb = *b->owner;
  const double mass = std::max(1e-4, double(rb.mass));

  // Mass spread over the colliders by volume; centre and inertia from them
  // (the inertia keeps the diagonal in the object's axes).
  double total = 0;
  btVector3 com(0, 0, 0);
  std::vector<btTransform> poses;
  for (auto* c : b->colliders) {
    if (c->shapeDirty || !c->shape) c->buildShape();
    poses.push_back(c->poseIn(*b));
    double v = c->volume();
    total += v;
    com += poses.back().getOrigin() * btScalar(v);
  }
  if (total > 0) com /= btScalar(total);
  btVector3 inertia(0, 0, 0);
  if (total > 0) {
    for (size_t i = 0; i < b->colliders.size(); ++i) {
      Collider::Impl* c = b->colliders[i];
      double m = mass * c->volume() / total;
      btVector3 d = poses[i].getOrigin() - com;
      btVector3 own = c->localInertia(m);
      btMatrix3x3 r = poses[i].getBasis();
      btMatrix3x3 tensor = r.scaled(own) * r.transpose();
      inertia += btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
      inertia += btVector3(btScalar(m * (d.y() * d.y() + d.z() * d.z())), btScalar(m * (d.x() * d.x() + d.z() * d.z())),
                           btScalar(m * (d.x() * d.x() + d.y() * d.y())));
    }
  } else {
    inertia.setValue(btScalar(mass * 0.1), btScalar(mass * 0.1), btScalar(mass * 0.1));
  }
  b->com = com;
  b->inertia = inertia;

  std::vector<Collider::Impl*> solids, triggers;
  for (auto* c : b->colliders) (c->owner->isTrigger() ? triggers : solids).push_back(c);
  b->allTriggers = solids.empty() && !triggers.empty();
  const auto& own = b->allTriggers ? triggers : solids;

  auto compoundOf = [&](const std::vector<Collider::Impl*>& list) {
    auto shape = std::make_unique<btCompoundShape>(false, int(list.size()));
    for (auto* c : list) {
      size_t i = size_t(std::find(b->colliders.begin(), b->colliders.end(), c) - b->colliders.begin());
      btTransform local = poses[i];
      local.setOrigin(local.getOrigin() - com);
      shape->addChildShape(local, c->shape.get());
    }
    return shape;
  };

  std::unique_ptr<btCompoundShape> oldSolid = std::move(b->solidShape);
  btCollisionShape* shape = b->emptyShape.get();
  auto plain = [&](Collider::Impl* c) {
    size_t i = size_t(std::find(b->colliders.begin(), b->colliders.end(), c) - b->colliders.begin());
    return b->colliders.size() == 1 && poses[i].getBasis() == btMatrix3x3::getIdentity();
  };
  if (own.size() == 1 && plain(own[0])) {
    shape = own[0]->shape.get();  // the only collider: its centre is the centre of mass
  } else if (!own.empty()) {
    b->solidShape = compoundOf(own);
    shape = b->solidShape.get();
  }
  b->body->setCollisionShape(shape);

  b->follower.reset();
  b->triggerShape.reset();
  if (!b->allTriggers && !triggers.empty()) {
    b->triggerShape = compoundOf(triggers);
    b->follower = std::make_unique<btCollisionObject>();
    b->follower->setCollisionShape(b->triggerShape.get());
    b->follower->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    b->follower->setActivationState(DISABLE_DEACTIVATION);
    b->follower->setUserPointer(&b->filter);
  }
  oldSolid.reset();

  int flags = b->body->getCollisionFlags() &
              ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b->allTriggers || own.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (rb.isKinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->body->setMassProps(0, btVector3(0, 0, 0));
    b->body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b->body->setMassProps(btScalar(mass), inertia);
    if (b->body->getActivationState() == DISABLE_DEACTIVATION) b->body->forceActivationState(ACTIVE_TAG);
  }
  b->body->setCollisionFlags(flags);
  b->body->updateInertiaTensor();
  const Collider* first = !own.empty() ? own[0]->owner : nullptr;
  b->body->setFriction(first ? first->friction : 0.6f);
  b->body->setRestitution(first ? first->bounciness : 0.0f);
  b->body->setDamping(btScalar(1 - std::exp(-std::max(0.0f, rb.drag))),
                      btScalar(1 - std::exp(-std::max(0.0f, rb.angularDrag))));
  if (rb.useGravity) {
    b->body->setFlags(b->body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->body->setGravity(dynamics_->getGravity());
  } else {
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->body->setGravity(btVector3(0, 0, 0));
  }
  b->body->setSleepingThresholds(0.1f, 0.1f);
  // The centre of mass may have moved inside the object: place the body by
  // its object, keeping the velocity.
  btTransform pose = b->poseFromObject();
  b->body->setWorldTransform(pose);
  b->body->setInterpolationWorldTransform(pose);
  // A changed shape is a new situation: a resting body looks again.
  if (!rb.isKinematic) b->body->activate(true);
}

void World::insertBody(RigidBody::Impl* b) {
  if (b->inWorld) return;
  listenersDirty_ = true;
  b->filter.layer = b->owner->object().layer();
  dynamics_->addRigidBody(b->body.get());
  if (b->follower) {
    b->follower->setWorldTransform(b->body->getWorldTransform());
    dynamics_->addCollisionObject(b->follower.get());
  }
  b->inWorld = true;
}

void World::wakeTouching(const btCollisionObject* gone) {
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == gone   ? m->getBody1()
                                     : m->getBody1() == gone ? m->getBody0()
                                                             : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void World::forgetContacts(RigidBody::Impl* b) {
  // Contact points (and friction anchors) of the old place are stale; the
  // next step finds the touches anew. Touching pairs stay touching.
  if (!b->inWorld) return;
  btOverlappingPairCache* pairs = broadphase_->getOverlappingPairCache();
  pairs->cleanProxyFromPairs(b->body->getBroadphaseHandle(), dispatcher_.get());
  if (b->follower) pairs->cleanProxyFromPairs(b->follower->getBroadphaseHandle(), dispatcher_.get());
}

void World::extractBody(RigidBody::Impl* b) {
  if (!b->inWorld) return;
  listenersDirty_ = true;
  wakeTouching(b->body.get());
  if (b->follower) dynamics_->removeCollisionObject(b->follower.get());
  dynamics_->removeRigidBody(b->body.get());
  b->inWorld = false;
  pending_ = true;
}

void World::insertStatic(Collider::Impl* c) {
  if (c->inWorld || c->body) return;
  listenersDirty_ = true;
  if (c->shapeDirty || !c->shape) c->buildShape();
  if (!c->staticObject) c->staticObject = std::make_unique<btCollisionObject>();
  auto* o = c->staticObject.get();
  o->setCollisionShape(c->shape.get());
  Transform& t = c->owner->transform();
  c->placed.keep(t, ParentPose::of(t.parent()));
  btQuaternion r = bt(t.rotation());
  o->setWorldTransform(btTransform(r, bt(t.position()) + quatRotate(r, c->centerOffset())));
  o->setCollisionFlags(staticFlags(c->owner->isTrigger()));
  o->setFriction(c->owner->friction);
  o->setRestitution(c->owner->bounciness);
  o->setActivationState(ISLAND_SLEEPING);
  c->filter.dynamic = false;
  c->filter.group = 0;
  c->filter.layer = c->owner->object().layer();
  o->setUserPointer(&c->filter);
  dynamics_->addCollisionObject(o);
  c->inWorld = true;
  staticsDirty_ = true;
}

void World::extractStatic(Collider::Impl* c) {
  if (!c->inWorld) return;
  wakeTouching(c->staticObject.get());
  dynamics_->removeCollisionObject(c->staticObject.get());
  c->inWorld = false;
  staticsDirty_ = true;
  pending_ = true;
}

void World::buildJoint(ConfigurableJoint::Impl* j) {
  ConfigurableJoint& cj = *j->owner;
  RigidBody* own = cj.object().getComponent<RigidBody>();
  if (!own || !own->impl() || own->impl()->world != this) return;
  RigidBody::Impl* child = own->impl();
  RigidBody::Impl* parent = nullptr;
  if (cj.connectedBody) {
    parent = cj.connectedBody->impl();
    if (!parent || parent->world != this || parent == child) return;
  }
  j->child = child;
  j->parent = parent;

  const btTransform& xc = child->body->getWorldTransform();
  btQuaternion fc = jointFrame(cj.axis, cj.secondaryAxis);
  btQuaternion start = unitOrIdentity(cj.startRotation);
  btQuaternion jointWorld = xc.getRotation() * fc * start.inverse();
  btQuaternion fp = parent ? parent->body->getWorldTransform().getRotation().inverse() * jointWorld : jointWorld;
  j->drive = std::make_unique<DriveConstraint>(*child->body, parent ? parent->body.get() : nullptr, fc.normalized(),
                                               fp.normalized());
  j->target = cj.targetRotation();
  j->targetSet = true;
  j->drive->setTarget(unitOrIdentity(j->target));
  j->driveX = cj.angularXDrive;
  j->driveYZ = cj.angularYZDrive;
  j->drive->setDrives(params(j->driveX), params(j->driveYZ));

  if (cj.lockPosition) {
    Vec3 s = cj.transform().lossyScale();
    btVector3 pivotA = bt(scale(cj.anchor, s)) - child->com;
    btVector3 world = xc * pivotA;
    btVector3 pivotB = parent ? parent->body->getWorldTransform().inverse() * world : world;
    j->drive->setAnchor(pivotA, pivotB);
  }
  dynamics_->addConstraint(j->drive.get(), false);
  buildLineLimit(j);
  groupsDirty_ = true;
}

void World::buildLineLimit(ConfigurableJoint::Impl* j) {
  const ConfigurableJoint& cj = *j->owner;
  if (j->parent || !(cj.linearLimit >= 0) || !std::isfinite(cj.linearLimit) || !cj.linearLimitAxis.isFinite() ||
      cj.linearLimitAxis.sqrMagnitude() == 0)
    return;
  btVector3 pivot = bt(scale(cj.anchor, cj.transform().lossyScale())) - j->child->com;
  j->line = std::make_unique<LineLimit>(*j->child->body, pivot, bt(cj.linearLimitAxis), cj.linearLimit);
  dynamics_->addConstraint(j->line.get(), false);
}

void World::teardownJoint(ConfigurableJoint::Impl* j) {
  if (j->line) dynamics_->removeConstraint(j->line.get());
  j->line.reset();
  if (j->drive) {
    dynamics_->removeConstraint(j->drive.get());
    groupsDirty_ = true;
  }
  j->drive.reset();
  j->child = j->parent = nullptr;
  jointsDirty_ = true;
  pending_ = true;
}

void World::regroup() {
  groupsDirty_ = false;
  std::unordered_map<const RigidBody::Impl*, size_t> index;
  for (size_t i = 0; i < bodies_.size(); ++i) index[bodies_[i]] = i;
  std::vector<size_t> up(bodies_.size());
  std::iota(up.begin(), up.end(), size_t(0));
  auto root = [&](size_t i) {
    while (up[i] != i) i = up[i] = up[up[i]];
    return i;
  };
  for (auto* j : joints_) {
    if (!j->built() || !j->parent) continue;
    size_t a = root(index[j->child]), b = root(index[j->parent]);
    if (a != b) up[std::max(a, b)] = std::min(a, b);
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    RigidBody::Impl* b = bodies_[i];
    uint32_t g = bodies_[root(i)]->id;
    if (g == b->filter.group) continue;
    b->filter.group = g;
    if (b->inWorld) extractBody(b);  // re-inserted below, so pairs are filtered anew
  }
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
  for (auto* j : joints_) {
    if (!j->built()) continue;
    const ConfigurableJoint& cj = *j->owner;
    const Quat target = cj.targetRotation();
    if (!j->targetSet || !Same{}(target, j->target)) {
      j->target = target;
      j->targetSet = true;
      j->drive->setTarget(unitOrIdentity(target));
    }
    auto drive = [](const JointDrive& d) { return Vec3{d.positionSpring, d.positionDamper, d.maximumForce}; };
    if (!Same{}(drive(cj.angularXDrive), drive(j->driveX))(drive(cj.angularYZDrive), drive(j->driveYZ))) {
      j->driveX = cj.angularXDrive;
      j->driveYZ = cj.angularYZDrive;
      j->drive->setDrives(params(j->driveX), params(j->driveYZ));
    }
  }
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

// ---- trigger listeners -----------------------------------------------------

// A trigger entry is told to the components of both colliders' objects and
// of their bodies' objects. Where none of them handles trigger entries, the
// pair's narrowphase is skipped: in a fight the fighters stand in the ring's
// "GetBRing" and "Out" volumes, and those pairs were a third of the step.
// A component counts while it is on the object, enabled or not, so enabling
// one finds the pair's touches already known and tells nothing twice.
void World::refreshListeners() {
  listenersDirty_ = false;
  componentsSeen_ = Engine::get().componentGeneration();
  followers_.clear();
  for (auto* b : bodies_) {
    if (b->follower && b->inWorld) followers_.push_back(b);
    const bool own = hearsTriggers(b->owner->object());
    bool solids = own, triggers = own;
    for (auto* c : b->colliders) {
      bool& side = c->owner->isTrigger() ? triggers : solids;
      if (!side) side = hearsTriggers(c->owner->object());
    }
    setHeard(b->body.get(), b->allTriggers ? triggers : solids);
    setHeard(b->follower.get(), triggers);
  }
  for (auto* c : colliders_)
    if (!c->body) setHeard(c->staticObject.get(), hearsTriggers(c->owner->object()));
}

void World::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
  if (trigger && !heard(o0) && !heard(o1)) {
    // Nobody hears it: no narrowphase, and what an earlier one found goes,
    // so the pair is not touching for the notices.
    if (pair.m_algorithm) {
      pair.m_algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// ---- contacts --------------------------------------------------------------

Collider::Impl* World::colliderAt(const btCollisionObject* obj, int index) const {
  const btCollisionShape* shape = obj->getCollisionShape();
  if (!shape) return nullptr;
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider::Impl*>(compound->getChildShape(index)->getUserPointer());
  }
  return static_cast<Collider::Impl*>(shape->getUserPointer());
}

void World::forgetPairs(uint32_t id) {
  auto involved = [id](uint64_t k) { return uint32_t(k >> 32) == id || uint32_t(k) == id; };
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(), involved), touching_.end());
}

void World::scanContacts() {
  touchingNow_.clear();
  if (!newThisScan_.empty()) newThisScan_.clear();
  auto side = [](const Collider::Impl* c) { return c->body ? c->body->id : c->id; };
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // A manifold's points mostly share their pair of colliders (always, but
    // for compound bodies): the pair and whether it was touching already
    // are looked up again only when the points' shape indices change.
    int index0 = 0, index1 = 0;
    bool looked = false, known = false;
    Collider::Impl *c0 = nullptr, *c1 = nullptr;
    uint64_t key = 0;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (!looked || p.m_index0 != index0 || p.m_index1 != index1) {
        looked = true;
        index0 = p.m_index0;
        index1 = p.m_index1;
        c0 = colliderAt(o0, index0);
        c1 = colliderAt(o1, index1);
        key = c0 && c1 ? pairKey(c0->id, c1->id) : 0;
        known = false;
      }
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->trigger || c1->trigger;
      if (p.getDistance() > (trigger ? btScalar(0) : kContactOffset)) continue;
      if (known) continue;  // this step's touch of the pair is counted
      touchingNow_.push_back(key);
      if (std::binary_search(touching_.begin(), touching_.end(), key)) {
        known = true;
        continue;
      }
      Vec3 point = rrv((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
      Vec3 normal = rrv(p.m_normalWorldOnB);  // from body 1 towards body 0
      auto it = newThisScan_.find(key);
      if (it == newThisScan_.end()) {
        newThisScan_[key] = notices_.size();
        // The bodies' first new pair of this step (few notices a step: a scan
        // of the ones so far is cheaper than a set).
        const uint64_t bodies = pairKey(side(c0), side(c1));
        bool began = true;
        for (size_t j = 0; began && j < notices_.size(); ++j)
          began = !(notices_[j].bodiesBegan && notices_[j].trigger == trigger &&
                    pairKey(side(notices_[j].a), side(notices_[j].b)) == bodies);
        notices_.push_back(Notice{c0, c1, c0->id, c1->id, trigger, began, {ContactPoint{point, normal}}});
      } else {
        Notice& n = notices_[it->second];
        n.contactsForA.push_back(ContactPoint{point, n.a == c0 ? normal : -normal});
      }
    }
  }
  std::sort(touchingNow_.begin(), touchingNow_.end());
  touchingNow_.erase(std::unique(touchingNow_.begin(), touchingNow_.end()), touchingNow_.end());
  touching_.swap(touchingNow_);
}

namespace {

// Tells the components of the collider's own object of every new touching
// pair, and those of its body's object (the same object when the collider
// sits on it) once a step for each other body it begins to touch.
void deliver(Collider::Impl* self, Collider::Impl* other, bool trigger, bool bodiesBegan,
             const std::vector<ContactPoint>& contacts) {
  Collision col;
  col.other = &other->owner->object();
  col.otherCollider = other->owner;
  col.otherBody = other->body ? other->body->owner : nullptr;
  col.thisCollider = self->owner;
  col.contacts = contacts;
  SceneObject* own = &self->owner->object();
  SceneObject* bodyObject = self->body ? &self->body->owner->object() : own;
  SceneObject* targets[2] = {bodyObject == own ? nullptr : own, bodiesBegan ? bodyObject : nullptr};
  for (SceneObject* obj : targets) {
    if (!obj) continue;
    std::vector<Component*> comps;
    comps.reserve(obj->components().size());
    for (auto& c : obj->components()) comps.push_back(c.get());
    for (Component* c : comps) {
      if (!c->isActiveAndEnabled()) continue;
      if (trigger) c->onTriggerEnter(*other->owner);
      else c->onContactBegin(col);
    }
  }
}

}  // namespace

void World::dispatchNotices() {
  if (notices_.empty()) return;
  std::vector<Notice> list;
  list.swap(notices_);
  for (Notice& n : list) {
    auto live = [this](Collider::Impl* c, uint32_t id) { return c->world == this && c->id == id; };
    if (!live(n.a, n.idA) || !live(n.b, n.idB)) continue;
    deliver(n.a, n.b, n.trigger, n.bodiesBegan, n.contactsForA);
    if (!live(n.a, n.idA) || !live(n.b, n.idB)) continue;
    std::vector<ContactPoint> forB = n.contactsForA;
    for (auto& cp : forB) cp.normal = -cp.normal;
    deliver(n.b, n.a, n.trigger, n.bodiesBegan, forB);
  }
}

void setActiveWorld(World* w) { gWorld = w; }

}  // namespace rr::physics
