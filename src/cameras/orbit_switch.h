// A key that switches an orbit camera on and off (the Sandbox's "o"): on, the
// orbit camera turns the main camera about its fighter under the mouse, with
// the cursor locked and hidden; off again, the cursor is free for the
// on-screen buttons and the camera is back where it stood.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"

namespace rr {

class CameraController;

class orbitSwitch : public Component {
 public:
  std::string key = "o";
  CameraController* orbit = nullptr;  // off (disabled) in content at the start
  Transform* camera = nullptr;        // put back when the orbit goes off

  void onStart() override;
  void onFrame() override;
  static void reflect(Reflect<orbitSwitch>& r);

 private:
  Vec3 restPosition_;
  Quat restRotation_;
};

}  // namespace rr
