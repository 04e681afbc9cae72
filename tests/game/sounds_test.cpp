// The synthesised sound set: every name content uses exists with a sensible
// length and level, the set is the same on every run, and the loops have no
// seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/audio/audio.h"
#include "sounds/sounds.h"

namespace rr::test {
namespace {

float rms(const std::vector<float>& s, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / count));
}

// A clip's length comes from the set's figure, without making the clip (a
// headless run plays sounds but never mixes them); each figure is what its
// recipe makes.
TEST(Sounds, EachSoundsLengthIsKnownWithoutMakingItAndIsWhatItsRecipeMakes) {
  AudioClip::clearLibrary();
  buildSoundLibrary();
  for (const SynthesisedSound& s : synthesiseSounds()) {
    SCOPED_TRACE(s.name);
    const AudioClip* c = AudioClip::find(s.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->length(), static_cast<float>(s.samples.size()) / static_cast<float>(s.sampleRate));
    EXPECT_FALSE(c->made());
    EXPECT_EQ(c->samples().size(), s.samples.size());
  }
}

TEST(Sounds, EveryNamedSoundIsInTheLibraryWithItsLengthAndAnAudibleSafeLevel) {
  struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
  };
  // The countdown stages last as long as their clips: one second a number.
  const Expect table[] = {
      {"punch1", 0.15f, 0.5f},  {"punch2", 0.15f, 0.5f}, {"punch3", 0.15f, 0.5f},     {"swing1", 0.1f, 0.4f},
      {"swing2", 0.1f, 0.4f},   {"grunt1", 0.15f, 0.6f}, {"grunt2", 0.15f, 0.6f},     {"grunt3", 0.15f, 0.6f},
      {"effort1", 0.1f, 0.3f},  {"effort2", 0.1f, 0.3f}, {"effort3", 0.1f, 0.3f},     {"beep", 0.95f, 1.05f},
      {"beepHigh", 1.0f, 2.0f}, {"bell", 1.0f, 4.0f},    {"energyLow", 0.3f, 1.2f},   {"energyOk", 0.3f, 1.2f},
      {"click", 0.02f, 0.15f},  {"crowd", 3.0f, 10.0f},  {"musicFight", 8.0f, 16.0f}, {"musicMenu", 8.0f, 16.0f}};
  AudioClip::clearLibrary();
  buildSoundLibrary();
  for (const Expect& e : table) {
    SCOPED_TRACE(e.name);
    AudioClip* c = AudioClip::find(e.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, e.name);
    EXPECT_GE(c->length(), e.minSeconds);
    EXPECT_LE(c->length(), e.maxSeconds);
    float peak = 0;
    bool finite = true;
    for (float v : c->samples()) {
      finite = finite && std::isfinite(v);
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_TRUE(finite);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GE(peak, 0.5f) << "too quiet to hear under the music";
    if (c->name.rfind("music", 0) != 0 && c->name != "crowd") {
      // A one-shot starts and ends on silence: no click at either end.
      EXPECT_LT(std::fabs(c->samples().front()), 0.05f);
      EXPECT_LT(std::fabs(c->samples().back()), 0.05f);
    }
  }
  // A second build (a new run in the same process) gives the same clips.
  AudioClip* punch = AudioClip::find("punch1");
  std::vector<float> before = punch->samples();
  buildSoundLibrary();
  EXPECT_EQ(AudioClip::find("punch1"), punch);
  EXPECT_EQ(punch->samples(), before);
}

// A run that plays no music never pays for it: the library's clips are made
// when first asked for, and then the same as the set's own synthesis.
TEST(Sounds, TheLibrarysClipsAreMadeWhenFirstAskedForAsTheSetMakesThem) {
  AudioClip::clearLibrary();
  buildSoundLibrary();
  AudioClip* music = AudioClip::find("musicFight");
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->made());
  EXPECT_FALSE(AudioClip::find("crowd")->made());
  for (const SynthesisedSound& s : synthesiseSounds()) {
    AudioClip* c = AudioClip::find(s.name);
    ASSERT_NE(c, nullptr) << s.name;
    EXPECT_TRUE(c->samples() == s.samples) << s.name;
  }
}

TEST(Sounds, SynthesisIsDeterministic) {
  std::vector<SynthesisedSound> a = synthesiseSounds(), b = synthesiseSounds();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_TRUE(a[i].samples == b[i].samples) << a[i].name;
  }
}

TEST(Sounds, LoopsRunOnOverTheirSeamWithoutAJumpOrAFade) {
  int loops = 0;
  for (const SynthesisedSound& s : synthesiseSounds()) {
    if (!s.loops) continue;
    ++loops;
    SCOPED_TRACE(s.name);
    const std::vector<float>& v = s.samples;
    ASSERT_GT(v.size(), 44100u);
    // The step from the last sample back to the first is an ordinary step
    // of the sound, not a click.
    std::vector<float> steps(v.size() - 1);
    for (size_t i = 0; i + 1 < v.size(); ++i) steps[i] = std::fabs(v[i + 1] - v[i]);
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    float p999 = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(v.front() - v.back()), p999);
    // Neither end fades out: both edges are as loud as the loop's body.
    size_t edge = 441;  // 10 ms
    float body = rms(v, 0, v.size());
    EXPECT_GT(rms(v, 0, edge), 0.2f * body);
    EXPECT_GT(rms(v, v.size() - edge, edge), 0.2f * body);
  }
  EXPECT_EQ(loops, 3) << "crowd and the two music loops";
}

}  // namespace
}  // namespace rr::test
