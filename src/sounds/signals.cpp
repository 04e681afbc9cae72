// Signals of the match and the menus: countdown beeps and calls, the ring
// bell, energy low and back, the menu click and the intro logo sting.
#include "sounds/recipes.h"

#include <algorithm>
#include <cmath>

namespace rr::sounds {

using namespace synth;

namespace {

// A chip-style note: pulse with a plucked envelope.
void chipNote(Samples& s, size_t at, float hz, float duty, float seconds, float tau, float gain) {
  Osc a, b;
  size_t n = std::min(frames(seconds), at < s.size() ? s.size() - at : 0);
  size_t attack = frames(0.002f), tail = frames(0.01f);
  Decay d(tau, gain);
  for (size_t i = 0; i < n; ++i) {
    float env = d() * (i < attack ? static_cast<float>(i) / attack : 1.0f);
    if (i + tail > n) env *= static_cast<float>(n - i) / tail;
    s[at + i] += env * (a.pulse(hz, duty) + 0.4f * b.pulse(hz * 1.006f, 0.5f));
  }
}

}  // namespace

// A countdown beep: a warm tone with a little overtone, padded with silence
// to `length` (a countdown stage lasts as long as its clip).
Samples beep(float length, float hz, float hold, float release, bool bright) {
  Samples s(frames(length), 0.0f);
  Phasor h1(hz), h2(2 * hz), h3(3 * hz), sub(0.5f * hz);
  Osc detune;
  size_t attack = frames(0.004f), held = frames(0.004f + hold);
  size_t end = std::min(s.size(), held + frames(release * 12));
  Decay rel(release);
  for (size_t i = 0; i < end; ++i) {
    float env = i < attack ? static_cast<float>(i) / attack : i < held ? 1.0f : rel();
    float x = h1() + 0.28f * h2() + 0.12f * h3();
    if (bright) x += 0.3f * detune.pulse(hz * 1.004f, 0.5f) + 0.35f * sub();
    s[i] = x * env;
  }
  normalize(s, bright ? 0.85f : 0.75f);
  return s;
}

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A low drum thump: a sine that falls from 150 to 55 Hz, gone in 0.25 s.
void addThump(Samples& s, float gain) {
  double phase = 0;
  for (size_t i = 0; i < std::min(s.size(), frames(0.25f)); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = 55 + 95 * std::exp(-t * 30);
    phase += kTwoPi * hz / kRate;
    s[i] += gain * static_cast<float>(std::sin(phase) * std::exp(-t * 14));
  }
}

// A countdown call: a square-ish tone with a quick attack, held `hold`
// seconds and released, its pitch bending up a little at the start so it
// reads as a shout rather than a beep.
void addCall(Samples& s, double hz, double hold, float gain) {
  double phase = 0;
  const size_t to = std::min(s.size(), frames(static_cast<float>(hold + 0.15)));
  for (size_t i = 0; i < to; ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::min(1.0, t / 0.006) * (t < hold ? 1.0 : std::exp(-(t - hold) * 30));
    double bend = hz * (1 - 0.08 * std::exp(-t * 25));
    phase += kTwoPi * bend / kRate;
    double x = std::sin(phase) + 0.35 * std::sin(3 * phase) + 0.15 * std::sin(5 * phase);
    s[i] += gain * static_cast<float>(x * env);
  }
}

}  // namespace

// A 3-2-1 stage of the fight countdown: a thump and a short call, 1 s long.
Samples countCall(float hz) {
  Samples s(frames(1.0f), 0.0f);
  addThump(s, 0.9f);
  addCall(s, hz, 0.22, 0.6f);
  normalize(s, 0.8f);
  return s;
}

// The countdown's "fight!": a thump and a swelling major chord, 1.5 s long.
Samples fightCall() {
  Samples s(frames(1.5f), 0.0f);
  addThump(s, 1.0f);
  // The chord's notes a hair apart so it swells, over the root an octave down.
  for (double hz : {587.33, 739.99, 880.0, 1174.66}) addCall(s, hz * 1.002, 0.55, 0.3f);
  addCall(s, 293.66, 0.55, 0.35f);
  normalize(s, 0.85f);
  return s;
}

// The ring bell: inharmonic partials with their own decays, struck three times.
Samples bell() {
  struct Partial {
    float ratio, amp, tau;
  };
  const Partial partials[] = {{1.0f, 1.0f, 1.3f},   {1.0035f, 0.7f, 1.2f}, {2.0f, 0.45f, 0.8f},  {2.76f, 0.5f, 0.5f},
                              {3.9f, 0.25f, 0.35f}, {5.4f, 0.28f, 0.2f},   {6.8f, 0.16f, 0.13f}, {8.9f, 0.1f, 0.08f}};
  const float f0 = 690;
  Samples strike(frames(2.2f));
  for (const Partial& pa : partials) {
    Phasor ph(f0 * pa.ratio);
    Decay d(pa.tau, pa.amp);
    for (float& v : strike) v += ph() * d();
  }
  Noise n(41);
  Svf hammer(2800, 0.7f);
  Decay eh(0.004f, 0.9f);
  for (size_t i = 0; i < frames(0.03f); ++i) strike[i] += hammer.hp(n()) * eh();
  Samples s(frames(2.8f), 0.0f);
  const float at[] = {0.0f, 0.26f, 0.52f};
  const float gain[] = {1.0f, 0.85f, 0.8f};
  for (int k = 0; k < 3; ++k) {
    size_t o = frames(at[k]);
    for (size_t i = 0; i < strike.size() && o + i < s.size(); ++i) s[o + i] += strike[i] * gain[k];
  }
  for (float& v : s) v = softClip(v * 0.6f);
  normalize(s, 0.9f);
  fadeEdges(s, 0.0004f, 0.15f);
  return s;
}

// Energy gone: a pulse wave sliding two octaves down with a wobble.
Samples energyLow() {
  const float len = 0.7f;
  Samples s(frames(len));
  Osc sq, sub;
  Phasor lfo(9);
  Svf lp(3000, 1.1f);
  // Pitch two octaves down and the filter 2.5 octaves down over the length.
  float f = 660, fDown = std::exp2(-2.0f / s.size());
  float cut = 3500, cutDown = std::exp2(-2.5f / s.size());
  size_t attack = frames(0.005f), fadeFrom = frames(0.7f * len);
  for (size_t i = 0; i < s.size(); ++i) {
    float fw = f * (1.0f + 0.035f * lfo());
    if ((i & 31) == 0) lp.set(cut + 300, 1.1f);
    float y = lp.lp(sq.pulse(fw, 0.5f) + 0.6f * sub.triangle(fw * 0.5f));
    float env = i < attack ? static_cast<float>(i) / attack : 1.0f;
    if (i > fadeFrom) env *= static_cast<float>(s.size() - i) / (s.size() - fadeFrom);
    s[i] = y * env;
    f *= fDown;
    cut *= cutDown;
  }
  normalize(s, 0.75f);
  return s;
}

// Energy back: a rising major arpeggio with a sparkle.
Samples energyOk() {
  Samples s(frames(0.75f), 0.0f);
  const float notes[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) {
    float dur = k == 3 ? 0.42f : 0.1f;
    chipNote(s, frames(0.065f * k), midiHz(notes[k]), 0.25f, dur, k == 3 ? 0.14f : 0.07f, 0.5f);
  }
  Phasor sparkle(midiHz(96)), sparkle2(midiHz(103));
  size_t o = frames(0.2f);
  Decay d(0.09f, 0.25f);
  for (size_t i = o; i < s.size(); ++i) s[i] += (sparkle() + 0.6f * sparkle2()) * d();
  Svf lp(6000, 0.7f);
  for (float& v : s) v = lp.lp(v);
  normalize(s, 0.75f);
  fadeEdges(s, 0, 0.03f);
  return s;
}

Samples click() {
  Samples s(frames(0.05f));
  Noise n(77);
  Svf band(3800, 1.5f);
  Osc tick, body;
  Decay et(0.006f, 0.8f), en(0.0018f, 0.9f), eb(0.012f, 0.45f);
  for (float& v : s) v = tick.sine(1750) * et() + band.bpn(n()) * en() + body.sine(520) * eb();
  normalize(s, 0.7f);
  fadeEdges(s, 0, 0.01f);
  return s;
}

// Intro sting: a bright chord swell over a low hit, ending on a shimmer.
Samples logo() {
  Samples s(frames(1.8f), 0.0f);
  const float chord[] = {60, 64, 67, 72, 76};
  for (int k = 0; k < 5; ++k) chipNote(s, frames(0.05f * k), midiHz(chord[k]), 0.5f, 1.6f, 0.45f, 0.22f);
  Osc kick;
  Decay pk(0.03f), ek(0.25f);
  for (size_t i = 0; i < frames(0.6f); ++i) s[i] += 0.9f * kick.sine(45 + 120 * pk()) * ek();
  Svf lp(5000, 0.7f);
  for (float& v : s) v = softClip(lp.lp(v) * 1.2f);
  normalize(s, 0.85f);
  fadeEdges(s, 0, 0.2f);
  return s;
}

}  // namespace rr::sounds
