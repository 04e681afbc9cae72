// The autoplay brain (--autoplay): steers one fighter that a person would
// steer, only through the press and release handlers the on-screen buttons
// call (the scene's button router, or the fighter's own handlers where the
// scene has none); it never touches the body. Per frame it looks at where
// its fighter and the opponent stand along the ring and at its own energy:
// it closes in, punches in short jabs with alternating arms while the
// opponent is within reach, stands off now and then for a rest between
// attacks, backs off when its energy runs low (or a refill holds its arms)
// until it has recovered, and keeps off its own ropes; now and then it
// mashes a spell away, holding a punch down until it is exhausted. Every
// choice that varies draws from the engine's seeded random(), so a seed
// plays the same fight again; nothing is allocated per frame.
//
// Its tuning is content: the "autoplay" prefab (see content/prefabs/README.md).
#pragma once

#include "fighter/jabbing_brain.h"
#include "platform/core/reflect.h"

namespace rr {

class TovController;
class buttonmanager;

class AutoplayBrain : public JabbingBrain {
 public:
  // ---- set by the code that attaches the brain ------------------------------
  TovController* fighter = nullptr;  // the fighter it steers
  Transform* opponent = nullptr;     // the other fighter's torso
  buttonmanager* buttons = nullptr;  // the scene's button router, if any

  // ---- tuning (content; the distances, jabs, energy and ring are JabbingBrain's) ----
  // Rounds of attack and rest: engaged for engageMin..engageMax seconds
  // (closing in and jabbing), then standing off at standOff metres for
  // restMin..restMax seconds without punching. restMax 0: always engaged.
  float engageMin = 0, engageMax = 0;
  float restMin = 0, restMax = 0;
  // The chance that a spell of attack is one of mashing, as a careless
  // player does: a punch held down while in reach, heedless of the energy
  // bar, until the fighter is exhausted or the spell ends.
  float mashChance = 0;

  void onFrame() override;
  static void reflect(Reflect<AutoplayBrain>& r);

  // What the brain holds now, for tests: -1 walking back, 0 standing, +1
  // walking in; the arm held (-1 none, 0 left, 1 right); backing off tired.
  int walking() const { return walk_; }
  int armHeld() const { return arm_; }
  bool tired() const { return tired_; }
  bool resting() const { return !engaged_; }
  bool mashing() const { return engaged_ && mashing_; }

 private:
  enum Action { Forward, Back, PunchLeft, PunchRight };
  void press(Action a, bool down);
  void setWalk(int dir);
  void releaseAll();
  void setArm(int arm);

  int walk_ = 0;
  int arm_ = -1;  // the arm held: -1 none, 0 left, 1 right
  bool tired_ = false;
  bool engaged_ = false;
  bool mashing_ = false;  // this spell of attack is one of mashing
  float phaseLeft_ = 0;   // seconds the engaged or resting spell still lasts
};

}  // namespace rr
