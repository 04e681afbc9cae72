// Game time and real time as the frame loop advances them.
#pragma once

#include <cstdint>

namespace rr {

class Time {
 public:
  // Frame duration in game time (scaled); inside a physics step, the step length.
  static float deltaTime();
  static float unscaledDeltaTime();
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
  static uint64_t frameCount();
  static bool inPhysicsStep();
  // Longest game time one frame may advance.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace rr
