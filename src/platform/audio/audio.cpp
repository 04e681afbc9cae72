#include "platform/audio/audio.h"

#include <algorithm>
#include <map>

#include "platform/core/time.h"

namespace rr {

namespace {
std::map<std::string, std::unique_ptr<AudioClip>>& library() {
  static std::map<std::string, std::unique_ptr<AudioClip>> lib;
  return lib;
}
float gListenerVolume = 1;
AudioDevice* gDevice = nullptr;
uint64_t gClipVersions = 0;
}  // namespace

AudioClip* AudioClip::find(const std::string& name) {
  auto it = library().find(name);
  return it == library().end() ? nullptr : it->second.get();
}

AudioClip& AudioClip::add(std::string name, std::vector<float> samples, int sampleRate) {
  auto& slot = library()[name];
  if (!slot) slot = std::make_unique<AudioClip>();
  slot->name = std::move(name);
  slot->samples = std::move(samples);
  slot->sampleRate = sampleRate;
  slot->version_ = ++gClipVersions;
  return *slot;
}

std::vector<AudioClip*> AudioClip::all() {
  std::vector<AudioClip*> out;
  for (auto& [n, c] : library()) out.push_back(c.get());
  return out;
}

void AudioClip::clearLibrary() { library().clear(); }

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
