// Sits on each fist of a player fighter; a plain holder of content values.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class TovController;

class HandContact : public Component {
 public:
  TovController* Tov_Player = nullptr;
  bool Left = false;  // this is the left hand
  bool hasJoint = false;

  static void reflect(Reflect<HandContact>& r);
};

}  // namespace rr
