// Feedback effects: a designer-made set of screen and haptic effects that one
// operation plays. The screen part shakes the window's camera (the camera's
// transform is left alone, so game logic never sees the shake); the haptic
// part rumbles the game controllers of the set's player (`player`: the pads
// whose slot plays for that player, see Pads::setPlayer; 0: every pad).
// Headless runs keep the play count and the shake state without showing
// anything. Rumbles can be switched off as a whole (setRumbleEnabled).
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
  int player = 0;                  // whose controllers rumble: 1, 2, ...; 0 every one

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

// A rumble asked of the controllers of a player (0: of every controller).
struct RumbleRequest {
  int player = 0;
  float strength = 0;  // 0..1 of the motors
  float seconds = 0;
};
// Where rumbles go: the window backend installs a handler; it returns false
// when no controller took the rumble. Tests install their own to see the
// requests.
using RumbleHandler = std::function<bool(const RumbleRequest&)>;
void setRumbleHandler(RumbleHandler handler);
// Hands the request to the handler; false (and the handler is not asked)
// while rumbles are switched off, for a request of no strength or length,
// or with no handler.
bool rumble(const RumbleRequest& request);
// The player's vibration setting: off silences every rumble. On at start.
void setRumbleEnabled(bool on);
bool rumbleEnabled();

void registerServiceComponents();

}  // namespace rr
