/*
 * Turns and moves its own object in the physics step, using the angles gathered in the frame step.
 * The physics step needs cam only for the chase; the pivot branch works without it.
 */
#include "cameras/camcontrol.h"

#include "cameras/orbit_camera.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/render/components.h"

namespace rr {

void camcontrol::onStart() { OrbitAngles::start(cam, offset); }

void camcontrol::onFrame() { OrbitAngles::turn(currentX, currentY, rotateSpeed, minAngle, maxAngle); }

void camcontrol::onPhysicsStep() {
  if (!TovRoot) return;
  if (rotateCamera) {
    dir = Vec3{0, 0, -distance};
    rotation = Quat::euler(-currentY, currentX, 0);
    Transform& t = transform();
    // The target is the root itself, with no arm added, and the share closed is per step, whatever
    // the step's length.
    t.setPosition(lerp(t.position(), TovRoot->position(), clamp01(smoothness)));
    // Unlike the position, the turn is scaled by time: at a 0.02 s step, rotlerp 0.15 closes 0.3 %
    // of the remaining angle per step, and rotlerp 5 closes 10 %.
    t.setRotation(slerp(t.rotation(), rotation, Time::fixedDeltaTime() * rotlerp));
  } else if (cam) {
    OrbitAngles::chase(*cam, *TovRoot, offset, smoothness);
  }
}

void camcontrol::reflect(Reflect<camcontrol>& r) {
  using T = camcontrol;
  r.field("targetpos", &T::targetpos)
      .field("TovRoot", &T::TovRoot)
      .field("distance", &T::distance)
      .field("smoothness", &T::smoothness)
      .field("rotateCamera", &T::rotateCamera)
      .field("rotateSpeed", &T::rotateSpeed)
      .field("rotlerp", &T::rotlerp)
      .field("minAngle", &T::minAngle)
      .field("maxAngle", &T::maxAngle)
      .field("cam", &T::cam)
      .field("currentX", &T::currentX)
      .field("currentY", &T::currentY);
}

}  // namespace rr
