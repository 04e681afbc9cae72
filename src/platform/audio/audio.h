// Sound: clips (mono float samples with their length), sources that play
// them, and the global listener volume. A source keeps its own playing state
// in real time, so headless runs know what plays and for how long; a device
// backend (when one opened) mixes what the sources play.
//
// A clip may be added with a recipe instead of samples: its samples are
// made the first time anything asks for them or its length (unless its
// sample count came with the recipe: a headless run, which mixes nothing,
// then makes no sound at all), or earlier on threads beside the game
// (makeAllInBackground, for a run with a sound device).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class AudioClip {
 public:
  using Samples = std::shared_ptr<const std::vector<float>>;
  using Recipe = std::function<Samples()>;

  std::string name;
  int sampleRate = 44100;
  // Mono, -1..1; made now if the clip's recipe has not run yet (on any
  // thread: one makes them, the others wait for it).
  const std::vector<float>& samples() const;
  float length() const;
  // Whether the samples are there (asking for them would not wait).
  bool made() const;
  // Changes whenever add() gives the clip new samples or a new recipe; a
  // device keeps its converted copy of the clip while this stays the same.
  uint64_t version() const { return version_; }

  static AudioClip* find(const std::string& name);
  // Adds or replaces a clip of the library.
  static AudioClip& add(std::string name, std::vector<float> samples, int sampleRate = 44100);
  static AudioClip& add(std::string name, Recipe recipe, int sampleRate = 44100);
  // The same, with the number of samples the recipe makes: the clip's
  // length is known without making it, so a run that only asks how long it
  // plays (a headless one) never makes it.
  static AudioClip& add(std::string name, Recipe recipe, int sampleRate, size_t sampleCount);
  static std::vector<AudioClip*> all();
  static void clearLibrary();

  // Makes every clip of the library that is not made yet on two threads
  // beside the game, clips asked for by want() first; returns at once.
  // Stops (after the clips being made) when the process ends. A build
  // without threads (the browser's) queues them instead, and
  // makeQueuedClip() makes them one at a time on the game's thread.
  static void makeAllInBackground();
  // Without threads: makes the clip at the head of the queue, if any (the
  // sound device calls it once a frame). With threads: does nothing.
  static void makeQueuedClip();
  // Whether clips are queued or being made beside the game.
  static bool makingInBackground();
  // Moves this clip to the head of the background work.
  void want() const;

  struct Store;  // the samples or the recipe that makes them, shared with the makers

 private:
  std::shared_ptr<Store> store_;
  uint64_t version_ = 0;
};

class AudioSource : public Component {
 public:
  AudioSource() = default;
  // A copy takes the designer values; it is not playing.
  AudioSource(const AudioSource& o);
  ~AudioSource() override;

  AudioClip* clip = nullptr;
  float volume = 1;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;

  void play();                                            // restarts the source's clip
  void playOneShot(AudioClip* c, float volumeScale = 1);  // layered, leaves the clip
  void stop();
  bool isPlaying() const;
  // Real time at which the current play started; for the mixer.
  double startedAt() const { return startedAt_; }
  uint64_t playCount() const { return plays_; }
  // Whether its own clip plays (play(), not stopped); one-shots aside.
  bool clipPlaying() const { return playing_; }

  void onEnable() override;
  void onDisable() override;
  static void reflect(Reflect<AudioSource>& r);

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  double oneShotsUntil_ = 0;
  uint64_t plays_ = 0;
};

class AudioListener {
 public:
  static float volume();
  static void setVolume(float v);
};

// What a sound device sees of the game: every play, one-shot and stop. A
// source's sounds play at volume × (mute ? 0 : 1) × listener volume (× the
// one-shot's scale), kept up to date by update() once a frame. stop() also
// comes when a source is removed: the device must then let go of it.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void play(const AudioSource& src, const AudioClip& clip, bool loop) = 0;
  virtual void playOneShot(const AudioSource& src, const AudioClip& clip, float volume) = 0;
  virtual void stop(const AudioSource& src) = 0;
  virtual void update() {}
};
void setAudioDevice(AudioDevice* device);
AudioDevice* audioDevice();

void registerAudioComponents();

}  // namespace rr
