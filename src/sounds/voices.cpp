// A fighter's voice: hit grunts and the short exhale of effort that goes
// with a punch.
#include "sounds/recipes.h"

#include <cmath>

namespace rr::sounds {

using namespace synth;

namespace {

float lerpf(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Samples grunt(const GruntShape& g) {
  Samples s(frames(g.length));
  Noise n(g.seed);
  Osc glottis, fryOsc;
  OnePole jitter(18), tilt(2600);
  Svf fa(g.f1, 8), fb(g.f2, 11), fc(g.f3, 16), breath(1700, 0.8f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float x = t / g.length;
    float f0 = x < 0.18f ? lerpf(g.pitchStart, g.pitchPeak, x / 0.18f)
                         : lerpf(g.pitchPeak, g.pitchEnd, std::sqrt((x - 0.18f) / 0.82f));
    f0 *= 1.0f + 0.05f * jitter(n());
    if ((i & 31) == 0) {
      float close = 1.0f - 0.22f * x;  // the mouth closes as the grunt ends
      fa.set(g.f1 * close, 8);
      fb.set(g.f2 * (1.0f - 0.1f * x), 11);
      fc.set(g.f3, 16);
    }
    float src = tilt(glottis.saw(f0));
    float voiced = fa.bpn(src) + 0.55f * fb.bpn(src) + 0.22f * fc.bpn(src);
    float env = t < 0.012f ? t / 0.012f : 1.0f;
    env *= x < 0.55f ? 1.0f - 0.25f * x : (1.0f - 0.25f * 0.55f) * std::pow((1.0f - x) / 0.45f, 1.6f);
    float rough = 1.0f + g.fry * fryOsc.sine(f0 * 0.25f + 9);
    float breathy = breath.bpn(n()) * g.breath * (1.3f - x);
    s[i] = softClip(2.2f * (voiced * rough + breathy) * env);
  }
  normalize(s, 0.9f);
  fadeEdges(s, 0.002f, 0.02f);
  return s;
}

Samples effort(const EffortShape& e) {
  Samples s(frames(e.length));
  Noise n(e.seed);
  Osc glottis;
  Svf mouth(e.mouthHz, 2.2f), teeth(e.hissHz, 3.0f), chest(e.mouthHz * 0.45f, 1.2f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float x = t / e.length;
    // A sharp onset (the breath pushed out with the punch), then a fast fall.
    float env = attackRelease(t, 0.006f, e.length * 0.12f, e.length * 0.22f);
    float w = n();
    float breath = mouth.bpn(w) + 0.55f * teeth.bpn(w) + 0.35f * chest.bpn(w);
    // A little voice at the start only: "hff", not a grunt.
    float voiced = e.voice * std::fmax(0.0f, 1.0f - x * 4.0f) * glottis.saw(e.pitch * (1.0f - 0.2f * x));
    s[i] = softClip(1.8f * (breath + voiced) * env);
  }
  normalize(s, 0.8f);
  fadeEdges(s, 0.002f, 0.02f);
  return s;
}

}  // namespace rr::sounds
