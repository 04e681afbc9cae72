// A band across one world direction for a body: a point of the body (its
// pivot) may move freely except along the band's axis, where it stays within
// `halfWidth` of where it was when the band was made. Two one-sided rows:
// each lets the pivot reach its edge within the step and pushes it back (by
// the world's ERP) once past it. Used by a joint against the world whose
// content asks for a linear limit (a fighter's root on the ring's line).
//
// Internal to the physics layer (it names Bullet types).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace rr::physics {

class LineLimit final : public btTypedConstraint {
 public:
  // pivotInBody: in the body's centre-of-mass frame; axis: a world direction.
  LineLimit(btRigidBody& body, const btVector3& pivotInBody, const btVector3& axis, btScalar halfWidth);

  // Where the pivot is along the axis, from the middle of the band.
  btScalar offset() const;

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  btVector3 pivot_;
  btVector3 axis_;
  btScalar middle_;
  btScalar halfWidth_;
};

}  // namespace rr::physics
