/*
 * Makes sound clips on demand and tracks what sources are playing. A clip is registered by name
 * with a recipe, and its samples are made once, by whoever comes first: a caller that needs them
 * or one of two background threads fed from a queue. Sources time their sounds by the real clock
 * and pass them to the installed device, if there is one. The clip map, device pointer and
 * listener volume have no lock; the threads touch only the queue and the clips' stores.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/time.h"

namespace rr {

// Shared between the clip and the queue, so a store being made outlives a clip that is replaced or
// removed.
struct AudioClip::Store {
  Recipe recipe;
  size_t count = 0;  // samples the recipe makes, when given (known)
  bool known = false;
  std::once_flag once;
  Samples samples;
  std::atomic<bool> ready{false};

  // The first caller runs the recipe while others block until it is done. A missing recipe or null
  // result becomes an empty vector, so the dereference below always holds.
  const std::vector<float>& get() {
    std::call_once(once, [this] {
      samples = recipe ? recipe() : nullptr;
      if (!samples) samples = std::make_shared<const std::vector<float>>();
      recipe = nullptr;
      // Set last, with release, so a thread that reads true with acquire also sees the finished
      // samples.
      ready.store(true, std::memory_order_release);
    });
    return *samples;
  }
};

namespace {
// Clips sit behind unique_ptr, so their addresses stay the same as the map grows.
std::map<std::string, std::unique_ptr<AudioClip>>& library() {
  static std::map<std::string, std::unique_ptr<AudioClip>> lib;
  return lib;
}
float gListenerVolume = 1;
AudioDevice* gDevice = nullptr;
uint64_t gClipVersions = 0;

// The background makers: a queue of clips' stores, wanted ones at its head.
class Makers {
 public:
  ~Makers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      queue_.clear();
    }
    wake_.notify_all();
    // A clip being made is finished first; those still queued were dropped above.
    for (std::thread& t : threads_) t.join();
  }
  void start(std::vector<std::shared_ptr<AudioClip::Store>> stores) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& s : stores) queue_.push_back(std::move(s));
    started_ = true;
#ifndef RR_NO_THREADS
    if (threads_.empty())
      for (int i = 0; i < 2; ++i) threads_.emplace_back([this] { run(); });
    wake_.notify_all();
#endif
  }
  void want(const std::shared_ptr<AudioClip::Store>& s) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Before start() a wanted clip is not queued; it is made when its samples are first asked for.
    if (!started_) return;
    // The store may now be queued twice; whoever meets the second entry finds it ready and skips
    // it.
    queue_.push_front(s);
    wake_.notify_one();
  }
  // The head of the queue, made on the calling thread (a build without threads).
  void makeOne() {
    std::shared_ptr<AudioClip::Store> s;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Passes over clips that are already made, so one call makes one clip if any is left to
      // make.
      while (!queue_.empty() && !s) {
        s = std::move(queue_.front());
        queue_.pop_front();
        if (s->ready.load(std::memory_order_acquire)) s = nullptr;
      }
    }
    if (s) s->get();
  }
  // Whether clips are queued or being made.
  bool running() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !queue_.empty() || making_ > 0;
  }

 private:
  void run() {
    for (;;) {
      std::shared_ptr<AudioClip::Store> s;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        s = std::move(queue_.front());
        queue_.pop_front();
        // Counted under the same lock as the pop, so running() cannot report false between taking
        // a clip and making it.
        ++making_;
      }
      // Runs without the lock, so the other thread and callers can use the queue during a long
      // recipe.
      if (!s->ready.load(std::memory_order_acquire)) s->get();
      std::lock_guard<std::mutex> lock(mutex_);
      --making_;
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<AudioClip::Store>> queue_;
  std::vector<std::thread> threads_;
  int making_ = 0;
  bool stop_ = false;
  bool started_ = false;
};
Makers& makers() {
  static Makers m;
  return m;
}
}  // namespace

const std::vector<float>& AudioClip::samples() const {
  static const std::vector<float> none;
  return store_ ? store_->get() : none;
}

// A count given at registration answers without making the clip; otherwise this call makes it.
// 22050 samples at 44100 a second give 0.5 s.
float AudioClip::length() const {
  if (sampleRate <= 0) return 0;
  const size_t count = store_ && store_->known ? store_->count : samples().size();
  return static_cast<float>(count) / static_cast<float>(sampleRate);
}

bool AudioClip::made() const { return !store_ || store_->ready.load(std::memory_order_acquire); }

AudioClip* AudioClip::find(const std::string& name) {
  auto it = library().find(name);
  return it == library().end() ? nullptr : it->second.get();
}

AudioClip& AudioClip::add(std::string name, std::vector<float> samples, int sampleRate) {
  auto made = std::make_shared<const std::vector<float>>(std::move(samples));
  AudioClip& c = add(std::move(name), Recipe([made] { return made; }), sampleRate);
  // Runs the trivial recipe at once, so made() is true on return.
  c.store_->get();
  return c;
}

AudioClip& AudioClip::add(std::string name, Recipe recipe, int sampleRate, size_t sampleCount) {
  AudioClip& c = add(std::move(name), std::move(recipe), sampleRate);
  // length() keeps using this count even after the samples exist, so it must match what the recipe
  // makes.
  c.store_->count = sampleCount;
  c.store_->known = true;
  return c;
}

AudioClip& AudioClip::add(std::string name, Recipe recipe, int sampleRate) {
  auto& slot = library()[name];
  // A known name keeps its clip object, so pointers to it stay valid, but gets a new store and
  // version.
  if (!slot) slot = std::make_unique<AudioClip>();
  slot->name = std::move(name);
  slot->store_ = std::make_shared<Store>();
  slot->store_->recipe = std::move(recipe);
  slot->sampleRate = sampleRate;
  slot->version_ = ++gClipVersions;
  return *slot;
}

std::vector<AudioClip*> AudioClip::all() {
  std::vector<AudioClip*> out;
  for (auto& [n, c] : library()) out.push_back(c.get());
  return out;
}

// Destroys the clips, so pointers from find(), add() or all() must not be used afterwards.
void AudioClip::clearLibrary() { library().clear(); }

void AudioClip::makeAllInBackground() {
  std::vector<std::shared_ptr<Store>> todo;
  for (auto& [n, c] : library())
    if (c->store_ && !c->made()) todo.push_back(c->store_);
  makers().start(std::move(todo));
}

bool AudioClip::makingInBackground() { return makers().running(); }

void AudioClip::makeQueuedClip() {
#ifdef RR_NO_THREADS
  makers().makeOne();
#endif
}

void AudioClip::want() const {
  if (store_ && !made()) makers().want(store_);
}

// Copies the settings but no playing state: the copy starts silent, with no plays counted.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), mute(o.mute), loop(o.loop), playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() {
  // The device may still hold this source's voices (a one-shot still ringing).
  if (gDevice && plays_ > 0) gDevice->stop(*this);
}

void AudioSource::play() {
  if (!clip) return;
  playing_ = true;
  startedAt_ = Time::realtimeAsDouble();
  ++plays_;
  if (gDevice) gDevice->play(*this, *clip, loop);
}

void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
  if (!c) return;
  ++plays_;
  // Keeps the latest end: a 2 s shot at 10 and a 0.5 s shot at 11 give 12, not 11.5.
  oneShotsUntil_ = std::max(oneShotsUntil_, Time::realtimeAsDouble() + c->length());
  if (gDevice) gDevice->playOneShot(*this, *c, volumeScale);
}

void AudioSource::stop() {
  playing_ = false;
  oneShotsUntil_ = 0;
  if (gDevice) gDevice->stop(*this);
}

bool AudioSource::isPlaying() const {
  double now = Time::realtimeAsDouble();
  if (now < oneShotsUntil_) return true;
  if (!playing_ || !clip) return false;
  // A 1.5 s clip started at 10 plays until 11.5; a looping one until stop().
  return loop || now < startedAt_ + clip->length();
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  if (playing_ || oneShotsUntil_ > 0) stop();
}

void AudioSource::reflect(Reflect<AudioSource>& r) {
  r.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .range(0, 1)
      .field("mute", &AudioSource::mute)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop);
}

float AudioListener::volume() { return gListenerVolume; }
void AudioListener::setVolume(float v) { gListenerVolume = std::clamp(v, 0.0f, 1.0f); }

void setAudioDevice(AudioDevice* device) { gDevice = device; }
AudioDevice* audioDevice() { return gDevice; }

void registerAudioComponents() { registerComponent<AudioSource>("AudioSource"); }

}  // namespace rr
