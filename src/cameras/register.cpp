#include "cameras/register.h"

#include "cameras/CameraController.h"
#include "cameras/LookAtplayer.h"
#include "cameras/ScreenSpot.h"
#include "cameras/camcontrol.h"
#include "cameras/cameraFollow.h"
#include "cameras/orbit_switch.h"
#include "cameras/otherCamFollow.h"

namespace rr {

void registerCamerasComponents() {
  // They move only cameras, the lights that follow the fighters and the
  // arena's screen: a headless run, which draws nothing, skips their steps.
  registerComponent<cameraFollow>("cameraFollow", Steps::WhenDrawn);
  registerComponent<otherCamFollow>("otherCamFollow", Steps::WhenDrawn);
  registerComponent<LookAtplayer>("LookAtplayer", Steps::WhenDrawn);
  registerComponent<CameraController>("CameraController", Steps::WhenDrawn);
  registerComponent<camcontrol>("camcontrol", Steps::WhenDrawn);
  registerComponent<orbitSwitch>("orbitSwitch", Steps::WhenDrawn);
  registerComponent<ScreenSpot>("ScreenSpot", Steps::WhenDrawn);
}

}  // namespace rr
