// Sits on a fighter's body; holds content values for the push back into the
// ring and has no behaviour of its own.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"

namespace rr {

class TovController;
class botController;

class BackForceControl : public Component {
 public:
  bool isBot = false;
  bool inBack = false;
  TovController* Tov_Player = nullptr;
  ::rr::botController* bot = nullptr;
  bool check = false;
  SequenceHandle backCor;
  bool inCor = false;
  float waitTimer = 0;
  float waitTime = 0;

  static void reflect(Reflect<BackForceControl>& r);
};

}  // namespace rr
