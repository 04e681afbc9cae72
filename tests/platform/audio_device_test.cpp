// The sound device on SDL's "disk" driver, which writes what was mixed to a
// file in real time: what sources play reaches the mix exactly, volume, mute
// and the listener volume follow live, stop and removal silence a source.
// With no device the game carries on silently and says so once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/runtime.h"
#include "platform/audio/audio.h"
#include "platform/audio/device.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/window/window.h"
#include "sounds/sounds.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

void wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Collects the warnings written while it lives.
struct LogCapture {
  std::vector<std::string> warnings;
  log::Sink previous;
  LogCapture() {
    previous = log::setSink([this](log::Level l, std::string_view line) {
      if (l == log::Level::Warning) warnings.emplace_back(line);
    });
  }
  ~LogCapture() { log::setSink(previous); }
};

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = fs::temp_directory_path() / ("rr_mix_" + std::to_string(::getpid()) + ".raw");
    fs::remove(file_);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    Engine::get().reset();
    AudioListener::setVolume(1);
    ASSERT_TRUE(startAudioDevice());
    AudioDeviceInfo info = audioDeviceInfo();
    ASSERT_TRUE(info.open);
    ASSERT_EQ(info.driver, "disk");
    ASSERT_EQ(info.sampleRate, 44100);
    ASSERT_EQ(info.channels, 2);
  }
  void TearDown() override {
    Engine::get().reset();
    stopAudioDevice();
    AudioListener::setVolume(1);
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    fs::remove(file_);
  }

  AudioSource& source(const std::string& name) {
    SceneObject& o = Engine::get().createObject(name);
    return *o.addComponent<AudioSource>();
  }

  // Closes the device (the driver then flushes its file) and returns the
  // left channel of everything mixed.
  std::vector<float> mixed() {
    Engine::get().reset();
    stopAudioDevice();
    std::ifstream in(file_, std::ios::binary);
    std::vector<float> frames;
    float lr[2];
    while (in.read(reinterpret_cast<char*>(lr), sizeof lr)) {
      EXPECT_EQ(lr[0], lr[1]) << "a mono clip plays the same on both sides";
      frames.push_back(lr[0]);
    }
    return frames;
  }

  fs::path file_;
};

size_t firstAbove(const std::vector<float>& v, float level, size_t from = 0) {
  for (size_t i = from; i < v.size(); ++i)
    if (std::fabs(v[i]) > level) return i;
  return v.size();
}

// The levels the mix holds for at least 2 ms, in order (ramps between them
// are skipped).
std::vector<float> plateaus(const std::vector<float>& v) {
  std::vector<float> out;
  size_t i = 0;
  while (i < v.size()) {
    size_t j = i;
    while (j < v.size() && std::fabs(v[j] - v[i]) < 1e-5f) ++j;
    if (j - i >= 88 && (out.empty() || std::fabs(out.back() - v[i]) > 1e-4f)) out.push_back(v[i]);
    i = j;
  }
  return out;
}

// A clip holding one level, so the mix shows the gain it was played at.
AudioClip& level(const char* name, float value, float seconds) {
  return AudioClip::add(name, std::vector<float>(static_cast<size_t>(seconds * 44100), value));
}

TEST_F(DiskAudio, APlayedPunchIsInTheMixSampleForSampleAndSilenceBeforeIt) {
  buildSoundLibrary();
  AudioClip* punch = AudioClip::find("punch1");
  ASSERT_NE(punch, nullptr);
  AudioSource& src = source("ImpactSource");
  src.clip = punch;
  wait(150);
  src.play();
  wait(600);
  std::vector<float> mix = mixed();

  size_t start = firstAbove(mix, 1e-3f);
  ASSERT_LT(start, mix.size()) << "the punch never reached the mix";
  EXPECT_GE(start, 512u) << "the mix is silent until the punch is played";
  size_t clipStart = firstAbove(punch->samples(), 1e-3f);
  size_t n = punch->samples().size() - clipStart;
  ASSERT_LE(start + n, mix.size());
  size_t mismatches = 0;
  for (size_t k = 0; k < n; ++k)
    if (std::fabs(mix[start + k] - punch->samples()[clipStart + k]) > 1e-5f) ++mismatches;
  EXPECT_EQ(mismatches, 0u) << "at full volume the mix is the clip itself";
  EXPECT_EQ(firstAbove(mix, 0.0f, start + n), mix.size()) << "and silence after it";
}

TEST_F(DiskAudio, VolumeMuteAndListenerVolumeFollowLiveAndStopSilences) {
  AudioSource& src = source("music");
  src.clip = &level("level", 0.5f, 0.25f);
  src.loop = true;
  auto step = [](int ms) {
    updateAudioDevice();
    wait(ms);
  };
  wait(100);
  src.play();
  step(150);
  src.volume = 0.5f;
  step(150);
  src.mute = true;
  step(150);
  src.mute = false;
  AudioListener::setVolume(0.5f);
  step(150);
  src.stop();
  step(150);
  EXPECT_FALSE(src.isPlaying());

  std::vector<float> got = plateaus(mixed());
  std::vector<float> want = {0.0f, 0.5f, 0.25f, 0.0f, 0.125f, 0.0f};
  ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << i;
}

TEST_F(DiskAudio, OneShotsLayerOverTheSourceAndRemovingTheSourceSilencesThem) {
  AudioSource& src = source("energySource");
  src.clip = &level("bed", 0.2f, 0.5f);
  src.loop = true;
  AudioClip& shot = level("shot", 0.1f, 0.15f);
  wait(100);
  src.play();
  wait(100);
  src.playOneShot(&shot, 1.0f);
  src.playOneShot(&shot, 0.5f);
  wait(250);  // the one-shots end, the loop goes on
  src.playOneShot(&shot, 1.0f);
  src.play();  // a replay restarts the loop and leaves the one-shot ringing
  wait(60);
  Engine::get().destroy(&src.object());
  Engine::get().runFrame(1.0 / 60);  // removed at the end of the frame
  updateAudioDevice();
  wait(150);
  EXPECT_EQ(audioDeviceInfo().voicesPlaying, 0);

  std::vector<float> got = plateaus(mixed());
  std::vector<float> want = {0.0f, 0.2f, 0.35f, 0.2f, 0.3f, 0.0f};
  ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << i;
}

// A windowed run (offscreen) opens the device on its own, starts the music
// already playing on it, and applies the sources' volumes once a frame.
TEST(GameAudio, AWindowedRunPlaysItsScenesSoundsAndAppliesVolumeChangesEachFrame) {
  fs::path dir = fs::temp_directory_path() / ("rr_gameaudio_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  fs::path file = dir / "mix.raw";
  std::ofstream(dir / "build.json") << R"({"scenes": ["Music"], "layers": ["Default"]})";
  std::ofstream(dir / "scenes" / "Music.json") << R"({"objects": [{"name": "BgPlayMusic", "components": [
      {"type": "AudioSource", "fields": {"clip": "testLevel", "loop": true, "playOnAwake": true}}]}]})";
  level("testLevel", 0.5f, 0.25f);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  try {
    RunOptions o;
    o.headless = false;
    o.contentDir = dir.string();
    o.dataDir = (dir / "data").string();
    o.screenshot = (dir / "shot.png").string();
    o.width = 160;
    o.height = 90;
    Runtime run(o);
    // The device opens beside the start; the music playing by then starts on it.
    for (int i = 0; i < 400 && !audioDeviceInfo().open; ++i) {
      run.frame();
      wait(5);
    }
    ASSERT_TRUE(audioDeviceInfo().open);
    AudioSource* music = run.engine().find("BgPlayMusic")->getComponent<AudioSource>();
    run.frame();
    wait(150);
    music->volume = 0.5f;  // reaches the mix with the next frame
    wait(100);
    run.frame();
    wait(150);
  } catch (const NoDisplayError& e) {  // (handling it also links the window backend in)
    FAIL() << e.what();
  }
  EXPECT_FALSE(audioDeviceInfo().open) << "the run closes the device at its end";
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  ::unsetenv("SDL_VIDEODRIVER");
  std::ifstream in(file, std::ios::binary);
  std::vector<float> left;
  float lr[2];
  while (in.read(reinterpret_cast<char*>(lr), sizeof lr)) left.push_back(lr[0]);
  fs::remove_all(dir);
  std::vector<float> got = plateaus(left);
  // Silence may come before the scene loads and after the run removes it.
  if (!got.empty() && got.front() == 0) got.erase(got.begin());
  if (!got.empty() && got.back() == 0) got.pop_back();
  ASSERT_EQ(got.size(), 2u) << ::testing::PrintToString(got);
  EXPECT_NEAR(got[0], 0.5f, 1e-4f) << "still full volume until the next frame";
  EXPECT_NEAR(got[1], 0.25f, 1e-4f);
}

TEST(NoAudioDevice, TheGameRunsSilentlyAndSaysSoOnce) {
  ::setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  LogCapture log;
  Engine::get().reset();
  EXPECT_FALSE(startAudioDevice());
  EXPECT_FALSE(audioDeviceInfo().open);
  buildSoundLibrary();
  AudioSource* src = Engine::get().createObject("ImpactSource").addComponent<AudioSource>();
  src->clip = AudioClip::find("punch2");
  src->play();
  src->playOneShot(AudioClip::find("grunt1"));
  for (int i = 0; i < 30; ++i) {
    Engine::get().runFrame(1.0 / 60);
    updateAudioDevice();
  }
  EXPECT_FALSE(src->isPlaying());
  src->stop();
  stopAudioDevice();
  Engine::get().reset();
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("no audio device"), std::string::npos) << log.warnings[0];
  EXPECT_NE(log.warnings[0].find("playing silently"), std::string::npos) << log.warnings[0];
}

// The program itself: a windowed run (offscreen here) starts sound on its
// own, finds no device, writes one line and runs to the end.
TEST(NoAudioDevice, TheProgramPlaysOnAndWritesOneLine) {
  fs::path dir = fs::temp_directory_path() / ("rr_noaudio_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string err = (dir / "stderr.txt").string();
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=nonexistent XDG_DATA_HOME='" + dir.string() +
                    "' '" RR_BINARY "' --frames 20 --screenshot '" + (dir / "shot.png").string() + "' 2>'" + err + "'";
  int status = std::system(cmd.c_str());
  std::ifstream in(err);
  std::string line, all;
  int silent = 0;
  while (std::getline(in, line)) {
    all += line + "\n";
    if (line.find("playing silently") != std::string::npos) ++silent;
  }
  fs::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(status)) << all;
  EXPECT_EQ(WEXITSTATUS(status), 0) << all;
  EXPECT_EQ(silent, 1) << all;
}

}  // namespace
}  // namespace rr::test
