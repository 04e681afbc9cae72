// The music loops, made by a small tracker: a fight loop and a menu loop.
#include "sounds/recipes.h"

#include <cmath>
#include <map>
#include <tuple>

namespace rr::sounds {

using namespace synth;

namespace {

// A small tracker: instruments render a note once (cached by pitch and length)
// and the song adds the notes into the loop, wrapping tails over the seam.
enum class Inst { Kick, Snare, Hat, OpenHat, Reese, TriBass, Lead, Arp, Clap };

struct Note {
  int step;
  int midi;
  int len;
};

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
struct Chord {
  int root;
  int third;
  int fifth;
};

}  // namespace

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
  // Eight notes a line, as the bars go.
  // clang-format off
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
  // clang-format on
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
      {0, 76, 2},   {2, 79, 2},   {4, 84, 4},   {8, 83, 2},   {10, 84, 2},  {12, 86, 4},   // C
      {16, 88, 4},  {20, 84, 2},  {22, 81, 2},  {26, 76, 2},  {28, 81, 4},                 // Am
      {32, 77, 2},  {34, 81, 2},  {36, 84, 4},  {40, 86, 2},  {42, 84, 2},  {44, 81, 4},   // F
      {48, 79, 6},  {54, 83, 2},  {56, 86, 4},  {60, 83, 2},  {62, 79, 2},                 // G
      {64, 88, 2},  {66, 86, 2},  {68, 84, 2},  {70, 79, 2},  {72, 76, 4},  {76, 79, 4},   // C
      {80, 81, 4},  {84, 84, 2},  {86, 88, 2},  {88, 86, 4},  {92, 84, 4},                 // Am
      {96, 81, 2},  {98, 84, 2},  {100, 89, 4}, {104, 88, 2}, {106, 86, 2}, {108, 84, 4},  // F
      {112, 86, 4}, {116, 83, 4}, {120, 79, 4},                                            // G
  };
  for (const Note& n : lead) song.addEchoed(Inst::Lead, n.step, n.midi, n.len, 0.26f, 6, 0.35f, 2);
  return master(song, 1.0f);
}

}  // namespace rr::sounds
