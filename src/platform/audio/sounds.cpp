#include "platform/audio/sounds.h"

#include <cmath>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {
constexpr int kRate = 22050;

std::vector<float> tone(float seconds, float freq, float decay) {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    s[i] = 0.5f * std::sin(2 * kPi * freq * t) * std::exp(-decay * t);
  }
  return s;
}

std::vector<float> noise(float seconds, float decay, uint64_t seed) {
  Random r(seed);
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    s[i] = 0.6f * (r.value() * 2 - 1) * std::exp(-decay * t);
  }
  return s;
}
}  // namespace

// Placeholder set: every named sound exists with a plausible length; the
// window build replaces them with the full synthesised set.
void buildSoundLibrary() {
  AudioClip::add("punch1", noise(0.25f, 18, 1), kRate);
  AudioClip::add("punch2", noise(0.22f, 20, 2), kRate);
  AudioClip::add("punch3", noise(0.3f, 15, 3), kRate);
  AudioClip::add("swing1", noise(0.2f, 10, 4), kRate);
  AudioClip::add("swing2", noise(0.18f, 12, 5), kRate);
  AudioClip::add("grunt1", tone(0.3f, 140, 6), kRate);
  AudioClip::add("grunt2", tone(0.35f, 120, 6), kRate);
  AudioClip::add("beep", tone(0.5f, 880, 3), kRate);
  AudioClip::add("beepHigh", tone(0.7f, 1320, 2), kRate);
  AudioClip::add("bell", tone(1.5f, 660, 2), kRate);
  AudioClip::add("energyLow", tone(0.6f, 220, 3), kRate);
  AudioClip::add("energyOk", tone(0.6f, 520, 3), kRate);
  AudioClip::add("click", tone(0.06f, 1500, 40), kRate);
  AudioClip::add("crowd", noise(3.0f, 0.2f, 7), kRate);
  AudioClip::add("musicFight", tone(8.0f, 110, 0), kRate);
  AudioClip::add("musicMenu", tone(8.0f, 196, 0), kRate);
}

}  // namespace rr
