// A decoration that sways to and fro about its own z axis: a flag, a
// pennant, a fan in the stands. Each draws its own amplitude at its first
// frame, a whole number of degrees from -11 to 10 (so some lean the other
// way and a few stand still), and swings between its two ends on the
// application's real time: every swaying object in a scene is in step, and
// the sway goes on through pauses and at any game speed. Put it on a pivot
// (a flag's top, a fan's feet): it sets the pivot's local rotation outright.
//
// `mavigol()`, `kirgol()` and the `bluegoal` / `redgoal` requests (each
// cleared when seen) raise a second rate, `whatfrekans`, by 15 % for 2.4 s
// of real time; the sway itself goes by `m_frequency` only.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class tarafmove : public Component {
 public:
  float whatrot = 0;       // sway amplitude, degrees (drawn at the first frame)
  float whatfrekans = 0;   // the second rate (drawn at the first frame)
  float resetfrekans = 0;  // what whatfrekans returns to
  Vec3 m_from;             // the ends of the sway, Euler angles in degrees
  Vec3 m_to;
  float m_frequency = 1;  // one end to the other and back in 2 / m_frequency s
  bool bluegoal = false;  // requests, cleared when seen
  bool redgoal = false;
  Quat from, to;   // the ends as rotations, this frame
  float lerp = 0;  // where the sway is between them, 0..1

  static constexpr int kLowestAmplitude = -11;
  static constexpr int kHighestAmplitude = 10;
  static constexpr float kLowestRate = 1.05f, kHighestRate = 1.75f;
  static constexpr float kRaise = 1.15f;        // a request raises the rate by 15 %
  static constexpr float kRaiseSeconds = 2.4f;  // of real time

  void onStart() override;
  void onFrame() override;
  void mavigol();
  void kirgol();

  static void reflect(Reflect<tarafmove>& r);

 private:
  void raise();
  Sequence putRateBack();

  // The ends as rotations, made again only when m_from or m_to change: a
  // crowd of a hundred fans would otherwise turn six Euler angles into
  // rotations each frame for ends that never move.
  Vec3 madeFrom_, madeTo_;
  Quat fromMade_, toMade_;
  bool made_ = false;
};

}  // namespace rr
