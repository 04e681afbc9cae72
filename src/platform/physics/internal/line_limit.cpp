#include "platform/physics/internal/line_limit.h"

#include <limits>

namespace rr::physics {

LineLimit::LineLimit(btRigidBody& body, const btVector3& pivotInBody, const btVector3& axis, btScalar halfWidth)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, body, getFixedBody()),
      pivot_(pivotInBody),
      axis_(axis.length2() > 0 ? axis.normalized() : btVector3(0, 0, 1)),
      middle_(0),
      halfWidth_(halfWidth < 0 ? 0 : halfWidth) {
  middle_ = offset();
}

btScalar LineLimit::offset() const {
  const btTransform& t = m_rbA.getCenterOfMassTransform();
  return axis_.dot(t * pivot_) - middle_;
}

void LineLimit::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = 2;
  info->nub = 0;
}

void LineLimit::getInfo2(btConstraintInfo2* info) {
  const int rs = info->rowskip;
  const btVector3 r = m_rbA.getCenterOfMassTransform().getBasis() * pivot_;
  const btScalar c = offset();
  // Row 0 holds the pivot at or below +halfWidth, row 1 at or above -halfWidth;
  // each only pushes inwards. Inside the band a row lets the pivot come up
  // to its edge within this step and no further; past it, it is pushed back.
  for (int row = 0; row < 2; ++row) {
    const btVector3 n = row == 0 ? axis_ : -axis_;
    const btScalar room = halfWidth_ - (row == 0 ? c : -c);
    const btVector3 ang = r.cross(n);
    for (int k = 0; k < 3; ++k) {
      info->m_J1linearAxis[row * rs + k] = n[k];
      info->m_J1angularAxis[row * rs + k] = ang[k];
    }
    info->m_constraintError[row * rs] = room >= 0 ? info->fps * room : info->fps * info->erp * room;
    info->m_lowerLimit[row * rs] = -std::numeric_limits<btScalar>::infinity();
    info->m_upperLimit[row * rs] = 0;
  }
}

}  // namespace rr::physics
