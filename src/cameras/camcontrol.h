// Pivot variant of the orbit camera: with `rotateCamera` the object it is on
// (a pivot, with the camera hung below it) follows the fighter's root and
// turns under the mouse; the camera itself is not moved. Without, it chases
// the root as CameraController does.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"

namespace rr {

class Camera;

class camcontrol : public Component {
 public:
  Vec3 targetpos;  // declared for content; not used
  Transform* TovRoot = nullptr;
  float distance = 10;
  float smoothness = 0.15f;
  bool rotateCamera = true;
  float rotateSpeed = 5;
  float rotlerp = 0.15f;  // pivot turn rate per second of physics
  float minAngle = -45;
  float maxAngle = -10;
  Camera* cam = nullptr;
  float currentX = 0, currentY = 0;
  Quat rotation;
  Vec3 dir;
  Vec3 offset;

  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;

  static void reflect(Reflect<camcontrol>& r);
};

}  // namespace rr
