// The brain of a sparring fighter in the main menu and the winner scene. It
// presses and releases its player's controls on the fighter as on-screen
// buttons would:
//   position loop  every 0.1 s it looks where the fighter's root stands and,
//                  past a mark, walks it back towards the centre for a
//                  random time;
//   punch loop     after a short random pause it attacks with one arm,
//                  holds it for a random time, releases it and starts over.
//                  A scene's first two attacks are right, then left; later
//                  ones take a random arm.
// Every wait is in real time: the demonstration keeps its pace whatever the
// game speed. One brain for both sides: the Red one (`menu_char_control`)
// and the Blue one (`menu_char_control2`) differ only in the player whose
// controls they press (which is also the side whose win makes their punches
// heard in the winner scene) and in the names of their fields.
#pragma once

#include <vector>

#include "fighter/TovController.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"

namespace rr {

class DemoSparring : public Component {
 public:
  float minTime = 0;  // a walk lasts between these (seconds)
  float maxTime = 0;
  float rightTime = 0;   // the latest right walk's time
  float leftTime = 0;    // the latest left walk's time
  float attacktime = 0;  // the latest attack's hold
  float attackMin = 0;   // an attack is held between these (seconds)
  float attackMax = 0;
  Transform* centerpoint = nullptr;  // the stage's centre
  Transform* leftpoint = nullptr;    // beyond it (and the centre), walk left
  Transform* rightpoint = nullptr;   // below it (and the centre), walk right
  SequenceHandle forceSequence, rightSequence, leftSequence, punchSequence;
  bool inmenu = false;   // the main menu's brain: every punch is heard
  bool rightUp = false;  // the opening left attack has been released
  bool leftUp = false;   // the opening right attack has been released

  void onStart() override;
  static void reflect(Reflect<DemoSparring>& r);

 protected:
  // What the brain's own fields (named by its side) hold.
  struct Links {
    TovController* fighter;                 // the fighter driven
    Transform* root;                        // where the position loop looks (its root)
    int& winner;                            // side that won the last match ("Whowin")
    AudioSource* source;                    // plays the punch sounds
    const std::vector<AudioClip*>& sounds;  // one is drawn per attack
  };

  // `player`: 1 Red, 2 Blue.
  explicit DemoSparring(int player) : player_(player) {}
  // A copy takes the designer values, not the running state.
  DemoSparring(const DemoSparring& o);
  virtual Links links() = 0;

 private:
  int player_;

  void press(FightControl control, bool down);
  void punchSound();
  void restart();
  void attack(FightControl arm);
  Sequence waitForForce();
  Sequence walk(FightControl direction, float seconds);
  Sequence waitForPunch();
};

}  // namespace rr
