// The button router of a fight scene. Each on-screen fight button calls one
// of its sixteen handlers on pointer-down (press) and pointer-up (release):
// left1PressDown, left1PressUp, right1…, attackL1…, attackR1… for player 1
// and the same with 2 for player 2. The router forwards the call to the
// same handler of that player's fighter; game controllers and the autoplay
// brain come in through press and release. In a two-player match each
// player sees one attack button at a time: releasing one hides it and shows
// the other arm's, so taps alternate left, right, left. In a one-player
// match no button is ever hidden or shown.
#pragma once

#include <cstddef>

#include "fighter/TovController.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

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

  // A player's control pressed or released on its button; nothing reaches
  // the computer fighter.
  void press(int player, FightControl control);
  void release(int player, FightControl control);

  static void reflect(Reflect<buttonmanager>& r);

 private:
  TovController* fighterOf(int player) const;
  // The handler named in row `Row` of the router's table.
  template <size_t Row>
  void pressHandler();
  template <size_t Row>
  void releaseHandler();
  template <size_t... Rows>
  static void reflectHandlers(Reflect<buttonmanager>& r, std::index_sequence<Rows...>);
};

}  // namespace rr
