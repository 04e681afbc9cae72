/*
 * Turns one joint into solver rows: three that hold the child's pivot on the parent's when
 * anchored, then one for each driven axis, pulling the child's joint frame towards its target.
 * getInfo2 copies what rows() produces, so Bullet's solvers and a direct caller of rows() get the
 * same numbers. Bullet asks getInfo1 for the count first, and that count must equal what rows()
 * returns. rows() also compares the row set with the previous one and drops the kept impulses when
 * it differs.
 */
#include "platform/physics/internal/drive_constraint.h"

#include <algorithm>
#include <cmath>

namespace rr::physics {

btVector3 rotationVector(btQuaternion q) {
  q.normalize();
  // q and -q are the same turn, and w >= 0 picks the shorter way round. 270 degrees about z has w
  // = -0.71 and comes out as 90 degrees about -z.
  if (q.w() < 0) q = btQuaternion(-q.x(), -q.y(), -q.z(), -q.w());
  btVector3 v(q.x(), q.y(), q.z());
  btScalar s = v.length();
  if (s < btScalar(1e-6)) return v * btScalar(2);  // small angle: 2 sin(a/2) ~ a
  btScalar angle = btScalar(2) * std::atan2(s, q.w());
  return v * (angle / s);
}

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

void DriveConstraint::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = (anchored_ ? 3 : 0) + (active(x_) ? 1 : 0) + (active(yz_) ? 2 : 0);
  info->nub = 0;
}

void DriveConstraint::anchorRows(btScalar fps, btScalar erp, JointRow* out) const {
  // Rows 0-2: the child's pivot follows the parent's, with the world's ERP.
  const btTransform& ta = m_rbA.getCenterOfMassTransform();
  const btTransform& tb = m_rbB.getCenterOfMassTransform();
  const btVector3 a1 = ta.getBasis() * pivotA_;
  const btVector3 a2 = tb.getBasis() * pivotB_;
  btVector3 s1[3], s2[3];
  (-a1).getSkewSymmetricMatrix(&s1[0], &s1[1], &s1[2]);
  a2.getSkewSymmetricMatrix(&s2[0], &s2[1], &s2[2]);
  // Turns a gap into a closing speed: with fps 60 and erp 0.2, k is 12, so a gap of 0.01 asks for
  // 0.12, which closes a fifth of it in one step.
  const btScalar k = fps * erp;
  for (int j = 0; j < 3; ++j) {
    JointRow& r = out[j];
    r.linear.setValue(j == 0, j == 1, j == 2);
    r.angularA = s1[j];
    r.angularB = s2[j];
    r.error = k * (a2[j] + tb.getOrigin()[j] - a1[j] - ta.getOrigin()[j]);
    r.cfm = 0;
    r.lower = -SIMD_INFINITY;
    r.upper = SIMD_INFINITY;
  }
}

int DriveConstraint::rows(btScalar fps, btScalar erp, const btQuaternion& childRotation,
                          const btQuaternion& parentRotation, JointRow* out) {
  if (anchored_) anchorRows(fps, erp, out);
  const btScalar h = btScalar(1) / fps;
  int row = anchored_ ? 3 : 0;
  uint32_t layout = anchored_ ? 1 : 0;
  if (active(x_) || active(yz_)) {
    btQuaternion jc = childRotation * childFrame_;
    btQuaternion parentRot = world_ ? btQuaternion::getIdentity() : parentRotation;
    btQuaternion jt = parentRot * parentFrame_ * target_;
    // With the target's inverse on the right, the error is in world axes, like the angular
    // velocities and inverse inertias below.
    btVector3 e = rotationVector(jc * jt.inverse());
    btVector3 wRel = m_rbA.getAngularVelocity();
    if (!world_) wRel -= m_rbB.getAngularVelocity();
    const btMatrix3x3& invA = m_rbA.getInvInertiaTensorWorld();
    btMatrix3x3 basis(jt);
    for (int axis = 0; axis < 3; ++axis) {
      const DriveParams& p = axis == 0 ? x_ : yz_;
      if (!active(p)) continue;
      JointRow& r = out[row++];
      const btVector3 n = basis.getColumn(axis);
      r.linear.setZero();
      r.angularA = n;
      r.angularB = -n;
      btScalar a = n.dot(invA * n);
      if (!world_) a += n.dot(m_rbB.getInvInertiaTensorWorld() * n);
      const btScalar en = n.dot(e);
      const btScalar limit = p.maxForce * h;
      const btScalar g = h * h * p.spring + h * p.damper;
      // With h = 0.01, spring 1000 and damper 10, g is 0.2. If a is 20, g * a is 4: erpDrive 0.5,
      // cfm 0.25, and en = 0.1 gives error -5. If a is 5, g * a is 1, and the same en at rest
      // gives a fixed impulse of -1.
      if (g * a >= btScalar(2)) {
        const btScalar erpDrive = h * p.spring / (h * p.spring + p.damper);
        r.error = -erpDrive * en / h;
        r.cfm = btScalar(1) / (g * a);
        r.lower = -limit;
        r.upper = limit;
        layout |= 1u << (1 + 2 * axis);
      } else {
        btScalar impulse = h * (-p.spring * en - p.damper * n.dot(wRel));
        impulse = std::clamp(impulse, -limit, limit);
        r.error = 0;
        r.cfm = 0;
        r.lower = impulse;
        r.upper = impulse;
        layout |= 2u << (1 + 2 * axis);
      }
    }
  }
  // Anchored with three implicit axes, layout is 1 + 2 + 8 + 32 = 43; the last axis turning
  // explicit makes it 75. Both have six rows, so a row count would not show the change.
  if (layout != layout_) {
    layout_ = layout;
    keptStep_ = 0;  // the kept impulses belong to other rows
  }
  return row;
}

void DriveConstraint::getInfo2(btConstraintInfo2* info) {
  // The same rows for Bullet's own solvers.
  JointRow rows_[kMaxRows];
  const int n = rows(info->fps, info->erp, rows_);
  for (int j = 0; j < n; ++j) {
    const JointRow& r = rows_[j];
    const int s = j * info->rowskip;
    for (int k = 0; k < 3; ++k) {
      info->m_J1linearAxis[s + k] = r.linear[k];
      info->m_J1angularAxis[s + k] = r.angularA[k];
      if (info->m_J2linearAxis) info->m_J2linearAxis[s + k] = -r.linear[k];
      if (info->m_J2angularAxis) info->m_J2angularAxis[s + k] = r.angularB[k];
    }
    info->m_constraintError[s] = r.error;
    info->cfm[s] = r.cfm;
    info->m_lowerLimit[s] = r.lower;
    info->m_upperLimit[s] = r.upper;
  }
}

}  // namespace rr::physics
