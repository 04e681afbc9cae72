// A ferris wheel: turns its object 2 degrees about its own z axis every
// frame (a rate per frame, not per second: a slower game turns it slower).
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class donmeDolap : public Component {
 public:
  static constexpr float kDegreesPerFrame = 2;

  void onFrame() override { transform().rotate({0, 0, kDegreesPerFrame}); }

  static void reflect(Reflect<donmeDolap>&) {}
};

}  // namespace rr
