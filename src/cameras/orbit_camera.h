// What the two orbit cameras of a fighter share: the mouse turns them about
// the followed fighter's root. The first frame locks and hides the cursor and
// takes the main camera; each frame adds the mouse axes × `rotateSpeed` to
// the angles, the pitch held within `minAngle`..`maxAngle` degrees.
#pragma once

#include "platform/core/object.h"
#include "platform/math/vec.h"

namespace rr {

class Camera;

struct OrbitAngles {
  static void start(Camera*& cam, Vec3& offset);
  static void turn(float& currentX, float& currentY, float rotateSpeed, float minAngle, float maxAngle);
  // The branch without rotation: the camera moves towards root + offset by
  // `smoothness` and turns towards the root by the same fraction.
  static void chase(Camera& cam, const Transform& root, Vec3 offset, float smoothness);
};

}  // namespace rr
