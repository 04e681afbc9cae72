// The game's sounds and music, synthesised from the recipes in recipes.h
// into the clip library when first asked for (see platform/audio/audio.h).
// Content refers to them by these names:
//   punch1 punch2 punch3     impacts of a counted punch (layered thump, smack, snap)
//   swing1 swing2            a fist cutting the air
//   grunt1 grunt2 grunt3     a fighter's voice when hit
//   effort1 effort2 effort3  the computer fighter's exhale as it punches
//   beep                     3-2-1 countdown stage (1 s long: a stage lasts its clip)
//   beepHigh                 "fight!" stage (1.5 s)
//   count3 count2 count1     the fight countdown's stages (1 s each: a thump and a call)
//   countFight               the countdown's "fight!" (1.5 s: a thump and a chord)
//   bell                     the ring bell, three strikes
//   energyLow energyOk       energy exhausted / restored
//   click                    menu control
//   logo                     intro logo sting
//   crowd                    arena crowd, loops seamlessly
//   musicFight musicMenu     music loops (seamless; whole bars)
// Synthesis is deterministic: every run makes the same samples.
#pragma once

#include <string>
#include <vector>

namespace rr {

struct SynthesisedSound {
  std::string name;
  std::vector<float> samples;  // mono, -1..1
  int sampleRate = 44100;
  bool loops = false;  // made to loop without a seam
};

// Makes every sound of the set (the work behind buildSoundLibrary).
std::vector<SynthesisedSound> synthesiseSounds();

// Fills the clip library with the set, each clip made when first asked for
// (its samples or its length); a sound is synthesised once per process and
// later runs' libraries share its samples.
void buildSoundLibrary();

}  // namespace rr
