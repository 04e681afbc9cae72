// The sound device on SDL2_mixer. Every source's play, one-shot and stop
// reaches a mixer channel ("voice"); a small gain stage on each voice, run on
// the audio thread, follows the source's volume, mute and the listener
// volume with a short ramp so changes never click.
#include <SDL.h>
#include <SDL_mixer.h>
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
constexpr int kBufferFrames = 512;  // about 12 ms: a punch is heard on its frame
constexpr float kRampSeconds = 0.005f;
constexpr int kReleaseMs = 20;  // a stopped voice ramps down, then halts

// One voice's gain, shared with the audio thread.
struct VoiceGain {
  std::atomic<float> target{0};
  std::atomic<bool> snap{true};  // start at the target, no ramp up
  float current = 0;             // audio thread only
  int channels = 2;
  float rampStep = 1;  // largest change per frame
};

void SDLCALL applyGain(int, void* stream, int len, void* udata) {
  auto& g = *static_cast<VoiceGain*>(udata);
  float* s = static_cast<float*>(stream);
  int frames = len / static_cast<int>(sizeof(float) * g.channels);
  float target = g.target.load(std::memory_order_relaxed);
  if (g.snap.exchange(false, std::memory_order_relaxed)) g.current = target;
  float cur = g.current;
  for (int f = 0; f < frames; ++f) {
    if (cur != target) cur = cur < target ? std::min(target, cur + g.rampStep) : std::max(target, cur - g.rampStep);
    for (int c = 0; c < g.channels; ++c) s[f * g.channels + c] *= cur;
  }
  g.current = cur;
}

// A clip in the device's format, made once and kept while the clip stays
// the same.
struct Converted {
  uint64_t version = 0;
  const float* source = nullptr;
  size_t count = 0;
  int rate = 0;
  std::vector<float> pcm;
  Mix_Chunk* chunk = nullptr;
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
  MixerDevice(std::string driver, int rate, int channels)
      : driver_(std::move(driver)), rate_(rate), channels_(channels), gains_(new VoiceGain[kVoices]) {
    for (int i = 0; i < kVoices; ++i) {
      gains_[i].channels = channels_;
      gains_[i].rampStep = 1.0f / (kRampSeconds * rate_);
    }
    voices_.resize(kVoices);
  }

  ~MixerDevice() override {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : cache_) Mix_FreeChunk(c->chunk);
  }

  void play(const AudioSource& src, const AudioClip& clip, bool loop) override {
    release(src, true);
    std::erase_if(pending_, [&src](const Pending& p) { return p.src == &src && p.main; });
    if (waitFor(clip)) {
      pending_.push_back({&src, &clip, clip.version(), loop, 1, true, Time::realtimeAsDouble()});
      return;
    }
    if (const Converted* c = convert(clip)) start(src, c, loop ? -1 : 0, 1, true);
  }

  void playOneShot(const AudioSource& src, const AudioClip& clip, float volume) override {
    float scale = std::max(0.0f, volume);
    if (waitFor(clip)) {
      pending_.push_back({&src, &clip, clip.version(), false, scale, false, Time::realtimeAsDouble()});
      return;
    }
    if (const Converted* c = convert(clip)) start(src, c, 0, scale, false);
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
      if (!Mix_Playing(ch)) {
        v = Voice{};
        continue;
      }
      gains_[ch].target.store(gain(*v.src, v.scale), std::memory_order_relaxed);
    }
  }

  AudioDeviceInfo info() const {
    AudioDeviceInfo i;
    i.open = true;
    i.driver = driver_;
    i.sampleRate = rate_;
    i.channels = channels_;
    for (int ch = 0; ch < kVoices; ++ch)
      if (voices_[ch].src && Mix_Playing(ch)) ++i.voicesPlaying;
    return i;
  }

 private:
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
      if (const Converted* c = convert(*p.clip)) start(*p.src, c, p.loop ? -1 : 0, p.scale, p.main);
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
    if (c->pcm.empty()) return nullptr;
    c->chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()), static_cast<Uint32>(c->pcm.size() * sizeof(float)));
    if (!c->chunk) return nullptr;
    slot = std::move(c);
    return slot.get();
  }

  // Forgets a converted clip; the mixer halts the voices still playing it.
  void drop(Converted& c) {
    for (Voice& v : voices_)
      if (v.clip == &c) v = Voice{};
    Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
  }

  int takeVoice() {
    for (int ch = 0; ch < kVoices; ++ch)
      if (!voices_[ch].src && !Mix_Playing(ch)) return ch;
    // All busy: take the oldest one-shot, else the oldest voice.
    int best = -1;
    for (int pass = 0; pass < 2 && best < 0; ++pass)
      for (int ch = 0; ch < kVoices; ++ch) {
        const Voice& v = voices_[ch];
        if (pass == 0 && (v.main || !v.src)) continue;
        if (best < 0 || v.started < voices_[best].started) best = ch;
      }
    Mix_HaltChannel(best);
    voices_[best] = Voice{};
    return best;
  }

  void start(const AudioSource& src, const Converted* c, int loops, float scale, bool main) {
    int ch = takeVoice();
    VoiceGain& g = gains_[ch];
    g.target.store(gain(src, scale), std::memory_order_relaxed);
    g.snap.store(true, std::memory_order_relaxed);
    // A quiet channel has no gain stage (the mixer drops effects when a
    // channel ends), so it is registered afresh for every sound.
    if (!Mix_RegisterEffect(ch, applyGain, nullptr, &g)) {
      log::info(std::string("audio: ") + Mix_GetError());
      return;
    }
    if (Mix_PlayChannel(ch, c->chunk, loops) < 0) {
      log::info(std::string("audio: ") + Mix_GetError());
      Mix_UnregisterAllEffects(ch);
      return;
    }
    voices_[ch] = Voice{&src, c, scale, main, ++starts_};
  }

  // Ramps a source's voices down and lets them go (only the looping/main
  // voice when `mainOnly`: a replay leaves earlier one-shots ringing).
  void release(const AudioSource& src, bool mainOnly) {
    for (int ch = 0; ch < kVoices; ++ch) {
      Voice& v = voices_[ch];
      if (v.src != &src || (mainOnly && !v.main)) continue;
      gains_[ch].target.store(0, std::memory_order_relaxed);
      Mix_ExpireChannel(ch, kReleaseMs);
      v = Voice{};
    }
  }

  std::string driver_;
  int rate_, channels_;
  std::unique_ptr<VoiceGain[]> gains_;  // fixed addresses: the audio thread holds them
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

// Opens SDL's audio and the mixer; false with the reason.
bool openMixer(std::string& why) {
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// Puts the opened mixer in place as the game's device.
void installMixer() {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  Mix_AllocateChannels(kVoices);
  const char* driver = SDL_GetCurrentAudioDriver();
  gMixer = new MixerDevice(driver ? driver : "?", rate, channels);
  setAudioDevice(gMixer);
  log::info("audio: " + std::string(driver ? driver : "?") + ", " + std::to_string(rate) + " Hz, " +
            std::to_string(channels) + " channels");
}

// A device being opened on a thread of its own (startAudioDeviceBeside).
struct Opening {
  std::thread thread;
  std::atomic<bool> done{false};
  bool ok = false;
  std::string why;
};
std::unique_ptr<Opening> gOpening;

// Takes the thread's result: the device in place and the sounds already
// playing started on it (loops from their start), or the one warning.
void finishOpening() {
  if (!gOpening) return;
  gOpening->thread.join();
  std::unique_ptr<Opening> o = std::move(gOpening);
  if (!o->ok) {
    log::warn("no audio device (" + o->why + "): playing silently");
    return;
  }
  installMixer();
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
  if (!openMixer(why)) {
    log::warn("no audio device (" + why + "): playing silently");
    return false;
  }
  installMixer();
  return true;
}

void startAudioDeviceBeside() {
  if (gMixer || gOpening) return;
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Ragdoll Ring");
  gOpening = std::make_unique<Opening>();
  Opening* o = gOpening.get();
  o->thread = std::thread([o] {
    o->ok = openMixer(o->why);
    o->done.store(true, std::memory_order_release);
  });
}

void stopAudioDevice() {
  if (gOpening) finishOpening();
  if (!gMixer) return;
  if (audioDevice() == gMixer) setAudioDevice(nullptr);
  delete gMixer;
  gMixer = nullptr;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void updateAudioDevice() {
  if (gOpening && gOpening->done.load(std::memory_order_acquire)) finishOpening();
  if (gMixer) gMixer->update();
}

AudioDeviceInfo audioDeviceInfo() { return gMixer ? gMixer->info() : AudioDeviceInfo{}; }

}  // namespace rr
