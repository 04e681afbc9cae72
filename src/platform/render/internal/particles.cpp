/*
 * Computes particle effects as a pure function of their parameters and age, so nothing is stored
 * between frames and the same input gives the same picture. simulateEffect places "stars" on a
 * ring by formula; other effects take their ranges from burstOf and hash seed, particle number and
 * a purpose number into each particle's life, direction, speed, size and spin. Live particles are
 * appended to the caller's list, which is not cleared here.
 */
#include "platform/render/internal/particles.h"

#include <algorithm>
#include <cmath>

namespace rr::gfx {

namespace {

// A float in [0, 1) from a seed, a particle number and a purpose.
float hash01(uint64_t seed, uint64_t i, uint64_t salt) {
  uint64_t x = seed * 0x9E3779B97F4A7C15ull ^ (i + 1) * 0xBF58476D1CE4E5B9ull ^ (salt + 7) * 0x94D049BB133111EBull;
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  // The top 24 bits fit a float's mantissa exactly, so the quotient never rounds up to 1.
  return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

// A uniform height with a uniform angle spreads points evenly over the sphere; two uniform angles
// would crowd the poles. Purpose numbers 1 and 2 are used here, 3 to 7 in simulateEffect; sharing
// one would tie two properties together.
Vec3 onSphere(uint64_t seed, uint64_t i) {
  float z = hash01(seed, i, 1) * 2 - 1;
  float phi = hash01(seed, i, 2) * 2 * kPi;
  float s = std::sqrt(std::max(0.0f, 1 - z * z));
  return {s * std::cos(phi), s * std::sin(phi), z};
}

constexpr float kGravity = 9.81f;

struct Burst {
  float speedMin, speedMax, lifeMin, lifeMax, sizeMin, sizeMax;
  float gravity;  // fraction of full gravity
  float drag;     // 1/s, 0 = none
  float upBias;   // added to the launch direction's y
  ParticleShape shape;
};

Burst burstOf(const std::string& effect) {
  if (effect == "blood") return {1.5f, 3.5f, 0.5f, 0.9f, 0.035f, 0.07f, 1.0f, 0.0f, 0.6f, ParticleShape::Dot};
  if (effect == "confetti") return {3.0f, 6.0f, 2.5f, 4.0f, 0.05f, 0.08f, 0.25f, 1.5f, 1.5f, ParticleShape::Square};
  return {3.0f, 7.0f, 0.25f, 0.55f, 0.025f, 0.045f, 1.0f, 0.0f, 0.2f, ParticleShape::Streak};  // sparks
}

// White stands for no chosen colour and keeps the effect's own; any other colour replaces it
// outright.
void tint(Particle& q, const EffectParams& p, float r, float g, float b) {
  bool white = p.r >= 0.999f && p.g >= 0.999f && p.b >= 0.999f;
  q.r = white ? r : p.r;
  q.g = white ? g : p.g;
  q.b = white ? b : p.b;
}

}  // namespace

// A one-shot burst ignores its duration: sparks give 0.55, but looped with duration 2 they give
// 2.55.
float effectLifetime(const EffectParams& p) {
  if (p.effect == "stars") return p.duration;
  return p.duration * (p.loop ? 1.0f : 0.0f) + burstOf(p.effect).lifeMax;
}

void simulateEffect(const EffectParams& p, double age, std::vector<Particle>& out) {
  if (p.count <= 0 || age < 0) return;
  const int n = std::min(p.count, 4000);
  const float t = static_cast<float>(age);

  if (p.effect == "stars") {
    // Stun stars: a ring of stars circling above the emitter.
    if (!p.loop && t > p.duration) return;
    // A one-shot ring fades over its last 0.3 s: with duration 2, age 1.85 gives 0.5.
    float fade = p.loop ? 1.0f : std::clamp((p.duration - t) / 0.3f, 0.0f, 1.0f);
    float grow = std::clamp(t / 0.2f, 0.0f, 1.0f);
    for (int i = 0; i < n; ++i) {
      float base = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      float ang = base + t * 3.0f;
      Particle q;
      q.position =
          p.origin + Vec3{0.32f * std::cos(ang), 0.22f + 0.05f * std::sin(t * 5 + base * 2), 0.32f * std::sin(ang)};
      q.velocity = Vec3{-std::sin(ang), 0, std::cos(ang)};
      q.size = 0.085f * grow;
      tint(q, p, 1.0f, 0.9f, 0.2f);
      q.a = fade * p.a;
      q.shape = ParticleShape::Star;
      q.spin = t * 4 + base;
      out.push_back(q);
    }
    return;
  }

  const Burst b = burstOf(p.effect);
  Vec3 fwd = p.rotation * Vec3::forward();
  for (int i = 0; i < n; ++i) {
    auto ui = static_cast<uint64_t>(i);
    // Hashed from the plain seed, not the cycle's, because the period below depends on life and
    // the cycle number on the period.
    float life = b.lifeMin + (b.lifeMax - b.lifeMin) * hash01(p.seed, ui, 3);
    // A burst launches every particle at once; a looping effect spreads the
    // launches over its duration and repeats them.
    float born = 0;
    uint64_t cycle = 0;
    if (p.loop) {
      // At least one life long, so a particle finishes before its next launch. With duration 2, 4
      // particles and life 0.5, particle 1 has offset 0.5; at age 4.75 it is in cycle 2, born at
      // 4.5 and 0.25 old.
      float period = std::max(p.duration, life);
      float offset = period * static_cast<float>(i) / static_cast<float>(n);
      float since = t - offset;
      if (since < 0) continue;
      cycle = static_cast<uint64_t>(since / period);
      born = offset + static_cast<float>(cycle) * period;
    }
    float a = t - born;
    if (a < 0 || a > life) continue;
    // Each cycle gets its own seed, so a relaunched particle takes a new path; cycle 0 matches the
    // one-shot burst.
    uint64_t seed = p.seed + cycle * 7919;
    Vec3 dir = onSphere(seed, ui);
    dir = (dir + fwd * 0.3f + Vec3{0, b.upBias, 0}).normalized();
    float speed = b.speedMin + (b.speedMax - b.speedMin) * hash01(seed, ui, 4);
    Vec3 v0 = dir * speed;
    Vec3 g{0, -kGravity * b.gravity, 0};
    Particle q;
    if (b.drag > 0) {
      // Drag towards a slow fall: x = vt·t + (v0 − vt)(1 − e^(−kt))/k.
      float k = b.drag;
      // The speed at which drag balances gravity: for confetti 9.81 × 0.25 / 1.5, about 1.6
      // downwards.
      Vec3 vt = g / k;
      float e = std::exp(-k * a);
      q.position = p.origin + vt * a + (v0 - vt) * ((1 - e) / k);
      q.velocity = vt + (v0 - vt) * e;
      // Confetti flutters sideways as it falls.
      q.position.x += 0.08f * std::min(1.0f, a * 2) * std::sin(a * 7 + static_cast<float>(i));
    } else {
      q.position = p.origin + v0 * a + g * (0.5f * a * a);
      q.velocity = v0 + g * a;
    }
    float f = a / life;
    q.size = b.sizeMin + (b.sizeMax - b.sizeMin) * hash01(seed, ui, 5);
    q.shape = b.shape;
    q.spin = hash01(seed, ui, 6) * 6.28f + a * 6;
    if (p.effect == "sparks") {
      // Yellow-hot to orange.
      tint(q, p, 1.0f, 0.85f - 0.4f * f, 0.25f - 0.2f * f);
      q.a = (1 - f * f) * p.a;
    } else if (p.effect == "blood") {
      tint(q, p, 0.75f, 0.03f, 0.05f);
      // Opaque until two thirds of its life, then fades linearly to nothing.
      q.a = std::min(1.0f, (1 - f) * 3) * p.a;
    } else {
      // A hue around the colour wheel in six parts: 0 gives red, 1 yellow, 2 green, 4 blue.
      float h = hash01(seed, ui, 7) * 6;
      float r = std::clamp(std::abs(h - 3) - 1, 0.0f, 1.0f);
      float gg = std::clamp(2 - std::abs(h - 2), 0.0f, 1.0f);
      float bb = std::clamp(2 - std::abs(h - 4), 0.0f, 1.0f);
      tint(q, p, r, gg, bb);
      q.a = std::min(1.0f, (1 - f) * 4) * p.a;
    }
    out.push_back(q);
  }
}

}  // namespace rr::gfx
