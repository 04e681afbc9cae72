// A gun of the scenery: every `interval` seconds of game time (the first
// shot `firstDelay` after it is shown) it takes the next hidden bullet of
// its pool, puts it at the muzzle, shows it and sends it along the muzzle's
// forward axis at `speed` m/s. A bullet that is still flying is left alone;
// when the whole pool is in flight the shot is skipped. The bullets hide
// themselves (Mermi, Enemy_Bullet_Script), which returns them to the pool.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class bulletLauncher : public Component {
 public:
  std::vector<SceneObject*> bullets;  // the pool, hidden to start with
  Transform* muzzle = nullptr;        // none: the launcher's own transform
  float speed = 12;                   // m/s
  float interval = 2.5f;              // s of game time between shots
  float firstDelay = 1;               // s from being shown to the first shot

  int shots = 0;  // bullets sent so far

  void onEnable() override;
  // Sends the next hidden bullet of the pool; false when none is hidden.
  bool fire();

  static void reflect(Reflect<bulletLauncher>& r);

 private:
  Sequence firing();
  size_t next_ = 0;
};

}  // namespace rr
