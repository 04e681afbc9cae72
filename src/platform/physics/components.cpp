// The physics components and their content fields; the world they live in
// is in internal/world.h and the files beside it.
#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/physics/internal/world.h"
#include "platform/physics/physics.h"

namespace rr {

using physics::activeWorld;
using physics::bt;
using physics::rrq;
using physics::rrv;

namespace {

bool finite(Vec3 v) { return v.isFinite(); }

// Returns void so that a caller can write "return rejectNonFinite(...)" and leave in one
// statement. The value is dropped and the body keeps the state it had.
void rejectNonFinite(const char* what, const SceneObject& obj) {
  log::warn(std::string("physics: ignored a non-finite ") + what + " on '" + obj.name + "'");
}

}  // namespace

// ---- content codecs ---------------------------------------------------------

void FieldCodec<ColliderShape>::read(ColliderShape& out, const ContentValue& v, LoadContext&) {
  // The match is exact and case-sensitive, so "Box" is an error. The output is written only on a
  // match and keeps its old value when this throws.
  std::string s = v.asString();
  if (s == "box") out = ColliderShape::Box;
  else if (s == "sphere") out = ColliderShape::Sphere;
  else if (s == "capsule") out = ColliderShape::Capsule;
  else throw ContentError("unknown shape '" + clipText(s) + "' (box, sphere or capsule)");
}

// Fills a local drive and copies it out at the end, so a throw halfway leaves the output
// untouched. A key that is absent keeps JointDrive's own default, not what the output held before.
void FieldCodec<JointDrive>::read(JointDrive& out, const ContentValue& v, LoadContext&) {
  if (!v.isObject()) throw ContentError("expected a drive {\"spring\", \"damper\", \"maxForce\"}");
  JointDrive d;
  for (const std::string& key : v.keys()) {
    ContentValue f = v[key];
    try {
      if (key == "spring") {
        d.positionSpring = f.asFloat();
      } else if (key == "damper") {
        d.positionDamper = f.asFloat();
      } else if (key == "maxForce") {
        // No limit can be written as null, "inf" or "infinity"; all three become a float infinity,
        // which passes the sign check below.
        if (f.isNull()) {
          d.maximumForce = std::numeric_limits<float>::infinity();
        } else if (f.isString()) {
          std::string s = f.asString();
          if (s != "inf" && s != "infinity") throw ContentError("a number or \"inf\", found \"" + clipText(s) + "\"");
          d.maximumForce = std::numeric_limits<float>::infinity();
        } else {
          d.maximumForce = f.asFloat();
        }
      } else {
        throw ContentError("unknown drive field '" + clipText(key) + "' (spring, damper, maxForce)");
      }
    } catch (const ContentError& e) {
      // An unknown key's message already names the field, so it goes up unchanged. Errors on the
      // three known keys gain a prefix: a maxForce of "big" reads: maxForce: a number or "inf",
      // found "big".
      if (key != "spring" && key != "damper" && key != "maxForce") throw;
      throw ContentError(key + ": " + e.what());
    }
  }
  // Checked after the loop, so the order of the keys does not matter. Zero is allowed for all
  // three.
  if (d.positionSpring < 0 || d.positionDamper < 0 || d.maximumForce < 0)
    throw ContentError("drive values must not be negative");
  out = d;
}

// ---- collider shapes --------------------------------------------------------

void Collider::Impl::buildShape() {
  // The object's world scale is baked into the Bullet shape here, so a later change of scale or of
  // the size fields shows only after another build. The user pointer leads from a Bullet shape
  // back to this Impl.
  const Collider& c = *owner;
  shape = physics::makeShape(c.shape, c.size, c.radius, c.height, c.direction, c.transform().lossyScale());
  shape->setUserPointer(this);
  shapeDirty = false;
}

// Measured on the built Bullet shape, so the scale is already in it and buildShape must have run
// first. A box with half extents 0.5, 1 and 0.5 gives 8 × 0.25 = 2. An unlisted shape type counts
// as 0.
double Collider::Impl::volume() const {
  constexpr double pi = 3.14159265358979323846;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(shape.get())->getHalfExtentsWithMargin();
      return 8.0 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      double r = static_cast<const btSphereShape*>(shape.get())->getRadius();
      return 4.0 / 3.0 * pi * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape.get());
      // Bullet's half height covers the cylinder alone, without the caps. With r = 0.5 and l = 1
      // the cylinder adds 0.785 and the two caps together 0.524.
      double r = cap->getRadius(), l = 2.0 * cap->getHalfHeight();
      return pi * r * r * l + 4.0 / 3.0 * pi * r * r * r;
    }
    default: return 0;
  }
}

// The diagonal of the inertia tensor about the shape's own centre and along its own axes; the
// offset to the body is not included. It needs a built shape, as volume does.
btVector3 Collider::Impl::localInertia(double m) const {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(shape.get())->getHalfExtentsWithMargin();
      // The box formula takes full edges, hence the doubling. For m = 12 and edges 1, 2 and 3 the
      // result is (13, 10, 5).
      double x = 2 * h.x(), y = 2 * h.y(), z = 2 * h.z();
      return btVector3(btScalar(m / 12 * (y * y + z * z)), btScalar(m / 12 * (x * x + z * z)),
                       btScalar(m / 12 * (x * x + y * y)));
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      double r = static_cast<const btSphereShape*>(shape.get())->getRadius();
      btScalar i = btScalar(0.4 * m * r * r);
      return btVector3(i, i, i);
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      // A cylinder and two half spheres, mass shared by volume.
      auto* cap = static_cast<const btCapsuleShape*>(shape.get());
      double r = cap->getRadius(), l = 2.0 * cap->getHalfHeight();
      // π is left out of both volumes because only their ratio is used. With r = 1, l = 2 and m =
      // 10, vc is 2 and vs is 1.333, so the cylinder gets 6 and the caps 4.
      double vc = r * r * l, vs = 4.0 / 3.0 * r * r * r;
      double mc = m * vc / (vc + vs), ms = m - mc;
      double along = mc * r * r / 2 + ms * 0.4 * r * r;
      // The last two terms move the half spheres out to the cylinder's ends (parallel axis
      // theorem, with a half sphere's centre of mass 3r/8 from its flat face). In the example
      // above, along is 3 + 1.6 = 4.6 and across is 3.5 + 8.6 = 12.1. With l = 0 both become
      // 0.4·m·r², a plain sphere.
      double across = mc * (l * l / 12 + r * r / 4) + ms * (0.4 * r * r + l * l / 4 + 3 * l * r / 8);
      btScalar a = btScalar(across);
      btVector3 result(a, a, a);
      // The up axis is 0, 1 or 2, so the value about the capsule's length replaces one of the
      // three equal entries.
      result[cap->getUpAxis()] = btScalar(along);
      return result;
    }
    // Bullet takes a zero inertia as an axis that cannot turn, so other shapes get a rough value
    // that grows with the mass.
    default: return btVector3(btScalar(m * 0.1), btScalar(m * 0.1), btScalar(m * 0.1));
  }
}

// Scaled axis by axis but not rotated: the offset is in the collider object's own frame. A center
// of (0, 1, 0) under a scale of 2 gives (0, 2, 0).
btVector3 Collider::Impl::centerOffset() const { return bt(scale(owner->center, owner->transform().lossyScale())); }

// The pose of the shape in the frame of the body's object, which is not necessarily the frame of
// its centre of mass.
btTransform Collider::Impl::poseIn(const RigidBody::Impl& b) const {
  const Transform& own = owner->transform();
  const Transform& bodyT = b.owner->transform();
  btTransform local(btQuaternion::getIdentity(), centerOffset());
  // A collider on the body's own object needs no trip through world space, so its offset stays
  // free of rounding.
  if (&own == &bodyT) return local;
  btTransform bodyWorld(bt(bodyT.rotation()), bt(bodyT.position()));
  btTransform colWorld(bt(own.rotation()), bt(own.position()));
  // Read from right to left: the center offset, then the collider's world pose, then into the
  // body's frame. A body at (0, 1, 0) and a collider at (0, 3, 0), both unrotated and with no
  // offset, give (0, 2, 0).
  btTransform rel = bodyWorld.inverse() * colWorld * local;
  btQuaternion q = rel.getRotation();
  // Snap rounding noise so an aligned child stays a plain shape.
  if (std::fabs(std::fabs(q.w()) - 1) < 1e-6f) rel.setRotation(btQuaternion::getIdentity());
  return rel;
}

// ---- RigidBody --------------------------------------------------------------

RigidBody::RigidBody() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

// Copies the settings but gets an Impl of its own, so two components never share one Bullet body.
// Velocities and pending forces are not carried over.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
}

// The world was handed a raw pointer to the Impl in onEnable, so it must let go before the
// unique_ptr frees it. onDisable and onDestroy make the same guarded call.
RigidBody::~RigidBody() {
  if (impl_->world) impl_->world->removeBody(impl_.get());
}

void RigidBody::onCreate() {}
void RigidBody::onEnable() {
  if (auto* w = activeWorld()) w->addBody(impl_.get());
}
void RigidBody::onDisable() {
  if (impl_->world) impl_->world->removeBody(impl_.get());
}
void RigidBody::onDestroy() {
  if (impl_->world) impl_->world->removeBody(impl_.get());
}

// Force and Acceleration add to a sum in the Impl that waits for the world, while Impulse and
// VelocityChange alter the Bullet velocity at once. Kinematic bodies and those without a Bullet
// body ignore all four.
void RigidBody::addForce(Vec3 f, ForceMode mode) {
  btRigidBody* b = impl_->body.get();
  if (!b || isKinematic) return;
  if (!finite(f)) return rejectNonFinite("force", object());
  // The exact test matters: operator== would take any push shorter than 0.00001 for zero. Leaving
  // here also keeps a zero push from waking a sleeping body.
  if (f.exactlyEquals(Vec3{})) return;
  // A paused game (time scale 0) takes no pushes: no physics step spends
  // them, so a push made every frame (a walk held through the pause) would
  // pile up and throw the body when the game goes on.
  if (Time::timeScale() == 0) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
      impl_->force += f;
      if (impl_->world) impl_->world->pushed(impl_.get());
      break;
    case ForceMode::Acceleration:
      // The sum holds forces, so an acceleration is multiplied by the mass: 3 on a mass of 2 adds
      // 6.
      impl_->force += f * mass;
      if (impl_->world) impl_->world->pushed(impl_.get());
      break;
    case ForceMode::Impulse: b->applyCentralImpulse(bt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + bt(f)); break;
  }
}

void RigidBody::addTorque(Vec3 t, ForceMode mode) {
  btRigidBody* b = impl_->body.get();
  if (!b || isKinematic) return;
  if (!finite(t)) return rejectNonFinite("torque", object());
  if (t.exactlyEquals(Vec3{})) return;
  if (Time::timeScale() == 0) return;  // as addForce: nothing piles up in a pause
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
      impl_->torque += t;
      if (impl_->world) impl_->world->pushed(impl_.get());
      break;
    case ForceMode::Acceleration: {
      // Bullet keeps the inverse inertia in world axes; inverting it again gives the tensor that
      // turns an angular acceleration into a torque. With an inertia of 4 about an axis, 3 rad/s²
      // becomes 12.
      btMatrix3x3 inv = b->getInvInertiaTensorWorld();
      impl_->torque += rrv(inv.inverse() * bt(t));
      if (impl_->world) impl_->world->pushed(impl_.get());
      break;
    }
    case ForceMode::Impulse: b->applyTorqueImpulse(bt(t)); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + bt(t)); break;
  }
}

Vec3 RigidBody::velocity() const { return impl_->body ? rrv(impl_->body->getLinearVelocity()) : Vec3{}; }
// Unlike addForce this also works in a pause: it replaces the velocity, so repeated calls cannot
// add up.
void RigidBody::setVelocity(Vec3 v) {
  if (!impl_->body || isKinematic) return;
  if (!finite(v)) return rejectNonFinite("velocity", object());
  impl_->body->setLinearVelocity(bt(v));
  impl_->body->activate(true);
}
Vec3 RigidBody::angularVelocity() const { return impl_->body ? rrv(impl_->body->getAngularVelocity()) : Vec3{}; }
void RigidBody::setAngularVelocity(Vec3 w) {
  if (!impl_->body || isKinematic) return;
  if (!finite(w)) return rejectNonFinite("angular velocity", object());
  impl_->body->setAngularVelocity(bt(w));
  impl_->body->activate(true);
}

void RigidBody::setMass(float m) {
  if (!std::isfinite(m) || m <= 0) {
    log::warn("physics: ignored mass " + std::to_string(m) + " on '" + object().name + "'");
    return;
  }
  // The floor keeps the division below finite when the stored mass is zero or tiny.
  float old = std::max(1e-4f, mass);
  mass = m;
  btRigidBody* b = impl_->body.get();
  if (!b || !impl_->world) return;
  // Scaling the old inertia is right only while the shape is unchanged and the body is dynamic;
  // otherwise the world is told and the shortcut is skipped.
  if (impl_->shapeDirty || isKinematic) {
    impl_->world->massChanged(impl_.get());
    return;
  }
  // For a fixed shape the inertia grows in proportion to the mass: from 2 to 3 it is multiplied by
  // 1.5. The stored copy is scaled too, so the next change starts from the right value.
  impl_->inertia *= btScalar(m / old);
  b->setMassProps(m, impl_->inertia);
  // setMassProps changes only the local inverse inertia; the world-space tensor Bullet solves with
  // has to be rebuilt from it.
  b->updateInertiaTensor();
  b->activate(true);
}

void RigidBody::sleep() {
  btRigidBody* b = impl_->body.get();
  if (!b || isKinematic) return;
  // Cleared first, since a body put to sleep with a velocity would move on with it when woken.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->forceActivationState(ISLAND_SLEEPING);
}
void RigidBody::wakeUp() {
  if (impl_->body) impl_->body->activate(true);
}
// A body that Bullet merely considers ready to sleep still counts as awake.
bool RigidBody::isSleeping() const { return impl_->body && impl_->body->getActivationState() == ISLAND_SLEEPING; }

Vec3 RigidBody::position() const { return transform().position(); }
Quat RigidBody::rotation() const { return transform().rotation(); }
// A Bullet body's origin is its centre of mass, which can lie away from the object's position.
// Without a body in a world the object's position stands in.
Vec3 RigidBody::worldCenterOfMass() const {
  if (impl_->body && impl_->world) return rrv(impl_->body->getWorldTransform().getOrigin());
  return transform().position();
}

void RigidBody::teleport(Vec3 p, Quat r) {
  // Both parts are checked before either is written, so a bad rotation cannot leave the object
  // half moved.
  if (!finite(p) || !r.isFinite()) return rejectNonFinite("pose", object());
  Transform& t = transform();
  t.setPosition(p);
  t.setRotation(r);
  if (btRigidBody* b = impl_->body.get()) {
    // Must follow the two setters above, because the Bullet pose is derived from the object's.
    // Velocities are left as they were.
    btTransform pose = impl_->poseFromObject();
    b->setWorldTransform(pose);
    // Bullet keeps a second pose for interpolation; left alone, it would still hold the place the
    // body came from.
    b->setInterpolationWorldTransform(pose);
    b->activate(true);
    if (impl_->world) impl_->world->forgetContacts(impl_.get());
    impl_->written().keep(t, physics::ParentPose::of(t.parent()));
    impl_->previousCurrent = false;
  }
}

void RigidBody::reflect(Reflect<RigidBody>& r) {
  // A mass of zero or below has no physics meaning (the body would be
  // clamped to a feather and fall out of the world): an error, not a clamp.
  r.field("mass", &RigidBody::mass).positive().atMost(PhysicsLimits::kMaxMass);
  // Any drag works: the damping it makes, 1 - e^-drag, stays below 1.
  r.field("drag", &RigidBody::drag).atLeast(0);
  r.field("angularDrag", &RigidBody::angularDrag).atLeast(0);
  r.field("useGravity", &RigidBody::useGravity);
  r.field("isKinematic", &RigidBody::isKinematic);
}

// ---- Collider ---------------------------------------------------------------

Collider::Collider() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

Collider::Collider(const Collider& o)
    : Component(o),
      shape(o.shape),
      center(o.center),
      size(o.size),
      radius(o.radius),
      height(o.height),
      direction(o.direction),
      friction(o.friction),
      bounciness(o.bounciness),
      isTrigger_(o.isTrigger_),
      impl_(std::make_unique<Impl>()) {
  // The Impl reads the shape fields through owner, so it must point at this copy and not at the
  // original.
  impl_->owner = this;
}

Collider::~Collider() {
  if (impl_->world) impl_->world->removeCollider(impl_.get());
}

void Collider::onCreate() {}
void Collider::onEnable() {
  if (auto* w = activeWorld()) w->addCollider(impl_.get());
}
void Collider::onDisable() {
  if (impl_->world) impl_->world->removeCollider(impl_.get());
}
void Collider::onDestroy() {
  if (impl_->world) impl_->world->removeCollider(impl_.get());
}

void Collider::setTrigger(bool on) {
  if (on == isTrigger_) return;
  // Stored before the world is told, so that the world finds the new value when it looks.
  isTrigger_ = on;
  if (impl_->world) impl_->world->colliderChanged(impl_.get());
}

// A body already resolved by the world wins. Otherwise the search starts at the collider's own
// object and climbs, so the nearest RigidBody is returned, or null if no ancestor has one.
RigidBody* Collider::attachedBody() const {
  if (impl_->body) return impl_->body->owner;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->object().getComponent<RigidBody>()) return rb;
  return nullptr;
}

void Collider::reflect(Reflect<Collider>& r) {
  constexpr float kSize = PhysicsLimits::kMaxSize;
  r.field("shape", &Collider::shape);
  r.field("center", &Collider::center).range(-kSize, kSize);
  r.field("size", &Collider::size).positive().atMost(kSize);
  r.field("radius", &Collider::radius).positive().atMost(kSize);
  r.field("height", &Collider::height).range(0, kSize);
  r.field("direction", &Collider::direction).range(0, 2);
  // Any friction works: a contact's friction push is held to it times the
  // normal push, and an unlimited one is a contact that does not slide.
  r.field("friction", &Collider::friction).atLeast(0);
  r.field("bounciness", &Collider::bounciness).range(0, 1);
  r.field("isTrigger", &Collider::isTrigger_);
}

// ---- ConfigurableJoint ------------------------------------------------------

ConfigurableJoint::ConfigurableJoint() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      axis(o.axis),
      secondaryAxis(o.secondaryAxis),
      angularXDrive(o.angularXDrive),
      angularYZDrive(o.angularYZDrive),
      lockPosition(o.lockPosition),
      startRotation(o.startRotation),
      linearLimitAxis(o.linearLimitAxis),
      linearLimit(o.linearLimit),
      target_(o.target_),
      impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
}

ConfigurableJoint::~ConfigurableJoint() {
  if (impl_->world) impl_->world->removeJoint(impl_.get());
}

void ConfigurableJoint::onCreate() {}
void ConfigurableJoint::onEnable() {
  if (auto* w = activeWorld()) w->addJoint(impl_.get());
}
void ConfigurableJoint::onDisable() {
  if (impl_->world) impl_->world->removeJoint(impl_.get());
}
void ConfigurableJoint::onDestroy() {
  if (impl_->world) impl_->world->removeJoint(impl_.get());
}

namespace {
// Bullet does not simulate sleeping bodies, so a new target or drive would have no effect until
// something woke them. Either end of the joint may be absent.
void wake(ConfigurableJoint::Impl& j) {
  if (!j.built()) return;
  if (j.child) j.child->body->activate(true);
  if (j.parent) j.parent->body->activate(true);
}
}  // namespace

void ConfigurableJoint::setTargetRotation(Quat q) {
  // Setting the same target every frame must not keep the bodies awake, so only a real change goes
  // on. The quaternion is stored as given; angleToTarget normalises a copy.
  if (q.exactlyEquals(target_)) return;
  target_ = q;
  wake(*impl_);
}

void ConfigurableJoint::setDrive(const JointDrive& d) {
  // Compared before the assignments, which would otherwise hide the difference.
  bool changed = !(d == angularXDrive) || !(d == angularYZDrive);
  angularXDrive = d;
  angularYZDrive = d;
  if (changed) wake(*impl_);
}

float ConfigurableJoint::angleToTarget() const {
  if (!impl_->built()) return 0;
  Quat q = targetRotation().normalized();
  // Although the method is const, it writes the target into the built drive, so the error is
  // measured against the current target and not one set earlier. An unbuilt joint has already
  // returned 0, the same answer as a joint at its target.
  impl_->drive->setTarget(bt(q));
  return float(impl_->drive->rotationError().length()) * kRad2Deg;
}

void ConfigurableJoint::reflect(Reflect<ConfigurableJoint>& r) {
  constexpr float kSize = PhysicsLimits::kMaxSize, kDir = PhysicsLimits::kMaxDirection;
  r.field("connectedBody", &ConfigurableJoint::connectedBody);
  r.field("anchor", &ConfigurableJoint::anchor).range(-kSize, kSize);
  r.field("axis", &ConfigurableJoint::axis).range(-kDir, kDir);
  r.field("secondaryAxis", &ConfigurableJoint::secondaryAxis).range(-kDir, kDir);
  r.field("targetRotation", &ConfigurableJoint::target_);
  // The drive is an implicit spring (physics/internal/drive_constraint.h):
  // a spring, damper or force limit of 3e38 still steps finite, so the
  // drives take any value that is not negative.
  r.field("angularXDrive", &ConfigurableJoint::angularXDrive);
  r.field("angularYZDrive", &ConfigurableJoint::angularYZDrive);
  r.field("lockPosition", &ConfigurableJoint::lockPosition);
  r.field("startRotation", &ConfigurableJoint::startRotation);
  r.field("linearLimitAxis", &ConfigurableJoint::linearLimitAxis).range(-kDir, kDir);
  // Any band works: one wider than the world is no band.
  r.field("linearLimit", &ConfigurableJoint::linearLimit);
}

// ---- world start and stop ---------------------------------------------------

namespace {
std::unique_ptr<physics::World> gOwned;
}

void startPhysics(const PhysicsSettings& settings) {
  // Ends a running world first, so at most one is owned here and a second start replaces it.
  stopPhysics();
  gOwned = std::make_unique<physics::World>(settings);
  physics::setActiveWorld(gOwned.get());
  Engine::get().setPhysics(gOwned.get(), &checkPhysicsStateFinite);
}

void stopPhysics() {
  if (!gOwned) return;
  // The engine and the active-world pointer let go before the world is destroyed, so nothing
  // reached through them during the teardown meets a half-destroyed world. Calling this with no
  // world does nothing.
  Engine::get().setPhysics(nullptr);
  physics::setActiveWorld(nullptr);
  gOwned.reset();
}

void registerPhysicsComponents() {
  registerComponent<RigidBody>("RigidBody");
  registerComponent<Collider>("Collider");
  registerComponent<ConfigurableJoint>("ConfigurableJoint");
}

// Counted afresh by walking the world's lists on each call, so the cost grows with the scene.
// Without an active world the default stats come back.
PhysicsStats physicsStats() {
  PhysicsStats s;
  physics::World* w = activeWorld();
  if (!w) return s;
  for (auto* b : w->bodies()) {
    // The list can hold bodies that are not in the simulation at the moment; they count neither as
    // bodies nor as awake.
    if (!b->inWorld) continue;
    ++s.bodies;
    if (b->body->isActive()) ++s.awakeBodies;
  }
  for (auto* c : w->colliders()) s.colliders += c->world == w ? 1 : 0;
  for (auto* j : w->joints()) s.joints += j->built() ? 1 : 0;
  // Bullet can keep a manifold for a pair whose bounds overlap without touching, so this is not a
  // count of contacts.
  s.narrowphasePairs = w->dynamics().getDispatcher()->getNumManifolds();
  return s;
}

}  // namespace rr
