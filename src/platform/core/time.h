// Game time and real time as the frame loop advances them.
#pragma once

#include <cstdint>

namespace rr {

class Time {
 public:
  // Tick length in game time (1/60 s times the time scale); inside a
  // physics step, the step length.
  static float deltaTime();
  static float unscaledDeltaTime();  // the tick's real length
  // Physics step length in game seconds; 0 means no physics steps.
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float s);
  // 0 freezes game time (and physics) while real time goes on.
  static float timeScale();
  static void setTimeScale(float s);
  static float time();  // game seconds since start
  static double timeAsDouble();
  static float realtimeSinceStartup();
  static double realtimeAsDouble();
  static uint64_t frameCount();  // ticks run so far
  static bool inPhysicsStep();
};

}  // namespace rr
