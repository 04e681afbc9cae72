// The fight cameras' component classes.
#pragma once

namespace rr {

// Registers cameraFollow, otherCamFollow, LookAtplayer, CameraController and
// camcontrol.
void registerCamerasComponents();

}  // namespace rr
