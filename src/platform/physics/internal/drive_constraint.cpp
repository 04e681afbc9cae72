/*
 * Turns a joint into rows for Bullet's sequential impulse solver and carries their impulses from
 * one internal step to the next. In each step prepareSolve advances the step counter, then the
 * base convertJoints has each DriveConstraint count and fill its rows. DriveSolver then applies
 * the fixed rows once, removes them from the pool and seeds the remaining drive rows from the step
 * before. After the iterations, solveGroupCacheFriendlyFinish hands the final impulses back to
 * their constraints. The two classes rely on one row order: anchor rows first, then the active
 * axes in order.
 */
#include "platform/physics/internal/drive_constraint.h"

#include <algorithm>
#include <cmath>

namespace rr::physics {

// For a quarter turn about z, q is (0, 0, 0.707, 0.707), so s = 0.707, the angle is 2 atan2(0.707,
// 0.707) = 1.571 and the result is (0, 0, 1.571).
btVector3 rotationVector(btQuaternion q) {
  q.normalize();
  // q and -q are the same rotation; keeping w at or above 0 limits the angle to pi, so a drive
  // turns the short way round.
  if (q.w() < 0) q = btQuaternion(-q.x(), -q.y(), -q.z(), -q.w());
  btVector3 v(q.x(), q.y(), q.z());
  btScalar s = v.length();
  // Also keeps the division by s below away from zero.
  if (s < btScalar(1e-6)) return v * btScalar(2);  // small angle: 2 sin(a/2) ~ a
  btScalar angle = btScalar(2) * std::atan2(s, q.w());
  return v * (angle / s);
}

// Without a parent, Bullet's shared fixed body fills the second slot, so m_rbB can be read either
// way; world_ records that its rotation must be ignored.
DriveConstraint::DriveConstraint(btRigidBody& child, btRigidBody* parent, const btQuaternion& childFrame,
                                 const btQuaternion& parentFrame)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, child, parent ? *parent : getFixedBody()),
      childFrame_(childFrame),
      parentFrame_(parentFrame),
      world_(parent == nullptr) {
  setUserConstraintType(kUserType);
}

btVector3 DriveConstraint::rotationError() const {
  btQuaternion jc = m_rbA.getOrientation() * childFrame_;
  btQuaternion parentRot = world_ ? btQuaternion::getIdentity() : m_rbB.getOrientation();
  btQuaternion jt = parentRot * parentFrame_ * target_;
  return rotationVector(jc * jt.inverse());
}

// The count must match what getInfo2 writes, so the anchor and drives must not change between the
// two calls. The largest set is 3 + 1 + 2 = 6 rows, which is kMaxRows.
void DriveConstraint::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = (anchored_ ? 3 : 0) + (active(x_) ? 1 : 0) + (active(yz_) ? 2 : 0);
  info->nub = 0;
}

void DriveConstraint::anchorRows(btConstraintInfo2* info) const {
  // Rows 0-2: the child's pivot follows the parent's, with the world's ERP.
  const int rs = info->rowskip;
  const btTransform& ta = m_rbA.getCenterOfMassTransform();
  const btTransform& tb = m_rbB.getCenterOfMassTransform();
  info->m_J1linearAxis[0] = 1;
  info->m_J1linearAxis[rs + 1] = 1;
  info->m_J1linearAxis[2 * rs + 2] = 1;
  btVector3 a1 = ta.getBasis() * pivotA_;
  // The pivot's velocity is v + w x r, which equals v - r x w, hence the negated arm for the
  // child; the parent's side is subtracted, so its arm keeps its sign.
  btVector3 a1neg = -a1;
  a1neg.getSkewSymmetricMatrix(reinterpret_cast<btVector3*>(info->m_J1angularAxis),
                               reinterpret_cast<btVector3*>(info->m_J1angularAxis + rs),
                               reinterpret_cast<btVector3*>(info->m_J1angularAxis + 2 * rs));
  info->m_J2linearAxis[0] = -1;
  info->m_J2linearAxis[rs + 1] = -1;
  info->m_J2linearAxis[2 * rs + 2] = -1;
  btVector3 a2 = tb.getBasis() * pivotB_;
  a2.getSkewSymmetricMatrix(reinterpret_cast<btVector3*>(info->m_J2angularAxis),
                            reinterpret_cast<btVector3*>(info->m_J2angularAxis + rs),
                            reinterpret_cast<btVector3*>(info->m_J2angularAxis + 2 * rs));
  // Turns a gap into a correcting speed: at 100 steps a second and an ERP of 0.2, a gap of 0.01
  // asks for 0.2 per second.
  const btScalar k = info->fps * info->erp;
  for (int j = 0; j < 3; ++j)
    info->m_constraintError[j * rs] = k * (a2[j] + tb.getOrigin()[j] - a1[j] - ta.getOrigin()[j]);
}

void DriveConstraint::getInfo2(btConstraintInfo2* info) {
  if (anchored_) anchorRows(info);
  const btScalar h = btScalar(1) / info->fps;
  btQuaternion jc = m_rbA.getOrientation() * childFrame_;
  btQuaternion parentRot = world_ ? btQuaternion::getIdentity() : m_rbB.getOrientation();
  btQuaternion jt = parentRot * parentFrame_ * target_;
  btVector3 e = rotationVector(jc * jt.inverse());
  btVector3 wRel = m_rbA.getAngularVelocity();
  if (!world_) wRel -= m_rbB.getAngularVelocity();
  const btMatrix3x3& invA = m_rbA.getInvInertiaTensorWorld();
  btMatrix3x3 basis(jt);

  // Advances only past active axes, so the rows stay contiguous when a drive is off.
  int row = anchored_ ? 3 : 0;
  uint32_t layout = anchored_ ? 1 : 0;
  for (int axis = 0; axis < 3; ++axis) {
    const DriveParams& p = axis == 0 ? x_ : yz_;
    if (!active(p)) continue;
    btVector3 n = basis.getColumn(axis);
    const int s = row * info->rowskip;
    info->m_J1angularAxis[s + 0] = n.x();
    info->m_J1angularAxis[s + 1] = n.y();
    info->m_J1angularAxis[s + 2] = n.z();
    if (info->m_J2angularAxis) {
      info->m_J2angularAxis[s + 0] = -n.x();
      info->m_J2angularAxis[s + 1] = -n.y();
      info->m_J2angularAxis[s + 2] = -n.z();
    }
    // Spin change about n per unit of angular impulse, summed over both bodies.
    btScalar a = n.dot(invA * n);
    if (!world_) a += n.dot(m_rbB.getInvInertiaTensorWorld() * n);
    const btScalar en = n.dot(e);
    const btScalar limit = p.maxForce * h;
    const btScalar g = h * h * p.spring + h * p.damper;
    // With h = 0.01, spring 1000, damper 20 and a = 10, g is 0.3 and g * a is 3: implicit, with
    // ERP 1/3 and CFM 1/3. With a = 5 it is 1.5: explicit. Below 2 the damper's impulse, taken
    // alone, cannot reverse the spin into a larger one.
    if (g * a >= btScalar(2)) {
      const btScalar erp = h * p.spring / (h * p.spring + p.damper);
      info->m_constraintError[s] = -erp * en / h;
      info->cfm[s] = btScalar(1) / (g * a);
      info->m_lowerLimit[s] = -limit;
      info->m_upperLimit[s] = limit;
      layout |= 1u << (1 + 2 * axis);
    } else {
      btScalar impulse = h * (-p.spring * en - p.damper * n.dot(wRel));
      // Needs maxForce >= 0, or the lower bound would exceed the upper.
      impulse = std::clamp(impulse, -limit, limit);
      info->m_constraintError[s] = 0;
      info->cfm[s] = 0;
      info->m_lowerLimit[s] = impulse;
      info->m_upperLimit[s] = impulse;
      layout |= 2u << (1 + 2 * axis);
    }
    ++row;
  }
  // layout_ starts with all bits set, which no row set produces, so the first call always lands
  // here. The base convertJoints calls getInfo2 before DriveSolver asks for kept impulses, so
  // stale ones are dropped in time.
  if (layout != layout_) {
    layout_ = layout;
    keptStep_ = 0;  // the kept impulses belong to other rows
  }
}

// ---- solver ----------------------------------------------------------------

namespace {

void applyRowImpulse(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row, btScalar impulse) {
  // As the solver applies a row's impulse in its iterations.
  a.internalApplyImpulse(row.m_contactNormal1 * a.internalGetInvMass(), row.m_angularComponentA, impulse);
  b.internalApplyImpulse(row.m_contactNormal2 * b.internalGetInvMass(), row.m_angularComponentB, impulse);
}

}  // namespace

// The first step is numbered 1, which leaves 0 free to mean that nothing is kept.
void DriveSolver::prepareSolve(int numBodies, int numManifolds) {
  btSequentialImpulseConstraintSolver::prepareSolve(numBodies, numManifolds);
  ++step_;  // once per internal step, before its islands are solved
}

// Compacts the pool in place: write never passes read, so no unread row is overwritten. owners_
// grows in step with it and stores the row's index within its constraint, which stays the same
// when earlier rows are dropped.
void DriveSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
  btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, info);
  const bool warm = (info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0;
  btConstraintArray& pool = m_tmpSolverNonContactConstraintPool;
  owners_.clear();
  int read = 0, write = 0;
  for (int i = 0; i < numConstraints; ++i) {
    const int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
    DriveConstraint* drive = DriveConstraint::of(constraints[i]);
    for (int r = 0; r < rows; ++r, ++read) {
      btSolverConstraint& row = pool[read];
      btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
      btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
      if (row.m_lowerLimit == row.m_upperLimit) {
        // Fixed impulse: what the iterations would clamp the row to at once.
        if (row.m_lowerLimit != 0) applyRowImpulse(a, b, row, row.m_lowerLimit);
        continue;
      }
      if (drive && warm) {
        // An impulse of 2 kept at h = 0.01 becomes 1 at h = 0.005, and 0.85 after a factor of
        // 0.85.
        btScalar start = drive->keptImpulse(r, step_, info.m_timeStep) * info.m_warmstartingFactor;
        start = std::clamp(start, row.m_lowerLimit, row.m_upperLimit);
        if (start != 0) {
          // The iterations clamp the accumulated impulse, so this total and the body velocities
          // must start from the same value.
          row.m_appliedImpulse = start;
          applyRowImpulse(a, b, row, start);
        }
      }
      if (write != read) pool[write] = row;
      owners_.push_back({drive, r});
      ++write;
    }
  }
  pool.resizeNoInitialize(write);
}

btScalar DriveSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                    const btContactSolverInfo& info) {
  // Has to read the pool before the base call, which empties it.
  const btConstraintArray& pool = m_tmpSolverNonContactConstraintPool;
  const size_t n = std::min(owners_.size(), size_t(pool.size()));
  for (size_t j = 0; j < n; ++j)
    if (DriveConstraint* d = owners_[j].drive)
      d->keepImpulse(owners_[j].row, pool[int(j)].m_appliedImpulse, step_, info.m_timeStep);
  owners_.clear();
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

}  // namespace rr::physics
