// The button router of a fight scene. Each on-screen fight button calls one
// of its sixteen handlers on pointer-down (press) and pointer-up (release);
// the router forwards the call to the fighter of that player. In a
// two-player match each player sees one attack button at a time: releasing
// one hides it and shows the other arm's, so taps alternate left, right,
// left. In a one-player match no button is ever hidden or shown.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class TovController;
class botController;

class buttonmanager : public Component {
 public:
  TovController* tovPlayer1 = nullptr;  // Red; set by the match controller
  TovController* tovPlayer2 = nullptr;  // Blue in a two-player match
  SceneObject* l1attack = nullptr;      // player 1's left- and right-attack buttons
  SceneObject* r1attack = nullptr;
  SceneObject* l2attack = nullptr;  // player 2's
  SceneObject* r2attack = nullptr;
  botController* bot = nullptr;  // held for the match controller; no handler uses it
  int whatPlayer = 0;            // match mode, read at the first frame

  void onStart() override;

  void left1PressDown();
  void left1PressUp();
  void right1PressDown();
  void right1PressUp();
  void attackL1PressDown();
  void attackL1PressUp();
  void attackR1PressDown();
  void attackR1PressUp();
  void left2PressDown();
  void left2PressUp();
  void right2PressDown();
  void right2PressUp();
  void attackL2PressDown();
  void attackL2PressUp();
  void attackR2PressDown();
  void attackR2PressUp();

  static void reflect(Reflect<buttonmanager>& r);

 private:
  // Two-player hand-over after an attack release: `from` hides, `to` shows.
  void handOver(SceneObject* from, SceneObject* to);
};

}  // namespace rr
