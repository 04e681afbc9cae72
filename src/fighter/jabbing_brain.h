// What the brains that box with quick jabs share: the autoplay brain
// (--autoplay) and the computer fighter's brain at NORMAL and HARD. The
// distances they keep along the ring, the rhythm of their jabs (one arm at a
// time and the arms in turn, left first; each jab held for a time drawn from
// the hold range, the next no sooner than a pause drawn from the pause range
// after it), when they count themselves tired and the ring they keep to. Its
// fields are content, in each brain's prefab; draws come from the engine's
// seeded random().
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class JabbingBrain : public Component {
 public:
  // ---- tuning (content) ---------------------------------------------------------
  // Distances between the two torsos along the ring, in metres.
  float closeIn = 0.9f;   // walk in while farther apart than this
  float tooClose = 0.5f;  // step back while nearer than this
  float reach = 1.1f;     // jab only while this near
  // A jab is held holdMin..holdMax s, the next one comes pauseMin..pauseMax s after it.
  float holdMin = 0.1f, holdMax = 0.2f;
  float pauseMin = 0.2f, pauseMax = 0.5f;
  // The distance it keeps while it stands off (resting, tired, out of a punch's way).
  float standOff = 1.4f;
  // Energy (0..99): tired below tiredBelow, rested again above restedAbove.
  float tiredBelow = 20, restedAbove = 50;
  // The opponent's torso higher than this (m) is off its feet (a standing
  // torso is at about 1.33 m): it gives way until the opponent has landed.
  float airborneAbove = 1.6f;
  // The ring's ropes stand ringHalf from its centre along the ring; it backs
  // off no nearer than ropeMargin to its own.
  float ringHalf = 3.0f, ropeMargin = 0.9f;

  static void reflect(Reflect<JabbingBrain>& r);

 protected:
  JabbingBrain() = default;

  // One frame of dt seconds of the jabs. `mayStart`: a jab may begin now,
  // once the pause is over. `mustEnd`: the jab held ends now. `keepOut`: it
  // stays out past its hold time (a punch held down). `shortPause`: the
  // next one after pauseMin. Returns the arm to hold: -1 none, 0 left, 1 right.
  int stepJabs(float dt, bool mayStart, bool mustEnd, bool keepOut, bool shortPause = false);
  // The next jab no sooner than `s` seconds from now (a reaction time).
  void waitAtLeast(float s) {
    if (pauseLeft_ < s) pauseLeft_ = s;
  }
  // Nothing held (the fight stopped); the pause and the next arm stay.
  void letGoOfJab() { jabArm_ = -1; }

 private:
  int jabArm_ = -1;
  bool nextLeft_ = true;
  float holdLeft_ = 0;   // seconds the held jab still lasts
  float pauseLeft_ = 0;  // seconds before the next jab may start
};

}  // namespace rr
