// Writes, once per second of game time, where a fighter's head and root are
// to the event stream (--events): a "fighter" line named after its body
// object. Sits on the fighter's root object; a run can be followed and
// compared from these lines alone.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class FighterSampler : public Component {
 public:
  SceneObject* body = nullptr;  // its name labels the line ("Tov_BodyP1")
  Transform* head = nullptr;
  Transform* root = nullptr;
  float interval = 1;  // game seconds between lines

  void onCreate() override;
  void onFrame() override;
  static void reflect(Reflect<FighterSampler>& r);

 private:
  double next_ = 0;  // game time of the next line
};

}  // namespace rr
