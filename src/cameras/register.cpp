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
  registerComponent<cameraFollow>("cameraFollow");
  registerComponent<otherCamFollow>("otherCamFollow");
  registerComponent<LookAtplayer>("LookAtplayer");
  registerComponent<CameraController>("CameraController");
  registerComponent<camcontrol>("camcontrol");
  registerComponent<orbitSwitch>("orbitSwitch");
  registerComponent<ScreenSpot>("ScreenSpot");
}

}  // namespace rr
