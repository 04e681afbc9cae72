// The particle effects a ParticleSystem shows, worked out in closed form from
// the time since play: no per-frame state, so every frame (and a screenshot)
// shows the same effect at the same age. Pure CPU; the renderer turns the
// particles into camera-facing quads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace rr::gfx {

enum class ParticleShape { Dot, Star, Square, Streak };

struct Particle {
  Vec3 position;
  Vec3 velocity;  // streaks are drawn along it
  float size = 0.05f;
  float r = 1, g = 1, b = 1, a = 1;
  ParticleShape shape = ParticleShape::Dot;
  float spin = 0;  // radians, for stars and confetti
};

struct EffectParams {
  std::string effect = "sparks";     // sparks, blood, stars, confetti
  float r = 1, g = 1, b = 1, a = 1;  // tint; white keeps the effect's own colours
  int count = 40;
  float duration = 1;
  bool loop = false;
  Vec3 origin;
  Quat rotation;
  uint64_t seed = 1;
};

// Appends the live particles of an effect `age` seconds after it was played.
void simulateEffect(const EffectParams& p, double age, std::vector<Particle>& out);

// Longest time a played, non-looping effect still shows particles.
float effectLifetime(const EffectParams& p);

}  // namespace rr::gfx
