// Scalar helpers and the seedable random source of the engine layer.
#pragma once

#include <cstdint>

namespace rr {

float clamp(float v, float lo, float hi);
float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
// Triangle wave: climbs from 0 to `length` and back over every 2 × `length`.
float pingPong(float t, float length);
float moveTowards(float current, float target, float maxDelta);
float repeat(float t, float length);

// Deterministic random numbers (xoshiro128**). The engine owns one source,
// seeded from the command line, that every game draw uses.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint32_t nextU32();
  // Integer in [a, b); returns a when b <= a.
  int range(int a, int b);
  // Float in [a, b], both ends included.
  float range(float a, float b);
  float value();  // [0, 1], both ends included

 private:
  uint32_t s_[4];
};

// The engine's shared source.
Random& random();

// The scenery's own source, seeded from the same seed: decorations (a
// swaying pennant, a spinner's rate) draw from it, so what a scene is
// dressed with never shifts the draws of the fighters and the match: one
// seed gives the same fight in any arena and the same sparring in the menu.
Random& sceneryRandom();
// Seeds both sources; the scenery's stream differs from the shared one.
void reseedRandom(uint64_t seed);

}  // namespace rr
