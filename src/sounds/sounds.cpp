#include "sounds/sounds.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/audio/audio.h"
#include "sounds/recipes.h"

namespace rr {

using namespace sounds;

namespace {

struct Entry {
  const char* name;
  bool loops;
  // Samples the recipe makes: a run that only asks how long a sound plays
  // (a headless one: no device mixes it) never makes it. A test holds each
  // figure to its recipe.
  size_t samples;
  std::function<Samples()> make;
  bool slow = false;  // seconds of sound or many voices: made on a thread of its own by synthesiseSounds()
};

// The set, one sound a line, its figures under their headings.
const std::vector<Entry>& soundSet() {
  // clang-format off
  static const std::vector<Entry> set = {
    //                           len    thump hi/lo/tau     body hz/q/tau       thud   snap tau/gain  slap hz/tau   2nd    drive seed
    {"punch1", false, 13230, [] { return punch({0.30f, 170, 52, 0.06f, 1000, 1.1f, 0.035f, 0.06f, 0.005f, 2.0f, 2300, 0.02f, 0, 1.8f, 11}); }},
    {"punch2", false, 15876, [] { return punch({0.36f, 140, 44, 0.08f, 720, 0.9f, 0.05f, 0.08f, 0.004f, 1.5f, 1900, 0.025f, 0, 2.0f, 23}); }},
    {"punch3", false, 12348, [] { return punch({0.28f, 190, 58, 0.05f, 1500, 1.3f, 0.028f, 0.05f, 0.007f, 2.6f, 2800, 0.018f, 0.013f, 1.7f, 37}); }},
    {"swing1", false, 11466, [] { return swing(0.26f, 350, 1800, 0.4f, 51); }},
    {"swing2", false, 8820, [] { return swing(0.2f, 450, 2400, 0.35f, 63); }},
    //                           len   pitch start/peak/end   formants              breath fry  seed
    {"grunt1", false, 14112, [] { return grunt({0.32f, 135, 160, 95, 640, 1190, 2390, 0.25f, 0.25f, 71}); }},
    {"grunt2", false, 16758, [] { return grunt({0.38f, 115, 130, 82, 500, 860, 2500, 0.2f, 0.35f, 83}); }},
    {"grunt3", false, 11466, [] { return grunt({0.26f, 155, 185, 120, 760, 1250, 2600, 0.45f, 0.15f, 97}); }},
    //                            len    mouth hiss  pitch voice seed
    {"effort1", false, 7938, [] { return effort({0.18f, 1100, 3400, 150, 0.25f, 101}); }},
    {"effort2", false, 6615, [] { return effort({0.15f, 1400, 4200, 170, 0.15f, 113}); }},
    {"effort3", false, 9261, [] { return effort({0.21f, 950, 3000, 130, 0.3f, 127}); }},
    {"beep", false, 44100, [] { return beep(1.0f, 880, 0.26f, 0.05f, false); }},
    {"beepHigh", false, 66150, [] { return beep(1.5f, 1760, 0.7f, 0.12f, true); }},
    // One call a stage, rising so the last count before the fight is the highest.
    {"count3", false, 44100, [] { return countCall(523.25f); }},
    {"count2", false, 44100, [] { return countCall(587.33f); }},
    {"count1", false, 44100, [] { return countCall(659.25f); }},
    {"countFight", false, 66150, [] { return fightCall(); }},
    {"bell", false, 123480, [] { return bell(); }, true},
    {"energyLow", false, 30870, [] { return energyLow(); }},
    {"energyOk", false, 33075, [] { return energyOk(); }},
    {"click", false, 2205, [] { return click(); }},
    {"logo", false, 79380, [] { return logo(); }, true},
    {"crowd", true, 176400, [] { return crowd(); }, true},
    {"musicFight", true, 483840, [] { return musicFight(); }, true},
    {"musicMenu", true, 677376, [] { return musicMenu(); }, true},
  };
  // clang-format on
  return set;
}

}  // namespace

std::vector<SynthesisedSound> synthesiseSounds() {
  // The long sounds are made on their own threads while the short ones are
  // made here. Each sound has its own generators, so the samples do not
  // depend on the threads.
  // (With no thread to spare a job runs here when its result is taken.)
  constexpr auto kPolicy = std::launch::async | std::launch::deferred;
  const std::vector<Entry>& set = soundSet();
  std::vector<std::future<Samples>> jobs(set.size());
  for (size_t i = 0; i < set.size(); ++i)
    if (set[i].slow) jobs[i] = std::async(kPolicy, set[i].make);
  std::vector<SynthesisedSound> out;
  for (size_t i = 0; i < set.size(); ++i)
    out.push_back({set[i].name, set[i].slow ? jobs[i].get() : set[i].make(), synth::kRate, set[i].loops});
  return out;
}

void buildSoundLibrary() {
  // Each sound is made once per process, when first asked for; the library
  // of every later run shares the same samples.
  struct Made {
    std::once_flag once;
    AudioClip::Samples samples;
  };
  const std::vector<Entry>& set = soundSet();
  static std::vector<std::shared_ptr<Made>> made = [&set] {
    std::vector<std::shared_ptr<Made>> m;
    for (size_t i = 0; i < set.size(); ++i) m.push_back(std::make_shared<Made>());
    return m;
  }();
  // The library outlives a run inside one process (tests, the fuzzers start
  // run after run): a clip that is still the one added here (its version
  // unchanged) is not added again, so a device keeps its converted copy.
  static std::map<std::string, uint64_t> added;
  for (size_t i = 0; i < set.size(); ++i) {
    std::shared_ptr<Made> slot = made[i];
    const Entry* e = &set[i];
    const AudioClip* clip = AudioClip::find(e->name);
    auto it = added.find(e->name);
    if (clip && it != added.end() && clip->version() == it->second) continue;
    added[e->name] = AudioClip::add(
                         e->name,
                         [slot, e] {
                           std::call_once(slot->once, [&] {
                             slot->samples = std::make_shared<const std::vector<float>>(e->make());
                           });
                           return slot->samples;
                         },
                         synth::kRate, e->samples)
                         .version();
  }
}

}  // namespace rr
