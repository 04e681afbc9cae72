// The recipes of the game's sounds, each a function that synthesises one
// sound from the engine's synthesis kit (platform/audio/synth.h). The set
// that content names is put together in sounds.cpp; a new sound is a recipe
// here, its file by kind, and a line in that set.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/synth.h"

namespace rr::sounds {

using Samples = std::vector<float>;  // mono, -1..1, at synth::kRate

// ---- impacts (impacts.cpp) -----------------------------------------------------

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

// A counted punch: a layered thump, smack and snap.
Samples punch(const PunchShape& p);
// A fist through the air: band-passed noise whose centre rises and falls.
Samples swing(float length, float lowHz, float highHz, float peakAt, uint32_t seed);

// ---- voice (voices.cpp) --------------------------------------------------------

struct GruntShape {
  float length;
  float pitchStart, pitchPeak, pitchEnd;
  float f1, f2, f3;  // vowel formants
  float breath;      // breathy noise share
  float fry;         // vocal-fry roughness
  uint32_t seed;
};

// A fighter's voice when hit.
Samples grunt(const GruntShape& g);

struct EffortShape {
  float length;
  float mouthHz, hissHz;  // the breath's two bands: open mouth and teeth
  float pitch, voice;     // the short voiced onset and its share
  uint32_t seed;
};

// The short exhale of effort that goes with a punch ("hff!").
Samples effort(const EffortShape& e);

// ---- signals (signals.cpp) -----------------------------------------------------

// A countdown beep padded with silence to `length` (a stage lasts its clip).
Samples beep(float length, float hz, float hold, float release, bool bright);
// A 3-2-1 stage of the fight countdown (1 s) and its "fight!" (1.5 s).
Samples countCall(float hz);
Samples fightCall();
Samples bell();       // the ring bell, struck three times
Samples energyLow();  // energy exhausted
Samples energyOk();   // energy back
Samples click();      // a menu control
Samples logo();       // the intro logo sting

// ---- loops (crowd.cpp, music.cpp) ------------------------------------------------

Samples crowd();       // the arena crowd
Samples musicFight();  // drum and bass at 175 BPM, eight bars
Samples musicMenu();   // relaxed chiptune at 125 BPM, eight bars

}  // namespace rr::sounds
