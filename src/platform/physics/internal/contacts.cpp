// Contacts and trigger entries: the dispatcher's contact settings, which
// trigger pairs anyone hears, the touching pairs found after each internal
// step, and the notices told to the components after the physics step.
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "platform/physics/internal/world.h"

namespace rr::physics {

namespace {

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

}  // namespace

void configureDispatcher(btCollisionDispatcher& d) {
  // Contacts are kept up to 2 cm apart for every pair (not a fraction of the
  // smaller shape): a touch counts while closer than kContactOffset, so a fist
  // pressed on a head does not end and begin again on every tremble.
  d.setDispatcherFlags(d.getDispatcherFlags() & ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
  gCalculateCombinedFrictionCallback = averageFriction;
  gCalculateCombinedRestitutionCallback = averageRestitution;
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

namespace {

// Whether a capsule and a box are surely farther apart than a new contact
// point could be, by the box's own axes (a lower bound of their distance).
// Bullet tests such a pair with GJK, the narrowphase's costliest test, at
// every step while their bounds overlap: a fighter's shins over the ring's
// floor, mostly apart.
bool capsuleClearOfBox(const btCollisionObject& capsuleObject, const btCollisionObject& boxObject, btScalar beyond) {
  const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleObject.getCollisionShape());
  const auto& box = *static_cast<const btBoxShape*>(boxObject.getCollisionShape());
  const btTransform& tc = capsuleObject.getWorldTransform();
  const btTransform& tb = boxObject.getWorldTransform();
  btVector3 along(0, 0, 0);
  along[capsule.getUpAxis()] = capsule.getHalfHeight();
  // The capsule's segment in the box's frame.
  const btVector3 centre = tb.invXform(tc.getOrigin());
  const btVector3 half = tb.getBasis().transpose() * (tc.getBasis() * along);
  const btVector3 e = box.getHalfExtentsWithMargin();
  btScalar gap = -SIMD_INFINITY;
  for (int i = 0; i < 3; ++i) {
    const btScalar reach = std::fabs(half[i]);
    gap = std::max(gap, std::fabs(centre[i]) - reach - e[i]);
  }
  return gap - capsule.getRadius() > beyond;
}

// A pair whose test is sure to find nothing and to change nothing: a capsule
// and a box with no contact point kept, surely farther apart than a point is
// made at (with room to spare for the tests' rounding). Skipping it is what
// running it would have done.
bool surelyApart(const btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1) {
  const int t0 = o0->getCollisionShape()->getShapeType(), t1 = o1->getCollisionShape()->getShapeType();
  const bool capsuleBox = t0 == CAPSULE_SHAPE_PROXYTYPE && t1 == BOX_SHAPE_PROXYTYPE;
  const bool boxCapsule = t0 == BOX_SHAPE_PROXYTYPE && t1 == CAPSULE_SHAPE_PROXYTYPE;
  if (!pair.m_algorithm || !(capsuleBox || boxCapsule)) return false;
  btManifoldArray manifolds;
  pair.m_algorithm->getAllContactManifolds(manifolds);
  if (manifolds.size() != 1 || manifolds[0]->getNumContacts() != 0) return false;
  const btScalar beyond = manifolds[0]->getContactBreakingThreshold() + btScalar(0.02);
  return capsuleBox ? capsuleClearOfBox(*o0, *o1, beyond) : capsuleClearOfBox(*o1, *o0, beyond);
}

}  // namespace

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
  if (surelyApart(pair, o0, o1)) return;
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
  const size_t first = notices_.size();  // this scan's notices start here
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
        notices_.push_back(Notice{c0, c1, c0->id, c1->id, trigger, false, {ContactPoint{point, normal}}});
      } else {
        Notice& n = notices_[it->second];
        n.contactsForA.push_back(ContactPoint{point, n.a == c0 ? normal : -normal});
      }
    }
  }
  // This scan's new pairs in the order of their colliders' ids, not in the
  // order Bullet happens to keep its manifolds in (which follows how its
  // broadphase found the pairs): two touches that begin in one step are told
  // in the same order whatever Bullet did.
  std::sort(notices_.begin() + std::ptrdiff_t(first), notices_.end(),
            [](const Notice& x, const Notice& y) { return pairKey(x.idA, x.idB) < pairKey(y.idA, y.idB); });
  // Each is the bodies' first new pair of this step, or not (few notices a
  // step: a scan of the ones before is cheaper than a set).
  for (size_t i = first; i < notices_.size(); ++i) {
    Notice& n = notices_[i];
    const uint64_t bodies = pairKey(side(n.a), side(n.b));
    bool began = true;
    for (size_t j = 0; began && j < i; ++j)
      began = !(notices_[j].bodiesBegan && notices_[j].trigger == n.trigger &&
                pairKey(side(notices_[j].a), side(notices_[j].b)) == bodies);
    n.bodiesBegan = began;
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

}  // namespace rr::physics
