// The world's joints: each joint's frames, anchor and drive handed to its
// drive constraint (drive_constraint.h), its line limit, and the groups of
// bodies linked by joints (which never touch each other).
#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "platform/physics/internal/world.h"

namespace rr::physics {

namespace {

btQuaternion unitOrIdentity(Quat q) {
  Quat n = q.normalized();
  if (!n.isFinite()) return btQuaternion::getIdentity();
  return bt(n);
}

DriveParams params(const JointDrive& d) {
  DriveParams p;
  p.spring = std::isfinite(d.positionSpring) ? std::max(0.0f, d.positionSpring) : 0.0f;
  p.damper = std::isfinite(d.positionDamper) ? std::max(0.0f, d.positionDamper) : 0.0f;
  // An infinite force stays, meaning no limit, while NaN becomes 0, a drive that cannot push. An
  // infinite spring or damper becomes 0 instead, which removes that term.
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
  // z is now a unit vector square to x, so this y is one too and the frame is right-handed. Axis
  // and secondary both (0, 1, 0) end with z = (0, 0, -1) and y = (1, 0, 0).
  y = z.cross(x);
  btMatrix3x3 m(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  btQuaternion q;
  m.getRotation(q);
  return q.normalized();
}

}  // namespace

// Targets and drives content or game code changed since the last step go to
// the drive constraints (an unchanged target is not normalised again).
void World::handOverDrives() {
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
}

void World::buildJoint(ConfigurableJoint::Impl* j) {
  ConfigurableJoint& cj = *j->owner;
  RigidBody* own = cj.object().getComponent<RigidBody>();
  if (!own || !own->impl() || own->impl()->world != this) return;
  RigidBody::Impl* child = own->impl();
  RigidBody::Impl* parent = nullptr;
  if (cj.connectedBody) {
    parent = cj.connectedBody->impl();
    // A connected body that is not in this world leaves the joint unbuilt; going on with a null
    // parent would tie the child to the world instead.
    if (!parent || parent->world != this || parent == child) return;
  }
  j->child = child;
  j->parent = parent;

  const btTransform& xc = child->body->getWorldTransform();
  btQuaternion fc = jointFrame(cj.axis, cj.secondaryAxis);
  btQuaternion start = unitOrIdentity(cj.startRotation);
  // Undoing startRotation makes the current pose count as startRotation, so a target equal to it
  // gives no error. With a start of 30 degrees about x and a target of 50, the drive has 20
  // degrees to close.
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
    // The body's transform sits at its centre of mass, hence the shift by com: anchor (0, 1, 0),
    // scale 2 and com (0, 0.5, 0) give (0, 1.5, 0). pivotB is the same world point, so the anchor
    // starts without a gap.
    btVector3 pivotA = bt(scale(cj.anchor, s)) - child->com;
    btVector3 world = xc * pivotA;
    btVector3 pivotB = parent ? parent->body->getWorldTransform().inverse() * world : world;
    j->drive->setAnchor(pivotA, pivotB);
  }
  // false: Bullet does not switch off collisions between the two bodies here; the groups from
  // regroup() do that.
  dynamics_->addConstraint(j->drive.get(), false);
  buildLineLimit(j);
  groupsDirty_ = true;
}

void World::buildLineLimit(ConfigurableJoint::Impl* j) {
  const ConfigurableJoint& cj = *j->owner;
  // Only a joint against the world gets a line limit. The negated test also turns away NaN, while
  // a limit of 0 passes.
  if (j->parent || !(cj.linearLimit >= 0) || !std::isfinite(cj.linearLimit) || !cj.linearLimitAxis.isFinite() ||
      cj.linearLimitAxis.sqrMagnitude() == 0)
    return;
  btVector3 pivot = bt(scale(cj.anchor, cj.transform().lossyScale())) - j->child->com;
  j->line = std::make_unique<LineLimit>(*j->child->body, pivot, bt(cj.linearLimitAxis), cj.linearLimit);
  dynamics_->addConstraint(j->line.get(), false);
}

void World::teardownJoint(ConfigurableJoint::Impl* j) {
  // The dynamics world keeps raw pointers, so each constraint must leave it before reset() frees
  // it.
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
    // The lower index becomes the root, so links only point down and cannot form a loop, and the
    // order of the joints does not matter. Joints 3-1 and 4-3 put bodies 1, 3 and 4 in the group
    // named by the id of bodies_[1].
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

}  // namespace rr::physics
