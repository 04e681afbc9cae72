/*
 * Holds no state of its own: the camera pointer, offset and angles belong to the caller and are
 * changed through references.
 */
#include "cameras/orbit_camera.h"

#include "frame/names.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/components.h"

namespace rr {

void OrbitAngles::start(Camera*& cam, Vec3& offset) {
  Input::setCursorLocked(true);
  Input::setCursorVisible(false);
  cam = Camera::main();
  // The offset is the camera's starting position itself, not its distance from the root.
  if (cam) offset = cam->transform().position();
}

void OrbitAngles::turn(float& currentX, float& currentY, float rotateSpeed, float minAngle, float maxAngle) {
  currentX += Input::getAxis(names::kMouseX) * rotateSpeed;
  currentY += Input::getAxis(names::kMouseY) * rotateSpeed;
  currentY = clamp(currentY, minAngle, maxAngle);
}

void OrbitAngles::chase(Camera& cam, const Transform& root, Vec3 offset, float smoothness) {
  Transform& t = cam.transform();
  // The look direction is taken before the move below, so the turn aims from the old position.
  Quat target = Quat::lookRotation(root.position() - t.position());
  t.setPosition(lerp(t.position(), root.position() + offset, clamp01(smoothness)));
  t.setRotation(slerp(t.rotation(), target, smoothness));
}

}  // namespace rr
