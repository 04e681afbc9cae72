// The bounds the game's components share for the numbers content, --set and
// the store give their fields, one declaration beside each field (for
// example `.range(0, GameLimits::kLongestWait)`). Each lies far above what
// the game's content uses and below what breaks a fight; how each was
// found: content/README.md, "The largest values, and why". Positions,
// scales and raw rotation numbers take the engine's bounds
// (ContentLimits, PhysicsLimits).
#pragma once

#include "platform/render/components.h"

namespace rr {

struct GameLimits {
  // s: every wait, hold, walk, step, interval and duration a component
  // counts. A fight lasts 5 to 20 s (the brains' and the autoplay's
  // figures), so a wait of a minute is one that never comes in a fight.
  static constexpr float kLongestWait = 60;
  // 1/s: rates of the clamped glides and turns (slerp, lerp): at 60 one
  // tick covers the whole way at normal speed, at 120 at the slowest speed
  // (0.5); past that every rate is the same.
  static constexpr float kFastestRate = 1000;
  // A fighter's energy counters and every threshold on them: the counters
  // regenerate to just above 99 (the bars show 0 to 99).
  static constexpr float kMostEnergy = 100;
  // A side's health, and the health one hit takes: Red's knock-out hit
  // takes 1000 (ten full bars) and must always end the fight.
  static constexpr float kMostHealth = 1000;
  // m: distances a brain measures along the ring (6 m across, the arenas
  // 30 m).
  static constexpr float kFarthestLook = 100;
  // Hz: how often scenery sways or rocks (content: 0.4 to 1.6); the sway's
  // angle is a sine of time × frequency, which must stay a float for a day
  // of play.
  static constexpr float kFastestSway = 100;
  // Degrees of a turn or an angle written in content (a turn either way).
  static constexpr float kWholeTurn = 360;
};

// A colour whose numbers lie from 0 to 1 (the game's content uses 0.05 to
// 1): a designer value past 1 only saturates what is drawn, and one near
// 3e38 turns the picture into infinities.
inline bool isUnitColour(const Color& c) {
  auto unit = [](float v) { return v >= 0 && v <= 1; };
  return unit(c.r) && unit(c.g) && unit(c.b) && unit(c.a);
}
inline constexpr const char* kUnitColour = "a colour of numbers from 0 to 1";

}  // namespace rr
