#include "cameras/orbit_switch.h"

#include "cameras/CameraController.h"

#include "platform/input/input.h"

namespace rr {

void orbitSwitch::onStart() {
  if (camera) {
    restPosition_ = camera->position();
    restRotation_ = camera->rotation();
  }
}

void orbitSwitch::onFrame() {
  if (!orbit || !Input::getKeyDown(key)) return;
  const bool on = !orbit->enabled();
  orbit->setEnabled(on);
  // The orbit camera locks the cursor at its first frame only: do it each time.
  Input::setCursorLocked(on);
  Input::setCursorVisible(!on);
  if (!on && camera) camera->setPositionAndRotation(restPosition_, restRotation_);
}

void orbitSwitch::reflect(Reflect<orbitSwitch>& r) {
  r.field("key", &orbitSwitch::key).field("orbit", &orbitSwitch::orbit).field("camera", &orbitSwitch::camera);
}

}  // namespace rr
