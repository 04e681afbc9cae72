// Impacts: a counted punch landing, a fist cutting the air.
#include "sounds/recipes.h"

#include <cmath>

namespace rr::sounds {

using namespace synth;

Samples punch(const PunchShape& p) {
  Samples s(frames(p.length));
  Noise n(p.seed);
  Osc thump;
  Svf body(p.bodyHz, p.bodyQ), thud(240, 0.8f), snap(3200, 0.7f), slap(p.slapHz, 2.2f);
  Decay eThump(p.thumpTau), eBody(p.bodyTau), eThud(p.thudTau), eSnap(p.snapTau), eSlap(p.slapTau);
  Decay pitch(0.028f);
  size_t crackAt = p.secondCrack > 0 ? frames(p.secondCrack) : s.size();
  Decay eCrack(p.snapTau * 0.8f, 0.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    if (i == crackAt) eCrack.v = 0.6f;
    float w = n();
    float atk = t < 0.0012f ? t / 0.0012f : 1.0f;
    float f = p.thumpLo + (p.thumpHi - p.thumpLo) * pitch();
    float x = 1.0f * thump.sine(f) * eThump() * atk;
    x += 8.0f * body.bpn(w) * eBody();
    x += 2.6f * thud.lp(w) * eThud();
    float hi = snap.hp(w);
    x += p.snapGain * hi * (eSnap() + eCrack());
    x += 3.5f * slap.bpn(w) * eSlap();
    s[i] = softClip(x * p.drive);
  }
  normalize(s, 0.95f);
  fadeEdges(s, 0.0004f, 0.02f);  // the crack rises in a few samples, not one
  return s;
}

// A fist through the air: band-passed noise whose centre rises and falls.
Samples swing(float length, float lowHz, float highHz, float peakAt, uint32_t seed) {
  Samples s(frames(length));
  Noise n(seed);
  Svf band(lowHz, 1.4f), air(lowHz * 0.5f, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float x = static_cast<float>(i) / s.size();
    // Skewed bell: peak at `peakAt` of the length.
    float u = x < peakAt ? x / peakAt * 0.5f : 0.5f + (x - peakAt) / (1 - peakAt) * 0.5f;
    float env = std::sin(kPiF * u);
    env *= env;
    if ((i & 15) == 0) {
      float fc = lowHz + (highHz - lowHz) * env;
      band.set(fc, 1.4f);
      air.set(fc * 0.45f, 0.7f);
    }
    float w = n();
    float y = 2.4f * band.bpn(w) + 1.2f * air.lp(w);
    s[i] = y * env;
  }
  normalize(s, 0.7f);
  fadeEdges(s, 0.003f, 0.01f);
  return s;
}

}  // namespace rr::sounds
