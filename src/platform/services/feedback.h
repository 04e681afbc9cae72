// Feedback effects: a designer-made set of screen and haptic effects that one
// operation plays. The screen part shakes the window's camera (the camera's
// transform is left alone, so game logic never sees the shake); the haptic
// part rumbles every connected game controller. Headless runs keep the play
// count and the shake state without showing anything.
//
//   rr::FeedbackEffects* PunchFeedbacks = nullptr;   // set by content
//   if (PunchFeedbacks) PunchFeedbacks->play();      // or call("PlayFeedbacks")
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"

namespace rr {

class FeedbackEffects : public Component {
 public:
  float shakeStrength = 0.08f;     // metres the camera is thrown at the start of the shake
  float shakeDuration = 0.3f;      // seconds of real time
  float shakeFrequency = 22;       // shakes per second
  float vibrationStrength = 0.6f;  // 0..1 of the controller's motors; 0 = none
  float vibrationDuration = 0.2f;  // seconds

  // Plays the set: starts the shake and the rumble.
  void play();
  uint64_t playCount() const { return plays_; }
  static void reflect(Reflect<FeedbackEffects>& r);

 private:
  uint64_t plays_ = 0;
};

// The window camera's shake at the current real time: an offset in the
// camera's own axes and a roll in degrees. Zero when nothing shakes.
struct CameraShake {
  Vec3 offset;
  float rollDeg = 0;
};
CameraShake currentCameraShake();
void addCameraShake(float strength, float seconds, float frequency);
// Stops every shake (a fresh run).
void resetCameraShake();

// Where rumbles go: the window backend installs a handler while a controller
// is connected; it returns false when no controller took the rumble.
using RumbleHandler = std::function<bool(float strength, float seconds)>;
void setRumbleHandler(RumbleHandler handler);
bool rumble(float strength, float seconds);

void registerServiceComponents();

}  // namespace rr
