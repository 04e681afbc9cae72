#include "sounds/sounds.h"

#include <future>
#include <map>
#include <utility>

#include "platform/audio/audio.h"
#include "sounds/recipes.h"

namespace rr {

using namespace sounds;

std::vector<SynthesisedSound> synthesiseSounds() {
  // The long sounds are made on their own threads while the short ones are
  // made here. Each sound has its own generators, so the samples do not
  // depend on the threads.
  // (With no thread to spare a job runs here when its result is taken.)
  constexpr auto kPolicy = std::launch::async | std::launch::deferred;
  auto crowdJob = std::async(kPolicy, sounds::crowd);
  auto fightJob = std::async(kPolicy, sounds::musicFight);
  auto menuJob = std::async(kPolicy, sounds::musicMenu);
  auto bellJob = std::async(kPolicy, sounds::bell);
  auto logoJob = std::async(kPolicy, sounds::logo);

  std::vector<SynthesisedSound> out;
  auto add = [&out](const char* name, Samples s, bool loops = false) {
    out.push_back({name, std::move(s), synth::kRate, loops});
  };
  // One sound a line, its figures under their headings.
  // clang-format off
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
  //                      len    mouth hiss  pitch voice seed
  add("effort1", effort({0.18f, 1100, 3400, 150, 0.25f, 101}));
  add("effort2", effort({0.15f, 1400, 4200, 170, 0.15f, 113}));
  add("effort3", effort({0.21f, 950, 3000, 130, 0.3f, 127}));
  // clang-format on
  add("beep", beep(1.0f, 880, 0.26f, 0.05f, false));
  add("beepHigh", beep(1.5f, 1760, 0.7f, 0.12f, true));
  // One call a stage, rising so the last count before the fight is the highest.
  add("count3", countCall(523.25f));
  add("count2", countCall(587.33f));
  add("count1", countCall(659.25f));
  add("countFight", fightCall());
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
  // The library outlives a run inside one process (tests, the fuzzers start
  // run after run): a clip that is still the one added here (its version
  // unchanged) is not copied in again, megabytes of music each time.
  static std::map<std::string, uint64_t> added;
  for (const SynthesisedSound& s : sounds) {
    const AudioClip* clip = AudioClip::find(s.name);
    auto it = added.find(s.name);
    if (clip && it != added.end() && clip->version() == it->second) continue;
    added[s.name] = AudioClip::add(s.name, s.samples, s.sampleRate).version();
  }
}

}  // namespace rr
