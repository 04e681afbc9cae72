// A configurable joint as one Bullet constraint: an optional ball anchor
// (three linear rows, as Bullet's point-to-point constraint) and the angular
// drive, three angular rows that pull the child's joint frame towards the
// parent's joint frame turned by the target rotation, as an implicit
// spring-damper. One constraint per joint keeps the solver's per-constraint
// work down.
//
// Internal to the physics layer (it names Bullet types); game code never
// includes it. The benchmark's bare Bullet world uses it directly.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace rr::physics {

// One row of a joint as its constraint gives it to the solver: the
// Jacobian's parts (the parent's linear part is the child's, negated), the
// row's error as a velocity, its constraint force mixing and impulse bounds.
// Bounds that are equal make a fixed impulse (applied once, not solved).
struct JointRow {
  btVector3 linear{0, 0, 0};  // the child's linear part
  btVector3 angularA{0, 0, 0}, angularB{0, 0, 0};
  btScalar error = 0;
  btScalar cfm = 0;
  btScalar lower = -SIMD_INFINITY, upper = SIMD_INFINITY;
};

struct DriveParams {
  btScalar spring = 0;
  btScalar damper = 0;
  btScalar maxForce = std::numeric_limits<btScalar>::infinity();
  bool operator==(const DriveParams& o) const {
    return spring == o.spring && damper == o.damper && maxForce == o.maxForce;
  }
};

// Rows, with h the internal step, k the spring, d the damper, e the rotation
// vector of childFrame * (parentFrame * target)^-1 and, per axis n of the
// target frame, A = n . (Ic^-1 + Ip^-1) . n:
//  - stiff enough for the solver ((h^2 k + h d) A >= 2): an implicit
//    spring-damper row, ERP = hk / (hk + d), CFM = 1 / ((h^2 k + h d) A),
//    error -ERP e_n / h, impulse bounds +-maxForce h;
//  - softer: an explicit impulse h (-k e_n - d w_n), clamped to
//    +-maxForce h, applied as a row whose bounds are that impulse.
// Axis 0 (the joint's x) takes the X drive, axes 1 and 2 the YZ drive.
//
// The constraint keeps each row's impulse of the last internal step it was
// solved in, for BatchSolver's warm start. A change of its row set (anchor
// on or off, a drive switched on or off, a row turning from implicit to
// explicit or back) drops them: a kept impulse belongs to its row.
class DriveConstraint final : public btTypedConstraint {
 public:
  static constexpr int kMaxRows = 6;
  // Marks our constraints among Bullet's, for BatchSolver.
  static constexpr int kUserType = 0x52524456;
  static DriveConstraint* of(btTypedConstraint* c) {
    return c->getConstraintType() == MAX_CONSTRAINT_TYPE && c->getUserConstraintType() == kUserType
               ? static_cast<DriveConstraint*>(c)
               : nullptr;
  }

  // child: the body that carries the joint; parent: its connected body, or
  // none for a joint against the world. Frames are rotations from each body's
  // centre-of-mass frame (world frame for the world) to the joint frame.
  DriveConstraint(btRigidBody& child, btRigidBody* parent, const btQuaternion& childFrame,
                  const btQuaternion& parentFrame);

  // Holds pivotInChild (child's centre-of-mass frame) on pivotInParent (the
  // parent's frame, or the world).
  void setAnchor(const btVector3& pivotInChild, const btVector3& pivotInParent) {
    pivotA_ = pivotInChild;
    pivotB_ = pivotInParent;
    anchored_ = true;
  }
  bool anchored() const { return anchored_; }
  const btVector3& pivotInChild() const { return pivotA_; }
  const btVector3& pivotInParent() const { return pivotB_; }
  void setTarget(const btQuaternion& unitTarget) { target_ = unitTarget; }
  const btQuaternion& target() const { return target_; }
  void setDrives(const DriveParams& x, const DriveParams& yz) {
    x_ = x;
    yz_ = yz;
  }
  const DriveParams& driveX() const { return x_; }
  const DriveParams& driveYZ() const { return yz_; }
  const btQuaternion& childFrame() const { return childFrame_; }
  const btQuaternion& parentFrame() const { return parentFrame_; }

  // Rotation vector (world) from the target frame to the child's joint frame.
  btVector3 rotationError() const;

  // This step's rows, for an internal step of 1 / fps and the anchor's error
  // reduction erp: the anchor's three (if anchored), then one for each axis
  // whose drive is on. Returns how many (at most kMaxRows).
  int rows(btScalar fps, btScalar erp, JointRow* out) {
    return rows(fps, erp, m_rbA.getOrientation(), m_rbB.getOrientation(), out);
  }
  // The same, with the bodies' orientations given (a solver that has them).
  int rows(btScalar fps, btScalar erp, const btQuaternion& childRotation, const btQuaternion& parentRotation,
           JointRow* out);

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

  // Warm starting (BatchSolver): the impulse row `row` ended internal step
  // `step` with, rescaled to an internal step of length h; 0 when the row was
  // not solved in the step before `step` or the rows changed since.
  btScalar keptImpulse(int row, uint64_t step, btScalar h) const {
    if (keptStep_ == 0 || keptStep_ + 1 != step || row >= kMaxRows) return 0;
    return keptRows_[row] * (h / keptH_);
  }
  void keepImpulse(int row, btScalar impulse, uint64_t step, btScalar h) {
    if (row >= kMaxRows) return;
    if (keptStep_ != step) {
      // First row of a new step: rows this step does not solve start at 0.
      for (btScalar& k : keptRows_) k = 0;
      keptStep_ = step;
      keptH_ = h;
    }
    keptRows_[row] = impulse;
  }

 private:
  static bool active(const DriveParams& p) { return p.spring > 0 || p.damper > 0; }
  void anchorRows(btScalar fps, btScalar erp, JointRow* out) const;
  btQuaternion childFrame_, parentFrame_;
  btVector3 pivotA_{0, 0, 0}, pivotB_{0, 0, 0};
  bool anchored_ = false;
  btQuaternion target_{0, 0, 0, 1};
  DriveParams x_, yz_;
  bool world_;
  // Row set of the last getInfo2: anchor bit, then two bits per angular axis
  // (0 off, 1 implicit, 2 explicit).
  uint32_t layout_ = ~0u;
  btScalar keptRows_[kMaxRows] = {};
  uint64_t keptStep_ = 0;  // internal step the kept impulses ended (0: none)
  btScalar keptH_ = 1;
};

// Rotation vector (axis times angle, shortest arc) of a unit quaternion.
btVector3 rotationVector(btQuaternion q);

}  // namespace rr::physics
