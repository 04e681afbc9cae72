// The fight cameras' component classes.
#pragma once

namespace rr {

// Registers cameraFollow, otherCamFollow, LookAtplayer, CameraController and
// camcontrol, and the key that switches an orbit camera.
void registerCamerasComponents();

}  // namespace rr
