// The computer fighter's brain as the match controller sees it: it is told
// when the fight starts. A stand-in until the computer fighter's own work
// gives it its position and punch loops.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class botController;

class botControl : public Component {
 public:
  botController* bot = nullptr;  // the fighter this brain drives

  // The fight starts (or continues after a pause).
  void startFight() {}

  static void reflect(Reflect<botControl>& r);
};

}  // namespace rr
