// The synthesis kit: small building blocks for synthesising sounds (the
// game's recipes in src/sounds/ are made of them): a noise source,
// oscillators, a state-variable filter, envelopes and loop helpers. Every
// block is plain deterministic float maths, so the same build always makes
// the same samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rr::synth {

constexpr int kRate = 44100;
constexpr float kTau = 6.283185307179586f;
constexpr float kPiF = 3.14159265358979f;

inline size_t frames(float seconds) { return static_cast<size_t>(seconds * kRate + 0.5f); }
inline float midiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// White noise in [-1, 1] from a small xorshift generator.
struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed ? seed * 2654435761u : 0x9e3779b9u) {}
  float operator()() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(static_cast<int32_t>(s)) * (1.0f / 2147483648.0f);
  }
  float uniform() { return 0.5f * ((*this)() + 1.0f); }  // [0, 1]
};

// Smooth random wander in [0, 1]: a new random target `rate` times a
// second, eased in with a smoothstep curve.
struct ValueNoise {
  Noise n;
  float from, to, x = 0, dx;
  ValueNoise(float rate, uint32_t seed) : n(seed), from(n.uniform()), to(n.uniform()), dx(rate / kRate) {}
  float operator()() {
    if (x >= 1.0f) {
      x -= 1.0f;
      from = to;
      to = n.uniform();
    }
    float e = x * x * (3.0f - 2.0f * x);
    x += dx;
    return from + (to - from) * e;
  }
};

// Zavalishin / Simper state-variable filter: stable under fast sweeps.
struct Svf {
  float ic1 = 0, ic2 = 0;
  float a1 = 0, a2 = 0, a3 = 0, k = 1;
  float low = 0, band = 0, high = 0;
  Svf() { set(1000, 0.707f); }
  Svf(float hz, float q) { set(hz, q); }
  void set(float hz, float q) {
    hz = std::fmin(std::fmax(hz, 10.0f), kRate * 0.45f);
    float g = std::tan(kPiF * hz / kRate);
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void run(float x) {
    float v3 = x - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
  }
  float lp(float x) {
    run(x);
    return low;
  }
  float bp(float x) {
    run(x);
    return band;
  }
  float bpn(float x) {
    run(x);
    return band * k;
  }  // unity gain at the centre
  float hp(float x) {
    run(x);
    return high;
  }
};

// One-pole smoother / lowpass.
struct OnePole {
  float a = 0, y = 0;
  explicit OnePole(float hz = 1000) { set(hz); }
  void set(float hz) { a = 1.0f - std::exp(-kTau * hz / kRate); }
  float operator()(float x) { return y += a * (x - y); }
};

// Exponential decay with time constant `tau` seconds, one multiply a sample.
struct Decay {
  float v = 1, m = 1;
  Decay(float tau, float start = 1) : v(start), m(std::exp(-1.0f / (tau * kRate))) {}
  float operator()() {
    float o = v;
    v *= m;
    return o;
  }
};

// PolyBLEP correction for a discontinuity at phase 0 (t, dt in cycles).
inline float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Sine of a phase in cycles [0, 1) by a refined parabola: within 0.1% of
// the true sine, several times cheaper than std::sin.
inline float fastSine(float phase) {
  float t = (phase < 0.5f ? phase : phase - 0.5f) * 2.0f;  // 0..1 over each half period
  float y = 4.0f * t * (1.0f - t);                         // parabola: 0 at the ends, 1 between
  y = 0.225f * (y * y - y) + y;                            // pulled towards the sine's shape
  return phase < 0.5f ? y : -y;
}

// Band-limited oscillators driven by a phase in cycles. The phase wraps by
// subtraction (frequencies stay below the sample rate), never by floor.
struct Osc {
  float phase = 0;
  float sine(float hz) {
    float o = fastSine(phase);
    advance(hz);
    return o;
  }
  float saw(float hz) {
    float dt = hz / kRate;
    float o = 2.0f * phase - 1.0f - polyBlep(phase, dt);
    advance(hz);
    return o;
  }
  float pulse(float hz, float duty) {
    float dt = hz / kRate;
    float t2 = phase + (1.0f - duty);
    if (t2 >= 1.0f) t2 -= 1.0f;
    float o = (phase < duty ? 1.0f : -1.0f) + polyBlep(phase, dt) - polyBlep(t2, dt);
    advance(hz);
    return o;
  }
  float triangle(float hz) {
    float o = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    advance(hz);
    return o;
  }
  void advance(float hz) {
    phase += hz * (1.0f / kRate);
    if (phase >= 1.0f) phase -= 1.0f;
  }
};

// A sine by rotating a unit phasor: one complex multiply a sample, for
// long partials (bells, sub bass). Re-normalised now and then against drift.
struct Phasor {
  float c = 1, s = 0, rc = 1, rs = 0;
  int n = 0;
  explicit Phasor(float hz, float phase = 0) {
    c = std::cos(kTau * phase);
    s = std::sin(kTau * phase);
    rc = std::cos(kTau * hz / kRate);
    rs = std::sin(kTau * hz / kRate);
  }
  float operator()() {
    float o = s;
    float nc = c * rc - s * rs;
    s = c * rs + s * rc;
    c = nc;
    if (++n == 512) {
      n = 0;
      float g = 1.0f / std::sqrt(c * c + s * s);
      c *= g;
      s *= g;
    }
    return o;
  }
};

// Smooth saturation: close to tanh for |x| < 3, limits at ±1.
inline float softClip(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Linear attack then exponential release; `t` in seconds.
inline float attackRelease(float t, float attack, float hold, float release) {
  if (t < attack) return t / attack;
  if (t < attack + hold) return 1.0f;
  return std::exp(-(t - attack - hold) / release);
}

// Scales so the largest magnitude is `peak`.
inline void normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) {
    float a = std::fabs(v);
    m = a > m ? a : m;
  }
  if (m <= 0) return;
  float g = peak / m;
  for (float& v : s) v *= g;
}

// Short fades at both ends so a one-shot starts and ends on zero.
inline void fadeEdges(std::vector<float>& s, float inSeconds, float outSeconds) {
  size_t in = std::min(s.size(), frames(inSeconds));
  size_t out = std::min(s.size(), frames(outSeconds));
  for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

// Adds `src` into `dst` at `at`, wrapping past the end (for loops whose
// notes ring over the seam).
inline void addWrapped(std::vector<float>& dst, const std::vector<float>& src, size_t at, float gain) {
  size_t n = dst.size();
  if (n == 0) return;
  size_t i = at % n, done = 0;
  while (done < src.size()) {
    size_t run = std::min(src.size() - done, n - i);
    float* d = dst.data() + i;
    const float* s = src.data() + done;
    for (size_t k = 0; k < run; ++k) d[k] += s[k] * gain;
    done += run;
    i = 0;
  }
}

// Makes `s` (rendered `fade` samples longer than the loop) loop seamlessly by
// folding its tail into its head with an equal-power crossfade.
inline void foldLoop(std::vector<float>& s, size_t fade) {
  if (fade == 0 || s.size() <= fade) return;
  size_t n = s.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    float x = (static_cast<float>(i) + 0.5f) / fade;
    float gin = std::sin(0.5f * kPiF * x), gout = std::cos(0.5f * kPiF * x);
    s[i] = s[i] * gin + s[n + i] * gout;
  }
  s.resize(n);
}

}  // namespace rr::synth
