#include "platform/services/feedback.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/time.h"

namespace rr {

namespace {

struct Shake {
  double start;
  float strength, seconds, frequency;
  uint32_t seed;
};

struct FeedbackState {
  std::vector<Shake> shakes;
  RumbleHandler rumble;
  bool rumbleOn = true;
  uint32_t nextSeed = 1;
};

FeedbackState& state() {
  static FeedbackState s;
  return s;
}

// Smooth noise in [-1, 1]: a few incommensurate sines per axis.
float wobble(float t, uint32_t seed, int axis) {
  // The seed and axis pick a phase of up to about one turn, so shakes and axes do not move in
  // step: seed 1, axis 0 gives 761 and thus 4.78 radians.
  float p = static_cast<float>((seed * 2654435761u + static_cast<uint32_t>(axis) * 40503u) % 1000u) * 0.00628f;
  return 0.6f * std::sin(t * 6.283f + p) + 0.4f * std::sin(t * 11.37f + p * 1.7f);
}

}  // namespace

void FeedbackEffects::play() {
  ++plays_;
  if (shakeStrength > 0 && shakeDuration > 0) addCameraShake(shakeStrength, shakeDuration, shakeFrequency);
  // The reflected fields have a lower bound only, so the strength is capped here.
  if (vibrationStrength > 0 && vibrationDuration > 0)
    rumble({player, std::min(vibrationStrength, 1.0f), vibrationDuration});
}

void FeedbackEffects::reflect(Reflect<FeedbackEffects>& r) {
  // A shake throws the camera by centimetres (the fight scenes: 0.14 m at
  // most); 10 m throws it out of the arena, and far beyond the camera's
  // place is no number. The motors' strength is a share of their full
  // strength, and the controllers rumble 10 s at most.
  r.field("shakeStrength", &FeedbackEffects::shakeStrength)
      .range(0, 10)
      .field("shakeDuration", &FeedbackEffects::shakeDuration)
      .atLeast(0)
      .field("shakeFrequency", &FeedbackEffects::shakeFrequency)
      .atLeast(0)
      .field("vibrationStrength", &FeedbackEffects::vibrationStrength)
      .range(0, 1)
      .field("vibrationDuration", &FeedbackEffects::vibrationDuration)
      .range(0, 10)
      .field("player", &FeedbackEffects::player)
      .atLeast(0)
      .method("PlayFeedbacks", &FeedbackEffects::play);
}

void addCameraShake(float strength, float seconds, float frequency) {
  FeedbackState& s = state();
  // A burst of hits must not pile up without end.
  if (s.shakes.size() >= 16) s.shakes.erase(s.shakes.begin());
  // Appending keeps the oldest shake in front, where the limit above removes it.
  s.shakes.push_back({Time::realtimeAsDouble(), strength, seconds, std::max(frequency, 0.1f), s.nextSeed++});
}

CameraShake currentCameraShake() {
  FeedbackState& s = state();
  double now = Time::realtimeAsDouble();
  CameraShake out;
  // Also drops shakes that start over a second ahead of now, as after a clock set back; smaller
  // steps back are skipped below until the clock catches up.
  std::erase_if(s.shakes, [now](const Shake& k) { return now > k.start + k.seconds || now < k.start - 1.0; });
  for (const Shake& k : s.shakes) {
    float t = static_cast<float>(now - k.start);
    if (t < 0) continue;
    float fade = 1 - t / k.seconds;
    // Squaring makes the shake die away quickly: half-way through, a quarter of the strength is
    // left.
    fade *= fade;
    float ft = t * k.frequency;
    out.offset +=
        Vec3{wobble(ft, k.seed, 0), wobble(ft, k.seed, 1), 0.3f * wobble(ft, k.seed, 2)} * (k.strength * fade);
    out.rollDeg += 12.0f * k.strength * fade * wobble(ft, k.seed, 3);
  }
  return out;
}

void resetCameraShake() { state().shakes.clear(); }

void setRumbleHandler(RumbleHandler handler) { state().rumble = std::move(handler); }

bool rumble(const RumbleRequest& request) {
  FeedbackState& s = state();
  // The negated comparisons also turn away NaN.
  if (!s.rumbleOn || !s.rumble || !(request.strength > 0) || !(request.seconds > 0)) return false;
  return s.rumble(request);
}

void setRumbleEnabled(bool on) { state().rumbleOn = on; }
bool rumbleEnabled() { return state().rumbleOn; }

void registerServiceComponents() { registerComponent<FeedbackEffects>("FeedbackEffects"); }

}  // namespace rr
