// The computer fighter's brain. It drives its fighter only through the
// fighter's press handlers, and sees the fight only through the match
// controller's near flag (`botyakin`) and where its own root stands against
// three marks of the ring. Two loops of timed sequences (game time: they
// stretch with the game speed and stand still in a pause) run once the fight
// starts:
//   position loop: every 0.2 s, when the root has strayed to smaller x than
//     the centre and `rightpoint`, walk right for a time drawn in
//     [minTime, maxTime]; beyond the centre and `leftpoint`, walk left;
//   punch loop: wait a time drawn in [punchMin, punchMax]; when near, hold a
//     random arm's attack for a time drawn in [attackMin, attackMax]; again.
// An attack that ends with the fighters apart starts one more punch loop
// beside the others, so a fight that keeps coming apart gets ever busier.
// A punch loop that finds the fight over ends; an attack that ends after the
// fight is over stops both loops. A pause is not the end of the fight: the
// loops wait in game time, stand still with it and go on after a continue.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"

namespace rr {

class MatchState;
class botController;

class botControl : public Component {
 public:
  float punchMin = 0, punchMax = 0;   // wait before each punch decision, seconds
  float punchWait = 0;                // the wait last drawn
  float minTime = 0, maxTime = 0;     // a walk's duration, seconds
  float rightTime = 0, leftTime = 0;  // the durations drawn for the current walks
  float attacktime = 0;               // how long the current attack is held
  float attackMin = 0, attackMax = 0;
  botController* bot = nullptr;       // the fighter this brain drives
  Transform* root2 = nullptr;         // its root: the position tested
  Transform* centerpoint = nullptr;   // the ring's centre
  Transform* leftpoint = nullptr;     // beyond it (greater x) the fighter walks left
  Transform* rightpoint = nullptr;    // beyond it (smaller x) the fighter walks right
  std::vector<AudioClip*> moveClips;  // one plays as an attack starts
  AudioSource* moveSource = nullptr;

  void onStart() override;  // finds the match controller on "GameControl"

  // The fight starts: one position loop and one punch loop. Called again
  // when the fight continues after a pause, it starts nothing more: the
  // loops wait in game time, which stood still, and go on by themselves.
  void startFight();

  static void reflect(Reflect<botControl>& r);

 private:
  bool started_ = false;  // startFight has started the loops
  bool incorotR = false;  // a right (left) walk has ended once
  bool incorotL = false;
  SequenceHandle forceSequence;  // the position check last stored
  SequenceHandle rightSequence;  // the walks last started
  SequenceHandle leftSequence;
  SequenceHandle punchSequence;  // the punch sequence last started by a punch sequence
  MatchState* gmcontrol = nullptr;
  // The walk in rightSequence (leftSequence) still holds its button: a
  // check that stops it lets go of the button too. `walks` numbers the walks
  // so a walk can tell whether it is the one last stored.
  struct WalkState {
    unsigned walks = 0;
    bool underWay = false;
  };
  WalkState right_, left_;

  Sequence waitForStart();
  Sequence waitForForce();
  Sequence waitforRight() { return walk(true); }
  Sequence waitforLeft() { return walk(false); }
  Sequence waitForPunch();
  void stopWalk(bool right);
  void releaseWalk(bool right);
  Sequence walk(bool right);
  void playMoveSound();
  bool fightGoesOn() const;
};

}  // namespace rr
