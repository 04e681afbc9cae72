// The sound device: SDL's audio device with a mixer of our own on its
// callback. Every source's play, one-shot and stop reaches one of the
// mixer's voices; each voice follows its source's volume, mute and the
// listener volume with a short ramp so changes never click.
//
// The mixer only adds up float clips the game made itself, which SDL2_mixer
// did too, but that library brings its decoders (fluidsynth, glib, modplug,
// opus, vorbis and more) into every run: about 3 MB resident and 6 ms of
// start-up for code the game never calls.
#include <SDL.h>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/device.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/log.h"

namespace rr {

namespace {

constexpr int kVoices = 64;
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 512;  // about 12 ms: a punch is heard on its frame
constexpr float kRampSeconds = 0.005f;
constexpr int kReleaseMs = 20;  // a stopped voice ramps down, then halts

// The audio thread's side of one voice. The game thread writes a voice only
// while it holds the device's lock (the callback runs under it); `target`
// and `active` are also read without it.
struct Channel {
  const float* pcm = nullptr;  // interleaved, the device's channels
  size_t frames = 0;
  size_t pos = 0;
  bool loop = false;
  long expire = -1;  // frames until it halts, -1: not halting
  std::atomic<float> target{0};
  std::atomic<bool> snap{true};  // start at the target, no ramp up
  std::atomic<bool> active{false};
  float current = 0;  // audio thread only
};

// What the callback mixes; made before the device opens (it is the
// callback's user data) and freed after it closes.
struct MixState {
  int channels = kChannels;
  float rampStep = 1;  // largest gain change per frame
  Channel voice[kVoices];
};

void SDLCALL mixVoices(void* udata, Uint8* stream, int len) {
  auto& m = *static_cast<MixState*>(udata);
  float* out = reinterpret_cast<float*>(stream);
  const int count = len / static_cast<int>(sizeof(float));
  const int chans = m.channels;
  const int frames = count / chans;
  std::fill(out, out + count, 0.0f);
  for (Channel& c : m.voice) {
    if (!c.active.load(std::memory_order_relaxed)) continue;
    float target = c.target.load(std::memory_order_relaxed);
    if (c.snap.exchange(false, std::memory_order_relaxed)) c.current = target;
    float cur = c.current;
    for (int f = 0; f < frames; ++f) {
      if (c.pos >= c.frames) {
        if (!c.loop) {
          c.active.store(false, std::memory_order_release);
          break;
        }
        c.pos = 0;
      }
      if (c.expire == 0) {
        c.active.store(false, std::memory_order_release);
        break;
      }
      if (c.expire > 0) --c.expire;
      if (cur != target) cur = cur < target ? std::min(target, cur + m.rampStep) : std::max(target, cur - m.rampStep);
      const float* s = c.pcm + c.pos * static_cast<size_t>(chans);
      float* o = out + static_cast<size_t>(f) * static_cast<size_t>(chans);
      for (int k = 0; k < chans; ++k) o[k] += s[k] * cur;
      ++c.pos;
    }
    c.current = cur;
  }
  for (int i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// An open device and what it mixes.
struct OpenDevice {
  SDL_AudioDeviceID id = 0;
  std::unique_ptr<MixState> state;
};

// A clip in the device's format, made once and kept while the clip stays
// the same.
struct Converted {
  uint64_t version = 0;
  const float* source = nullptr;
  size_t count = 0;
  int rate = 0;
  std::vector<float> pcm;  // interleaved, the device's channels
};

struct Voice {
  const AudioSource* src = nullptr;  // null: free (once the channel is quiet)
  const Converted* clip = nullptr;
  float scale = 1;
  bool main = false;  // the source's play(), not a one-shot
  uint64_t started = 0;
};

class MixerDevice final : public AudioDevice {
 public:
  MixerDevice(OpenDevice dev, std::string driver, int rate, int channels)
      : dev_(std::move(dev)), driver_(std::move(driver)), rate_(rate), channels_(channels) {
    voices_.resize(kVoices);
  }

  // The device closes (its callback has returned for good) before the clips
  // it was reading go.
  ~MixerDevice() override { SDL_CloseAudioDevice(dev_.id); }

  void play(const AudioSource& src, const AudioClip& clip, bool loop) override {
    release(src, true);
    std::erase_if(pending_, [&src](const Pending& p) { return p.src == &src && p.main; });
    if (waitFor(clip)) {
      pending_.push_back({&src, &clip, clip.version(), loop, 1, true, Time::realtimeAsDouble()});
      return;
    }
    if (const Converted* c = convert(clip)) start(src, c, loop, 1, true);
  }

  void playOneShot(const AudioSource& src, const AudioClip& clip, float volume) override {
    float scale = std::max(0.0f, volume);
    if (waitFor(clip)) {
      pending_.push_back({&src, &clip, clip.version(), false, scale, false, Time::realtimeAsDouble()});
      return;
    }
    if (const Converted* c = convert(clip)) start(src, c, false, scale, false);
  }

  void stop(const AudioSource& src) override {
    release(src, false);
    std::erase_if(pending_, [&src](const Pending& p) { return p.src == &src; });
  }

  void update() override {
    startPending();
    for (int ch = 0; ch < kVoices; ++ch) {
      Voice& v = voices_[ch];
      if (!v.src) continue;
      if (!playing(ch)) {
        v = Voice{};
        continue;
      }
      channel(ch).target.store(gain(*v.src, v.scale), std::memory_order_relaxed);
    }
  }

  AudioDeviceInfo info() const {
    AudioDeviceInfo i;
    i.open = true;
    i.driver = driver_;
    i.sampleRate = rate_;
    i.channels = channels_;
    for (int ch = 0; ch < kVoices; ++ch)
      if (voices_[ch].src && playing(ch)) ++i.voicesPlaying;
    return i;
  }

 private:
  Channel& channel(int ch) { return dev_.state->voice[ch]; }
  bool playing(int ch) const { return dev_.state->voice[ch].active.load(std::memory_order_acquire); }

  // Stops a voice at once (the callback never sees it half-stopped).
  void halt(int ch) {
    SDL_LockAudioDevice(dev_.id);
    channel(ch).active.store(false, std::memory_order_relaxed);
    SDL_UnlockAudioDevice(dev_.id);
  }

  static float gain(const AudioSource& s, float scale) {
    if (s.mute) return 0;
    float g = std::clamp(s.volume, 0.0f, 1.0f) * AudioListener::volume() * scale;
    return std::clamp(g, 0.0f, 1.0f);
  }

  // A clip still being made beside the game is not waited for: the sound
  // starts at the next update() after its samples are there.
  static bool waitFor(const AudioClip& clip) {
    if (clip.made() || !AudioClip::makingInBackground()) return false;
    clip.want();
    return true;
  }

  // Sounds asked for before their clip was made. A loop starts from its
  // beginning however late; a sound more than kLateSeconds late is dropped
  // (in practice only sounds of the first frames wait, for a few frames).
  void startPending() {
    if (pending_.empty()) return;
    constexpr double kLateSeconds = 0.25;
    double now = Time::realtimeAsDouble();
    std::vector<Pending> waiting;
    for (const Pending& p : pending_) {
      if (p.clip->version() != p.version) continue;  // the clip was replaced meanwhile
      if (!p.clip->made()) {
        waiting.push_back(p);
        continue;
      }
      if (!p.loop && now - p.asked > kLateSeconds) continue;
      if (const Converted* c = convert(*p.clip)) start(*p.src, c, p.loop, p.scale, p.main);
    }
    pending_.swap(waiting);
  }

  const Converted* convert(const AudioClip& clip) {
    const std::vector<float>& samples = clip.samples();
    auto& slot = cache_[&clip];
    if (slot && slot->version == clip.version() && slot->source == samples.data() && slot->count == samples.size() &&
        slot->rate == clip.sampleRate)
      return slot.get();
    if (slot) drop(*slot);
    slot.reset();
    if (samples.empty() || clip.sampleRate <= 0) return nullptr;

    auto c = std::make_unique<Converted>();
    c->version = clip.version();
    c->source = samples.data();
    c->count = samples.size();
    c->rate = clip.sampleRate;
    if (clip.sampleRate == rate_) {
      c->pcm.resize(c->count * channels_);
      for (size_t i = 0; i < c->count; ++i) {
        float v = std::clamp(samples[i], -1.0f, 1.0f);
        for (int ch = 0; ch < channels_; ++ch) c->pcm[i * channels_ + ch] = v;
      }
    } else {
      SDL_AudioStream* st =
          SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.sampleRate, AUDIO_F32SYS, static_cast<Uint8>(channels_), rate_);
      if (!st) {
        log::info(std::string("audio: cannot convert clip '") + clip.name + "': " + SDL_GetError());
        return nullptr;
      }
      SDL_AudioStreamPut(st, samples.data(), static_cast<int>(c->count * sizeof(float)));
      SDL_AudioStreamFlush(st);
      int bytes = SDL_AudioStreamAvailable(st);
      c->pcm.resize(static_cast<size_t>(bytes) / sizeof(float));
      SDL_AudioStreamGet(st, c->pcm.data(), bytes);
      SDL_FreeAudioStream(st);
      for (float& v : c->pcm) v = std::clamp(v, -1.0f, 1.0f);
    }
    if (c->pcm.size() < static_cast<size_t>(channels_)) return nullptr;
    slot = std::move(c);
    return slot.get();
  }

  // Forgets a converted clip: the voices still reading its samples halt
  // first (a released voice may still be ringing it out).
  void drop(Converted& c) {
    const float* pcm = c.pcm.data();
    SDL_LockAudioDevice(dev_.id);
    for (Channel& ch : dev_.state->voice)
      if (ch.pcm == pcm) ch.active.store(false, std::memory_order_relaxed);
    SDL_UnlockAudioDevice(dev_.id);
    for (Voice& v : voices_)
      if (v.clip == &c) v = Voice{};
  }

  int takeVoice() {
    for (int ch = 0; ch < kVoices; ++ch)
      if (!voices_[ch].src && !playing(ch)) return ch;
    // All busy: take the oldest one-shot, else the oldest voice.
    int best = -1;
    for (int pass = 0; pass < 2 && best < 0; ++pass)
      for (int ch = 0; ch < kVoices; ++ch) {
        const Voice& v = voices_[ch];
        if (pass == 0 && (v.main || !v.src)) continue;
        if (best < 0 || v.started < voices_[best].started) best = ch;
      }
    halt(best);
    voices_[best] = Voice{};
    return best;
  }

  void start(const AudioSource& src, const Converted* c, bool loop, float scale, bool main) {
    int ch = takeVoice();
    Channel& v = channel(ch);
    SDL_LockAudioDevice(dev_.id);
    v.pcm = c->pcm.data();
    v.frames = c->pcm.size() / static_cast<size_t>(channels_);
    v.pos = 0;
    v.loop = loop;
    v.expire = -1;
    v.target.store(gain(src, scale), std::memory_order_relaxed);
    v.snap.store(true, std::memory_order_relaxed);
    v.active.store(true, std::memory_order_relaxed);
    SDL_UnlockAudioDevice(dev_.id);
    voices_[ch] = Voice{&src, c, scale, main, ++starts_};
  }

  // Ramps a source's voices down and lets them go (only the looping/main
  // voice when `mainOnly`: a replay leaves earlier one-shots ringing).
  void release(const AudioSource& src, bool mainOnly) {
    for (int ch = 0; ch < kVoices; ++ch) {
      Voice& v = voices_[ch];
      if (v.src != &src || (mainOnly && !v.main)) continue;
      SDL_LockAudioDevice(dev_.id);
      Channel& c = channel(ch);
      c.target.store(0, std::memory_order_relaxed);
      if (c.active.load(std::memory_order_relaxed)) c.expire = static_cast<long>(kReleaseMs) * rate_ / 1000;
      SDL_UnlockAudioDevice(dev_.id);
      v = Voice{};
    }
  }

  OpenDevice dev_;
  std::string driver_;
  int rate_, channels_;
  std::vector<Voice> voices_;
  std::unordered_map<const AudioClip*, std::unique_ptr<Converted>> cache_;
  struct Pending {
    const AudioSource* src;
    const AudioClip* clip;
    uint64_t version;
    bool loop;
    float scale;
    bool main;
    double asked;  // real time of the play
  };
  std::vector<Pending> pending_;
  uint64_t starts_ = 0;
};

MixerDevice* gMixer = nullptr;

#if defined(__linux__)
void discardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints its own complaints to stderr when the machine has no
// sound card (before SDL gives up on it); the game says it once, in its own
// line. The library stays loaded: SDL opens the same one.
void quietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(discardAlsaMessage);
}
#else
void quietAlsa() {}
#endif

// Opens SDL's audio and a device mixing our voices (float stereo at
// 44.1 kHz whatever the hardware: SDL converts); false with the reason.
bool openMixer(OpenDevice& dev, std::string& why) {
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  auto state = std::make_unique<MixState>();
  state->channels = kChannels;
  state->rampStep = 1.0f / (kRampSeconds * kRate);
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = mixVoices;
  want.userdata = state.get();
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(id, 0);  // silence until a voice starts
  dev.id = id;
  dev.state = std::move(state);
  return true;
}

// Puts the opened device in place as the game's.
void installMixer(OpenDevice dev) {
  const char* driver = SDL_GetCurrentAudioDriver();
  std::string name = driver ? driver : "?";
  gMixer = new MixerDevice(std::move(dev), name, kRate, kChannels);
  setAudioDevice(gMixer);
  log::info("audio: " + name + ", " + std::to_string(kRate) + " Hz, " + std::to_string(kChannels) + " channels");
}

// A device being opened on a thread of its own (startAudioDeviceBeside).
struct Opening {
  std::thread thread;
  std::atomic<bool> done{false};
  bool ok = false;
  OpenDevice dev;
  std::string why;
};
std::unique_ptr<Opening> gOpening;

// Takes the thread's result: the device in place and the sounds already
// playing started on it (loops from their start), or the one warning.
void finishOpening(bool quietly = false) {
  if (!gOpening) return;
  gOpening->thread.join();
  std::unique_ptr<Opening> o = std::move(gOpening);
  if (!o->ok) {
    if (!quietly) log::warn("no audio device (" + o->why + "): playing silently");
    return;
  }
  installMixer(std::move(o->dev));
  AudioClip::makeAllInBackground();
  double now = Time::realtimeAsDouble();
  for (AudioSource* src : Engine::get().findComponents<AudioSource>(true))
    if (src->clipPlaying() && src->clip && (src->loop || now < src->startedAt() + 0.25))
      gMixer->play(*src, *src->clip, src->loop);
}

}  // namespace

bool startAudioDevice() {
  if (gOpening) finishOpening();
  if (gMixer) return true;
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Ragdoll Ring");
  std::string why;
  OpenDevice dev;
  if (!openMixer(dev, why)) {
    log::warn("no audio device (" + why + "): playing silently");
    return false;
  }
  installMixer(std::move(dev));
  return true;
}

void startAudioDeviceBeside() {
  if (gMixer || gOpening) return;
#ifdef RR_NO_THREADS
  // No thread to open it on (the browser's device opens at once anyway).
  if (startAudioDevice()) AudioClip::makeAllInBackground();
  return;
#endif
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Ragdoll Ring");
  gOpening = std::make_unique<Opening>();
  Opening* o = gOpening.get();
  o->thread = std::thread([o] {
    o->ok = openMixer(o->dev, o->why);
    o->done.store(true, std::memory_order_release);
  });
}

void stopAudioDevice(bool quietly) {
  if (gOpening) finishOpening(quietly);
  if (!gMixer) return;
  if (audioDevice() == gMixer) setAudioDevice(nullptr);
  delete gMixer;  // closes the device
  gMixer = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void updateAudioDevice() {
  if (gOpening && gOpening->done.load(std::memory_order_acquire)) finishOpening();
  if (gMixer) {
    AudioClip::makeQueuedClip();  // a build without threads makes its clips here, one a frame
    gMixer->update();
  }
}

AudioDeviceInfo audioDeviceInfo() { return gMixer ? gMixer->info() : AudioDeviceInfo{}; }

}  // namespace rr
