#include "platform/audio/sounds.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <tuple>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace rr {

namespace {
using namespace synth;
using Samples = std::vector<float>;

float lerpf(float a, float b, float t) { return a + (b - a) * t; }

// ---- impacts -----------------------------------------------------------------

struct PunchShape {
  float length;
  float thumpHi, thumpLo, thumpTau;  // sine thump: pitch drop and decay
  float bodyHz, bodyQ, bodyTau;      // band of noise: the glove's smack
  float thudTau;                     // low noise: the body taking it
  float snapTau, snapGain;           // high crack at the moment of contact
  float slapHz, slapTau;             // leathery mid slap
  float secondCrack;                 // seconds to a second small transient (0: none)
  float drive;
  uint32_t seed;
};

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

// ---- voice ---------------------------------------------------------------------

struct GruntShape {
  float length;
  float pitchStart, pitchPeak, pitchEnd;
  float f1, f2, f3;  // vowel formants
  float breath;      // breathy noise share
  float fry;         // vocal-fry roughness
  uint32_t seed;
};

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

// ---- signals -------------------------------------------------------------------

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

// The ring bell: inharmonic partials with their own decays, struck three times.
Samples bell() {
  struct Partial { float ratio, amp, tau; };
  const Partial partials[] = {{1.0f, 1.0f, 1.3f},  {1.0035f, 0.7f, 1.2f}, {2.0f, 0.45f, 0.8f},
                              {2.76f, 0.5f, 0.5f}, {3.9f, 0.25f, 0.35f},  {5.4f, 0.28f, 0.2f},
                              {6.8f, 0.16f, 0.13f}, {8.9f, 0.1f, 0.08f}};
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

// ---- crowd -----------------------------------------------------------------------

// Arena crowd: bands of noise at speech-like frequencies, each with its own
// syllable-rate swell, over a low roar; folded into a seamless loop.
Samples crowd() {
  const float loopLen = 4.0f, fade = 0.4f;
  Samples s(frames(loopLen + fade), 0.0f);
  Noise n(2024);
  struct Band { float hz, q, gain, rate; };
  const Band bands[] = {{320, 1.2f, 1.0f, 3.5f}, {560, 1.4f, 0.9f, 4.5f}, {900, 1.6f, 0.75f, 5.5f},
                        {1400, 1.8f, 0.55f, 6.0f}, {2300, 2.0f, 0.35f, 7.0f}};
  uint32_t seed = 1;
  for (const Band& b : bands) {
    Svf f(b.hz, b.q);
    ValueNoise syllables(b.rate, seed++), swell(0.6f, seed++);
    for (size_t i = 0; i < s.size(); ++i) {
      // Syllables: a fast random swell on top of a slow one.
      float v = syllables();
      float m = 0.3f + 0.7f * v * v;
      float sl = 0.7f + 0.3f * swell();
      s[i] += b.gain * f.bpn(n()) * m * sl;
    }
  }
  Svf roar(180, 0.6f);
  for (float& v : s) v += 0.9f * roar.lp(n());
  foldLoop(s, frames(fade));
  normalize(s, 0.7f);
  return s;
}

// ---- music -----------------------------------------------------------------------

// A small tracker: instruments render a note once (cached by pitch and length)
// and the song adds the notes into the loop, wrapping tails over the seam.
enum class Inst { Kick, Snare, Hat, OpenHat, Reese, TriBass, Lead, Arp, Clap };

struct Note { int step; int midi; int len; };

class Song {
 public:
  Song(int stepFrames, int bars) : sps_(stepFrames), mix_(size_t(stepFrames) * 16 * bars, 0.0f) {}

  void add(Inst inst, int step, int midi, int lenSteps, float gain) {
    addWrapped(mix_, render(inst, midi, lenSteps), size_t(step) * sps_, gain);
  }
  // A note with tracker-style echoes: repeats every `echoSteps`, each
  // `feedback` times the one before.
  void addEchoed(Inst inst, int step, int midi, int lenSteps, float gain, int echoSteps, float feedback, int repeats) {
    const Samples& note = render(inst, midi, lenSteps);
    for (int k = 0; k <= repeats; ++k, gain *= feedback)
      addWrapped(mix_, note, size_t(step + k * echoSteps) * sps_, gain);
  }
  Samples& mix() { return mix_; }

 private:
  const Samples& render(Inst inst, int midi, int len) {
    auto key = std::make_tuple(static_cast<int>(inst), midi, len);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Samples out = make(inst, midi, float(len) * sps_ / kRate);
    return cache_.emplace(key, std::move(out)).first->second;
  }

  static Samples make(Inst inst, int midi, float seconds) {
    float hz = midiHz(static_cast<float>(midi));
    switch (inst) {
      case Inst::Kick: {
        Samples s(frames(0.32f));
        Osc o;
        Noise n(5);
        Svf hp(4500, 0.7f);
        Decay pitch(0.026f), amp(0.14f), click(0.002f, 0.35f);
        for (float& v : s) v = softClip(1.6f * o.sine(46 + 115 * pitch()) * amp() + hp.hp(n()) * click());
        fadeEdges(s, 0, 0.02f);
        return s;
      }
      case Inst::Snare: {
        Samples s(frames(0.26f));
        Osc a, b;
        Noise n(9);
        Svf hp(1600, 0.7f), body(5200, 0.9f);
        Decay ta(0.045f, 0.55f), tb(0.03f, 0.3f), tn(0.085f, 1.0f);
        for (float& v : s) {
          float w = n();
          v = a.sine(188) * ta() + b.sine(332) * tb() + (hp.hp(w) * 0.8f + 0.5f * body.bpn(w)) * tn();
        }
        fadeEdges(s, 0, 0.02f);
        return s;
      }
      case Inst::Clap: {
        // Three quick bursts then a short tail: hands that don't quite agree.
        Samples s(frames(0.22f), 0.0f);
        Noise n(13);
        Svf bp(1300, 1.2f);
        const float at[] = {0.0f, 0.011f, 0.022f}, tau[] = {0.006f, 0.006f, 0.05f};
        for (int k = 0; k < 3; ++k) {
          Decay d(tau[k]);
          size_t end = k < 2 ? frames(at[k + 1]) : s.size();
          for (size_t i = frames(at[k]); i < end; ++i) s[i] = d();
        }
        for (float& v : s) v *= 1.6f * bp.bpn(n());
        fadeEdges(s, 0, 0.02f);
        return s;
      }
      case Inst::Hat:
      case Inst::OpenHat: {
        bool open = inst == Inst::OpenHat;
        Samples s(frames(open ? 0.25f : 0.06f));
        Noise n(17);
        Svf hp(7500, 0.8f);
        Decay d(open ? 0.07f : 0.016f);
        for (float& v : s) v = hp.hp(n()) * d();
        fadeEdges(s, 0, 0.01f);
        return s;
      }
      case Inst::Reese: {
        // Two detuned saws and a sub through a closing lowpass.
        Samples s(frames(seconds + 0.03f));
        Osc a, b;
        Phasor sub(hz);
        Svf lp(800, 1.3f);
        Decay sweep(0.09f), rel(0.008f);
        size_t held = frames(seconds), attack = frames(0.003f);
        for (size_t i = 0; i < s.size(); ++i) {
          float sw = sweep();
          if ((i & 31) == 0) lp.set(260 + 1100 * sw, 1.3f);
          float env = i < attack ? static_cast<float>(i) / attack : 1.0f;
          if (i >= held) env *= rel();
          float y = lp.lp(a.saw(hz * 0.995f) + b.saw(hz * 1.005f)) * 0.7f + 0.9f * sub();
          s[i] = softClip(1.3f * y) * env;
        }
        fadeEdges(s, 0, 0.005f);
        return s;
      }
      case Inst::TriBass: {
        Samples s(frames(seconds + 0.02f));
        Osc o;
        Decay rel(0.01f);
        size_t held = frames(seconds * 0.85f), attack = frames(0.002f);
        for (size_t i = 0; i < s.size(); ++i) {
          float env = i < attack ? static_cast<float>(i) / attack : 1.0f;
          if (i >= held) env *= rel();
          s[i] = o.triangle(hz) * env;
        }
        fadeEdges(s, 0, 0.005f);
        return s;
      }
      case Inst::Lead: {
        // Pulse lead: bite at the start, vibrato once the note settles.
        Samples s(frames(seconds + 0.06f));
        Osc a, b;
        Phasor vib(5.6f);
        OnePole lp(4200);
        Decay bite(0.12f), rel(0.02f);
        size_t held = frames(seconds * 0.92f), attack = frames(0.004f);
        size_t vibFrom = frames(0.12f);
        float depth = 0, depthStep = 0.007f / frames(0.1f);
        for (size_t i = 0; i < s.size(); ++i) {
          if (i >= vibFrom && depth < 0.007f) depth += depthStep;
          float f = hz * (1.0f + depth * vib());
          float env = (i < attack ? static_cast<float>(i) / attack : 1.0f) * (0.7f + 0.3f * bite());
          if (i >= held) env *= rel();
          s[i] = lp(a.pulse(f, 0.25f) + 0.35f * b.pulse(f * 1.003f, 0.5f)) * env;
        }
        fadeEdges(s, 0, 0.01f);
        return s;
      }
      case Inst::Arp: {
        Samples s(frames(seconds + 0.02f));
        Osc a;
        Decay d(0.055f);
        size_t attack = frames(0.002f);
        for (size_t i = 0; i < s.size(); ++i)
          s[i] = a.pulse(hz, 0.5f) * d() * (i < attack ? static_cast<float>(i) / attack : 1.0f);
        fadeEdges(s, 0, 0.01f);
        return s;
      }
    }
    return {};
  }

  int sps_;
  Samples mix_;
  std::map<std::tuple<int, int, int>, Samples> cache_;
};

// Glues the mix with a soft saturation and sets its level.
Samples master(Song& song, float glue) {
  Samples out = std::move(song.mix());
  for (float& v : out) v = softClip(glue * v);
  normalize(out, 0.85f);
  return out;
}

// Chords as root plus triad (semitones above the root).
struct Chord { int root; int third; int fifth; };

// Fight loop: drum and bass at 175 BPM, eight bars in A minor
// (Am Am F F C C G E), a reese bass and a pulse lead hook.
Samples musicFight() {
  const int sps = kRate * 60 / 175 / 4;  // 3780 frames a sixteenth: exactly 175 BPM
  Song song(sps, 8);
  const Chord chords[8] = {{45, 3, 7}, {45, 3, 7}, {41, 4, 7}, {41, 4, 7},
                           {48, 4, 7}, {48, 4, 7}, {43, 4, 7}, {40, 4, 7}};
  for (int bar = 0; bar < 8; ++bar) {
    int b = bar * 16;
    bool fill = bar == 3 || bar == 7;
    // Two-step beat.
    song.add(Inst::Kick, b + 0, 0, 1, 1.0f);
    song.add(Inst::Kick, b + 10, 0, 1, 0.95f);
    if (bar % 2 == 1) song.add(Inst::Kick, b + 7, 0, 1, 0.6f);
    song.add(Inst::Snare, b + 4, 0, 1, 0.8f);
    song.add(Inst::Snare, b + 12, 0, 1, 0.8f);
    if (fill) {
      song.add(Inst::Snare, b + 14, 0, 1, 0.45f);
      song.add(Inst::Snare, b + 15, 0, 1, 0.6f);
    } else {
      song.add(Inst::Snare, b + 15, 0, 1, 0.18f);  // ghost
    }
    for (int st = 0; st < 16; st += 2) song.add(st == 6 ? Inst::OpenHat : Inst::Hat, b + st, 0, 1, 0.28f);
    for (int st = 1; st < 16; st += 4) song.add(Inst::Hat, b + st + 2, 0, 1, 0.12f);
    // Bass: root, octave pop, root, fifth.
    const Chord& c = chords[bar];
    song.add(Inst::Reese, b + 0, c.root, 3, 0.55f);
    song.add(Inst::Reese, b + 3, c.root + 12, 1, 0.35f);
    song.add(Inst::Reese, b + 6, c.root, 3, 0.5f);
    song.add(Inst::Reese, b + 10, c.root, 2, 0.5f);
    song.add(Inst::Reese, b + 13, c.root + c.fifth, 3, 0.45f);
    // Arpeggio of the chord two octaves up.
    const int tones[4] = {0, c.third, c.fifth, 12};
    for (int st = 0; st < 16; ++st)
      song.addEchoed(Inst::Arp, b + st, c.root + 24 + tones[(st * 3) % 4], 1, st % 4 == 0 ? 0.12f : 0.08f, 3, 0.4f, 1);
  }
  const Note lead[] = {
      // bar 1-2 (Am)
      {0, 76, 2}, {2, 81, 2}, {4, 84, 2}, {6, 83, 1}, {7, 81, 1}, {8, 76, 4}, {12, 79, 2}, {14, 81, 2},
      {16, 84, 3}, {19, 83, 1}, {20, 81, 2}, {22, 79, 2}, {24, 76, 6},
      // bar 3-4 (F)
      {32, 77, 2}, {34, 81, 2}, {36, 84, 2}, {38, 81, 2}, {40, 86, 4}, {44, 84, 2}, {46, 81, 2},
      {48, 84, 4}, {52, 81, 2}, {54, 79, 2}, {56, 77, 4}, {60, 76, 4},
      // bar 5-6 (C)
      {64, 76, 2}, {66, 79, 2}, {68, 84, 2}, {70, 88, 2}, {72, 86, 4}, {76, 84, 2}, {78, 83, 2},
      {80, 84, 6}, {86, 79, 2}, {88, 76, 4}, {92, 79, 4},
      // bar 7 (G), bar 8 (E): turnaround to the top
      {96, 86, 2}, {98, 83, 2}, {100, 79, 2}, {102, 83, 2}, {104, 86, 2}, {106, 91, 2}, {108, 88, 2},
      {110, 86, 2}, {112, 88, 4}, {116, 86, 2}, {118, 84, 2}, {120, 83, 4}, {124, 80, 4},
  };
  for (const Note& n : lead) song.addEchoed(Inst::Lead, n.step, n.midi, n.len, 0.3f, 3, 0.3f, 2);
  return master(song, 1.1f);
}

// Menu loop: relaxed chiptune at 125 BPM, eight bars in C major
// (C Am F G C Am F G), triangle bass, echoing arpeggio, pulse melody.
Samples musicMenu() {
  const int sps = kRate * 60 / 125 / 4;  // 5292 frames a sixteenth: exactly 125 BPM
  Song song(sps, 8);
  const Chord chords[8] = {{48, 4, 7}, {45, 3, 7}, {41, 4, 7}, {43, 4, 7},
                           {48, 4, 7}, {45, 3, 7}, {41, 4, 7}, {43, 4, 7}};
  for (int bar = 0; bar < 8; ++bar) {
    int b = bar * 16;
    song.add(Inst::Kick, b + 0, 0, 1, 0.7f);
    song.add(Inst::Kick, b + 8, 0, 1, 0.6f);
    if (bar % 4 == 3) song.add(Inst::Kick, b + 14, 0, 1, 0.45f);
    song.add(Inst::Clap, b + 4, 0, 1, 0.45f);
    song.add(Inst::Clap, b + 12, 0, 1, 0.45f);
    for (int st = 2; st < 16; st += 4) song.add(Inst::Hat, b + st, 0, 1, 0.2f);
    const Chord& c = chords[bar];
    for (int st = 0; st < 16; st += 2) song.add(Inst::TriBass, b + st, c.root + (st % 4 == 2 ? 12 : 0), 2, 0.5f);
    const int tones[4] = {0, c.third, c.fifth, c.third + 12};
    for (int st = 0; st < 16; ++st)
      song.addEchoed(Inst::Arp, b + st, c.root + 24 + tones[st % 4], 1, 0.09f, 3, 0.45f, 2);
  }
  const Note lead[] = {
      {0, 76, 2}, {2, 79, 2}, {4, 84, 4}, {8, 83, 2}, {10, 84, 2}, {12, 86, 4},        // C
      {16, 88, 4}, {20, 84, 2}, {22, 81, 2}, {26, 76, 2}, {28, 81, 4},                 // Am
      {32, 77, 2}, {34, 81, 2}, {36, 84, 4}, {40, 86, 2}, {42, 84, 2}, {44, 81, 4},    // F
      {48, 79, 6}, {54, 83, 2}, {56, 86, 4}, {60, 83, 2}, {62, 79, 2},                 // G
      {64, 88, 2}, {66, 86, 2}, {68, 84, 2}, {70, 79, 2}, {72, 76, 4}, {76, 79, 4},    // C
      {80, 81, 4}, {84, 84, 2}, {86, 88, 2}, {88, 86, 4}, {92, 84, 4},                 // Am
      {96, 81, 2}, {98, 84, 2}, {100, 89, 4}, {104, 88, 2}, {106, 86, 2}, {108, 84, 4}, // F
      {112, 86, 4}, {116, 83, 4}, {120, 79, 4},                                        // G
  };
  for (const Note& n : lead) song.addEchoed(Inst::Lead, n.step, n.midi, n.len, 0.26f, 6, 0.35f, 2);
  return master(song, 1.0f);
}

}  // namespace

std::vector<SynthesisedSound> synthesiseSounds() {
  // The long sounds are made on their own threads while the short ones are
  // made here. Each sound has its own generators, so the samples do not
  // depend on the threads.
  // (With no thread to spare a job runs here when its result is taken.)
  constexpr auto kPolicy = std::launch::async | std::launch::deferred;
  auto crowdJob = std::async(kPolicy, crowd);
  auto fightJob = std::async(kPolicy, musicFight);
  auto menuJob = std::async(kPolicy, musicMenu);
  auto bellJob = std::async(kPolicy, bell);
  auto logoJob = std::async(kPolicy, logo);

  std::vector<SynthesisedSound> out;
  auto add = [&out](const char* name, Samples s, bool loops = false) {
    out.push_back({name, std::move(s), kRate, loops});
  };
  //                     len    thump hi/lo/tau     body hz/q/tau       thud   snap tau/gain  slap hz/tau   2nd    drive seed
  add("punch1", punch({0.30f, 170, 52, 0.06f, 1000, 1.1f, 0.035f, 0.06f, 0.005f, 2.0f, 2300, 0.02f, 0, 1.8f, 11}));
  add("punch2", punch({0.36f, 140, 44, 0.08f, 720, 0.9f, 0.05f, 0.08f, 0.004f, 1.5f, 1900, 0.025f, 0, 2.0f, 23}));
  add("punch3", punch({0.28f, 190, 58, 0.05f, 1500, 1.3f, 0.028f, 0.05f, 0.007f, 2.6f, 2800, 0.018f, 0.013f, 1.7f, 37}));
  add("swing1", swing(0.26f, 350, 1800, 0.4f, 51));
  add("swing2", swing(0.2f, 450, 2400, 0.35f, 63));
  //                     len   pitch start/peak/end   formants              breath fry  seed
  add("grunt1", grunt({0.32f, 135, 160, 95, 640, 1190, 2390, 0.25f, 0.25f, 71}));
  add("grunt2", grunt({0.38f, 115, 130, 82, 500, 860, 2500, 0.2f, 0.35f, 83}));
  add("grunt3", grunt({0.26f, 155, 185, 120, 760, 1250, 2600, 0.45f, 0.15f, 97}));
  add("beep", beep(1.0f, 880, 0.26f, 0.05f, false));
  add("beepHigh", beep(1.5f, 1760, 0.7f, 0.12f, true));
  add("bell", bellJob.get());
  add("energyLow", energyLow());
  add("energyOk", energyOk());
  add("click", click());
  add("logo", logoJob.get());
  add("crowd", crowdJob.get(), true);
  add("musicFight", fightJob.get(), true);
  add("musicMenu", menuJob.get(), true);
  return out;
}

void buildSoundLibrary() {
  static const std::vector<SynthesisedSound> sounds = synthesiseSounds();
  for (const SynthesisedSound& s : sounds) AudioClip::add(s.name, s.samples, s.sampleRate);
}

}  // namespace rr
