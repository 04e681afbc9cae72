// A propeller: spins its object 10 degrees about its own x axis every frame
// (a rate per frame, not per second).
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class pervaneKontrol : public Component {
 public:
  static constexpr float kDegreesPerFrame = 10;

  void onFrame() override { transform().rotate({kDegreesPerFrame, 0, 0}); }

  static void reflect(Reflect<pervaneKontrol>&) {}
};

}  // namespace rr
