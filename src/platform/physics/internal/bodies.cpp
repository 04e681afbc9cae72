// The world's bodies and static colliders: their Bullet shapes, colliders
// attached to the body above them, mass, centre and inertia from the
// colliders, and putting them in and out of the Bullet world.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/physics/internal/world.h"

namespace rr {

// The body's frame sits at the centre of mass, so com, kept in the object's axes, is turned with
// the object before it is added. An object at (0, 1, 0) turned 90 degrees about z with com (0,
// 0.5, 0) puts the body at (-0.5, 1, 0).
btTransform RigidBody::Impl::poseFromObject() const {
  const Transform& t = owner->transform();
  btQuaternion r = physics::bt(t.rotation());
  return btTransform(r, physics::bt(t.position()) + quatRotate(r, com));
}

}  // namespace rr

namespace rr::physics {

// Solid static colliders hold friction anchors: a resting contact stays
// where it began, so feet that carry a trembling body do not creep across the
// floor. Triggers never do (an anchored point that is never pushed is never
// refreshed, and a trigger entry would flicker).
int staticFlags(bool trigger) {
  return trigger ? btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE
                 : btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_HAS_FRICTION_ANCHOR;
}

// The sign of the scale is dropped, so a mirrored object gets the same shape. Sizes have a floor
// of 1e-3, so a collider scaled flat still has some volume.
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
      // A box 0.1 thick has a smallest half extent of 0.05 and gets a margin of 0.0125; from a
      // half extent of 0.16 up the margin stays at 0.04.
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
      // The height given here includes both round ends, while Bullet wants just the cylinder
      // between them. Radius 0.5 and height 2 leave a cylinder of 1; height 0.6 is raised to 1 and
      // leaves 0, a sphere.
      float h = std::max(2 * r, std::fabs(height) * along);
      float cyl = std::max(0.0f, h - 2 * r);
      if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

// Gives each collider the nearest body of this world at or above it in the hierarchy. The new
// lists are built beside the old ones, so that just the bodies whose list differs, in members or
// in order, are marked for rebuildBody.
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
    // Once it belongs to a body, the collider acts through that body's shape; its static object
    // left in the world would collide a second time at the old place.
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

// Works on a body outside the Bullet world and leaves it there: insertBody puts it back, and
// Bullet then takes up the new shape, mass and flags.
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
  // Triggers count here too, so a trigger volume shifts the centre of mass and takes its share of
  // the mass.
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
      // The collider's own inertia turned into the object's axes, R * diag(own) * R^T.
      btMatrix3x3 tensor = r.scaled(own) * r.transpose();
      inertia += btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
      // Parallel axis theorem: a part of mass 2 at d = (3, 0, 0) from the centre adds 0 about x
      // and 18 about y and z.
      inertia += btVector3(btScalar(m * (d.y() * d.y() + d.z() * d.z())), btScalar(m * (d.x() * d.x() + d.z() * d.z())),
                           btScalar(m * (d.x() * d.x() + d.y() * d.y())));
    }
  } else {
    // Without volume there is nothing to spread the mass over. Bullet takes a zero inertia as
    // infinite, and the body would not turn at all.
    inertia.setValue(btScalar(mass * 0.1), btScalar(mass * 0.1), btScalar(mass * 0.1));
  }
  b->com = com;
  b->inertia = inertia;

  std::vector<Collider::Impl*> solids, triggers;
  for (auto* c : b->colliders) (c->owner->isTrigger() ? triggers : solids).push_back(c);
  // A body of triggers alone carries them as its own shape, without contact response. In a mixed
  // body the solids form its shape and the triggers go to the follower, because response is
  // switched off for a whole object.
  b->allTriggers = solids.empty() && !triggers.empty();
  const auto& own = b->allTriggers ? triggers : solids;

  // Children are shifted by -com so that the compound's origin is the centre of mass. The compound
  // borrows the colliders' shapes, which must outlive it.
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

  // The old compound is held until the body points to its new shape.
  std::unique_ptr<btCompoundShape> oldSolid = std::move(b->solidShape);
  btCollisionShape* shape = b->emptyShape.get();
  // The single-collider test counts triggers as well, since a second collider would move the
  // centre of mass off this one's centre.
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

  // The Bullet world keeps a plain pointer to the follower, so it may be destroyed here because
  // extractBody has already removed it. It goes before the shape it points to.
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

  // Read before setMassProps, which adds the static flag for mass 0; writing these flags back
  // afterwards keeps a kinematic body from becoming static as well.
  int flags = b->body->getCollisionFlags() &
              ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b->allTriggers || own.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (rb.isKinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->body->setMassProps(0, btVector3(0, 0, 0));
    b->body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b->body->setMassProps(btScalar(mass), inertia);
    // Bullet's setActivationState does not leave DISABLE_DEACTIVATION, so a body that was
    // kinematic has to be forced back to a state in which it can sleep.
    if (b->body->getActivationState() == DISABLE_DEACTIVATION) b->body->forceActivationState(ACTIVE_TAG);
  }
  b->body->setCollisionFlags(flags);
  b->body->updateInertiaTensor();
  const Collider* first = !own.empty() ? own[0]->owner : nullptr;
  b->body->setFriction(first ? first->friction : 0.6f);
  b->body->setRestitution(first ? first->bounciness : 0.0f);
  // Bullet scales velocity by (1 - damping)^dt, so this gives a decay of exp(-drag * dt) whatever
  // the step length. Drag 1 becomes a damping of about 0.632, and half a second leaves about 0.607
  // of the speed.
  b->body->setDamping(btScalar(1 - std::exp(-std::max(0.0f, rb.drag))),
                      btScalar(1 - std::exp(-std::max(0.0f, rb.angularDrag))));
  if (rb.useGravity) {
    b->body->setFlags(b->body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->body->setGravity(dynamics_->getGravity());
  } else {
    // Without the flag, addRigidBody in insertBody would give the body the world's gravity again.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->body->setGravity(btVector3(0, 0, 0));
  }
  b->body->setSleepingThresholds(0.1f, 0.1f);
  // The centre of mass may have moved inside the object: place the body by
  // its object, keeping the velocity.
  btTransform pose = b->poseFromObject();
  b->body->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the difference between these two transforms,
  // so leaving the old one would turn the shift into a sudden speed.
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
    // Placed before it is added, since Bullet computes the follower's first bounds from this
    // transform.
    b->follower->setWorldTransform(b->body->getWorldTransform());
    dynamics_->addCollisionObject(b->follower.get());
  }
  b->inWorld = true;
}

// Wakes the moving bodies that share a manifold with the object, such as a box asleep on a floor
// about to go. Call it before the removal, which destroys those manifolds.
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
  // Frees the pairs' algorithms with their manifolds but leaves the pairs in the cache. touching_
  // is not changed, so a touch found again is not told as new.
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

// A collider with a body is refused, as it is part of that body's shape. The static object is made
// once and reused when the collider comes back after extractStatic.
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
  // Bullet skips pairs in which both objects are inactive, so a sleeping body resting on this
  // collider costs no narrowphase.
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
}  // namespace rr::physics
