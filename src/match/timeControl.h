// The game speed applier: sets the engine's time scale to the stored game
// speed ("whatspeed") and the physics step to time scale × 0.02 s, so that
// physics keeps 50 steps a second of real time at any speed. One instance
// lives from the first scene that holds one to the end of the game; copies
// that later scenes bring apply the speed once more and remove themselves.
// Every scene the game shows holds one, and the one that lives on stores
// speed 1 when the game quits, whichever scene it quits from: every launch
// starts at normal speed.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class timeControl : public Component {
 public:
  // Physics step per unit of time scale: 0.02 s at normal speed, 50 steps a
  // second of real time at any speed.
  static constexpr float kStepPerTimeScale = 0.02f;

  float fixedtime = 0;   // physics step read at the first frame, after the speed was applied
  float actualTime = 0;  // time scale read at the same moment
  // The game speed last read from the stored preferences.
  static inline float currentTime = 1;

  // Applies the stored game speed: time scale and physics step.
  static void FindTime();
  // The same, for the match controller's setTime.
  static void findtime() { FindTime(); }

  void onStart() override;
  void onQuit() override;
  static void reflect(Reflect<timeControl>& r);
};

}  // namespace rr
