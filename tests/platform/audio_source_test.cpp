// Audio sources in a headless run: with no device they still know what they
// play and for how long, on real time (a paused game's sounds play on).
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/runtime.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

// A scene of its own: a crowd that starts by itself, and sources that the
// test plays (a voice with a clip, a countdown source with none).
class SourcesInARun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rr_audio_run_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "scenes");
    std::ofstream(dir_ / "build.json") << R"({"scenes": ["Sounds"], "layers": ["Default"]})";
    std::ofstream(dir_ / "scenes" / "Sounds.json") << R"({"objects": [
      {"name": "Crowd", "components": [{"type": "AudioSource",
        "fields": {"clip": "crowd", "loop": true, "playOnAwake": true, "volume": 0.4}}]},
      {"name": "Voice", "components": [{"type": "AudioSource", "fields": {"clip": "punch1"}}]},
      {"name": "Countdown", "components": [{"type": "AudioSource", "fields": {}}]}
    ]})";
    RunOptions o;
    o.contentDir = dir_.string();
    o.dataDir = (dir_ / "data").string();
    o.fps = 60;
    run_ = std::make_unique<Runtime>(o);
  }
  void TearDown() override {
    run_.reset();
    fs::remove_all(dir_);
  }
  AudioSource& src(const char* name) {
    SceneObject* o = run_->engine().find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->getComponent<AudioSource>();
  }
  // Frames of the fixed clock until `seconds` of real time have passed since `from`.
  void until(double from, double seconds) {
    while (Time::realtimeAsDouble() < from + seconds - 1e-9) run_->frame();
  }

  fs::path dir_;
  std::unique_ptr<Runtime> run_;
};

TEST_F(SourcesInARun, APlayLastsTheClipsLengthInRealTimeEvenWhileTheGameIsPaused) {
  AudioSource& voice = src("Voice");
  AudioSource& crowd = src("Crowd");
  EXPECT_TRUE(crowd.isPlaying()) << "plays on awake";
  EXPECT_FALSE(voice.isPlaying());
  float len = voice.clip->length();
  ASSERT_GT(len, 0.2f);

  run_->frame();
  Time::setTimeScale(0);  // pause: game time stands still, sounds go on
  double t0 = Time::realtimeAsDouble();
  float game0 = Time::time();
  voice.play();
  until(t0, len - 0.05);
  EXPECT_TRUE(voice.isPlaying());
  until(t0, len + 0.05);
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_EQ(Time::time(), game0);
  until(t0, 20);
  EXPECT_TRUE(crowd.isPlaying()) << "a loop plays on past its length";
  crowd.stop();
  EXPECT_FALSE(crowd.isPlaying());
  Time::setTimeScale(1);
}

TEST_F(SourcesInARun, OneShotsKeepASourcePlayingUntilTheLongestEndsAndStopEndsThemAll) {
  AudioSource& countdown = src("Countdown");
  AudioClip* beep = AudioClip::find("beep");
  AudioClip* fight = AudioClip::find("beepHigh");
  ASSERT_TRUE(beep && fight);
  ASSERT_GT(fight->length(), beep->length());

  double t0 = Time::realtimeAsDouble();
  countdown.playOneShot(beep);
  until(t0, 0.5);
  countdown.playOneShot(fight, 0.5f);  // started later and longer: it sets the end
  until(t0, 0.5 + fight->length() - 0.05);
  EXPECT_TRUE(countdown.isPlaying());
  EXPECT_EQ(countdown.clip, nullptr) << "a one-shot leaves the source's clip alone";
  until(t0, 0.5 + fight->length() + 0.05);
  EXPECT_FALSE(countdown.isPlaying());

  countdown.playOneShot(fight);
  run_->frame();
  countdown.stop();
  EXPECT_FALSE(countdown.isPlaying());
}

TEST_F(SourcesInARun, HidingASourceStopsItAndAReplayStartsItsClipAgain) {
  AudioSource& voice = src("Voice");
  double t0 = Time::realtimeAsDouble();
  voice.play();
  until(t0, 0.2);
  voice.play();  // restart: a full length from now
  double t1 = Time::realtimeAsDouble();
  until(t1, voice.clip->length() - 0.05);
  EXPECT_TRUE(voice.isPlaying());
  voice.object().setActive(false);
  EXPECT_FALSE(voice.isPlaying());
}

// A clip made from a recipe: nothing is made until its samples or its
// length are asked for, then once however many threads ask at the same time;
// the background makers make the clips nobody has asked for yet.
TEST(ClipRecipes, AreMadeOnceWhenFirstAskedForOrBesideTheGame) {
  std::atomic<int> runs{0};
  auto recipe = [&runs](float level) {
    return AudioClip::Recipe([&runs, level] {
      ++runs;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // long enough for the askers to meet
      return std::make_shared<const std::vector<float>>(22050, level);
    });
  };
  AudioClip& a = AudioClip::add("recipeA", recipe(0.25f));
  EXPECT_FALSE(a.made());
  EXPECT_EQ(runs, 0);
  std::vector<std::thread> askers;
  std::vector<float> lengths(4);
  for (int i = 0; i < 4; ++i) askers.emplace_back([&, i] { lengths[static_cast<size_t>(i)] = a.length(); });
  for (std::thread& t : askers) t.join();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(a.made());
  for (float l : lengths) EXPECT_FLOAT_EQ(l, 0.5f);
  EXPECT_EQ(a.samples().front(), 0.25f);

  AudioClip& b = AudioClip::add("recipeB", recipe(0.5f));
  AudioClip::makeAllInBackground();
  EXPECT_TRUE(AudioClip::makingInBackground());
  for (int i = 0; i < 500 && AudioClip::makingInBackground(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(b.made());
  EXPECT_EQ(b.samples().back(), 0.5f);
  EXPECT_EQ(runs, 2);
  AudioClip::clearLibrary();
}

}  // namespace
}  // namespace rr::test
