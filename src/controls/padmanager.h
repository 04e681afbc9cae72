// The game controllers of a fight scene. Each pad plays a side: in a
// two-player match the first pad (slot 0) plays Red and the second Blue, in
// a one-player match every pad plays Red. A pad walks with its left stick
// (past half way) or its d-pad, punches left with LB or X and right with RB
// or B, and Start pauses and continues the fight as Escape does.
//
// Pads go through the scene's button router (`buttonmanager`), like the
// on-screen buttons: what a side's pads hold together is pressed down once
// and released when none of them holds it any more, so a pad pulled out
// mid-punch releases its punch. While the fight is paused the pads work the
// pause and settings panels instead (the UI's pad navigation) and the
// fighters get a release of everything the pads held.
//
// Rumbles: each pad's slot plays for its side (Pads::setPlayer), so the
// feedback sets of a struck side rumble that side's pads; the stored
// vibration setting switches rumbles on or off when the scene starts.
#pragma once

#include <array>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class MatchState;
class buttonmanager;

class padmanager : public Component {
 public:
  ::rr::buttonmanager* buttonmanager = nullptr;  // empty: the scene's
  MatchState* gamecontrol = nullptr;             // the match controller; empty: the scene's
  // The stick walks once pushed past `stickWalk` of its travel and stops
  // below `stickStop` (apart, so a stick held near the edge does not flicker).
  float stickWalk = 0.5f;
  float stickStop = 0.3f;
  int whatPlayer = 0;  // match mode, read at the first frame

  void onStart() override;
  void onFrame() override;
  void onDestroy() override;
  static void reflect(Reflect<padmanager>& r);

  // What a side's pads hold: walk left, walk right, left punch, right punch.
  struct Intents {
    bool left = false, right = false, punchLeft = false, punchRight = false;
    bool operator==(const Intents&) const = default;
  };
  // What the router was last told for Red (side 1) and Blue (side 2).
  Intents sent(int side) const { return sent_[side == 2 ? 1 : 0]; }
  // The side a pad slot plays.
  int sideOf(int slot) const;

 private:
  std::array<Intents, 2> sent_{};
  std::array<std::array<bool, 2>, 2> stick_{};  // per slot: stick pushed left / right
  void send(int side, const Intents& want);
};

}  // namespace rr
