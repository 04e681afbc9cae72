// Keeps a piece of scenery moving in one of two ways:
// - a spinner turns about its own z axis by `randomfloat` degrees every
//   frame, a rate drawn once, at its first frame, from `minrotate` to
//   `maxrotate` (both included), so a row of them does not turn in step;
// - a boat (`isboat`) rocks about the world's forward axis (0, 0, 1),
//   between -7 and +8 degrees on a triangle wave of game time × `frequency`
//   that climbs for 15 units and falls for 15. The boat's world rotation is
//   set outright each frame, so it cannot also be turned some other way.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class rotatescript : public Component {
 public:
  float frequency = 0;  // rocking speed factor
  bool isboat = false;
  float maxrotate = 0;  // range of the spin draw, degrees per frame
  float minrotate = 0;

  float spinPerFrame() const { return randomfloat; }
  // The boat's angle (degrees) about the world forward axis at game time t.
  static float rockAngle(float t, float frequency);

  void onStart() override;
  void onFrame() override;

  static void reflect(Reflect<rotatescript>& r);

 private:
  float randomfloat = 0;
};

}  // namespace rr
