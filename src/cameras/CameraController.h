// Orbit camera of a single fighter: with `rotateCamera` the main camera
// circles the fighter's root at `distance` under the mouse (yaw free, pitch
// within the angle limits) and looks at it; without, it chases the root at
// the offset it had at the first frame. It moves in the physics step.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"

namespace rr {

class Camera;

class CameraController : public Component {
 public:
  Transform* TovRoot = nullptr;
  float distance = 10;
  float smoothness = 0.15f;
  bool rotateCamera = true;
  float rotateSpeed = 5;
  float minAngle = -45;  // degrees
  float maxAngle = -10;
  Camera* cam = nullptr;             // the main camera, taken at the first frame
  float currentX = 0, currentY = 0;  // degrees
  Quat rotation;
  Vec3 dir;
  Vec3 offset;

  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;

  static void reflect(Reflect<CameraController>& r);
};

}  // namespace rr
