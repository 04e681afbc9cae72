/*
 * Runs the mouse-driven pivot in two stages. Each frame adds mouse movement to currentX and
 * currentY; the physics step then reads those angles to turn the object, or ignores them and
 * chases with cam. The first-frame start must come before any chase, because it fills cam and
 * offset.
 */
#include "cameras/camcontrol.h"

#include "cameras/orbit_camera.h"
#include "frame/bounds.h"
#include "platform/content/loader.h"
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
    // The pitch is negated: the default limits -45..-10 give x angles from 45 down to 10 degrees.
    rotation = Quat::euler(-currentY, currentX, 0);
    Transform& t = transform();
    // A fraction per physics step, not per second: 0.15 closes 15% of the remaining gap each step,
    // so the step length changes the follow speed.
    t.setPosition(lerp(t.position(), TovRoot->position(), clamp01(smoothness)));
    t.setRotation(slerp(t.rotation(), rotation, Time::fixedDeltaTime() * rotlerp));
  } else if (cam) {
    OrbitAngles::chase(*cam, *TovRoot, offset, smoothness);
  }
}

void camcontrol::reflect(Reflect<camcontrol>& r) {
  using T = camcontrol;
  r.field("targetpos", &T::targetpos)
      .range(-ContentLimits::kMaxPosition, ContentLimits::kMaxPosition)
      .field("TovRoot", &T::TovRoot)
      .field("distance", &T::distance)
      .range(0, ContentLimits::kMaxPosition)
      .field("smoothness", &T::smoothness)
      .range(0, 1)
      .field("rotateCamera", &T::rotateCamera)
      .field("rotateSpeed", &T::rotateSpeed)
      .range(-100, 100)
      .field("rotlerp", &T::rotlerp)
      .range(0, GameLimits::kFastestRate)
      .field("minAngle", &T::minAngle)
      .range(-90, 90)
      .field("maxAngle", &T::maxAngle)
      .range(-90, 90)
      .field("cam", &T::cam)
      .field("currentX", &T::currentX)
      .range(-GameLimits::kWholeTurn, GameLimits::kWholeTurn)
      .field("currentY", &T::currentY)
      .range(-90, 90);
}

}  // namespace rr
