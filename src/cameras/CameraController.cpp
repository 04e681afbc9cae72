/*
 * Moves a camera after TovRoot, either orbiting it at a set distance or chasing it by an offset,
 * as rotateCamera chooses. Each frame passes the angles to OrbitAngles::turn, while the camera
 * itself moves only in the physics step.
 */
#include "cameras/CameraController.h"

#include "cameras/orbit_camera.h"
#include "frame/bounds.h"
#include "platform/content/loader.h"
#include "platform/math/mathf.h"
#include "platform/render/components.h"

namespace rr {

void CameraController::onStart() { OrbitAngles::start(cam, offset); }

void CameraController::onFrame() { OrbitAngles::turn(currentX, currentY, rotateSpeed, minAngle, maxAngle); }

void CameraController::onPhysicsStep() {
  if (!cam || !TovRoot) return;
  if (rotateCamera) {
    // With both angles 0 and distance 5, the goal is TovRoot's position plus (0, 0, -5).
    dir = Vec3{0, 0, -distance};
    rotation = Quat::euler(-currentY, currentX, 0);
    Transform& t = cam->transform();
    // Each physics step covers the fraction smoothness of the way left: 0 stays put, 0.5 halves
    // the gap, 1 jumps to the goal.
    t.setPosition(lerp(t.position(), TovRoot->position() + rotation * dir, clamp01(smoothness)));
    // Aimed after the move, so the view is right for the new position.
    t.lookAt(TovRoot->position());
  } else {
    OrbitAngles::chase(*cam, *TovRoot, offset, smoothness);
  }
}

void CameraController::reflect(Reflect<CameraController>& r) {
  using T = CameraController;
  r.field("TovRoot", &T::TovRoot)
      .field("distance", &T::distance)
      .range(0, ContentLimits::kMaxPosition)
      .field("smoothness", &T::smoothness)
      .range(0, 1)
      .field("rotateCamera", &T::rotateCamera)
      .field("rotateSpeed", &T::rotateSpeed)
      .range(-100, 100)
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
