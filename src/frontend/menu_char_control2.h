// The brain of the Blue sparring fighter of the main menu and the winner
// scene: player 2's walk and attack controls, pressed by the loops of
// DemoSparring. In the winner scene its punches are heard only when Blue
// won the match.
#pragma once

#include <vector>

#include "frontend/demo_sparring.h"

namespace rr {

class menu_char_control2 : public DemoSparring<menu_char_control2> {
 public:
  TovController* tovplayer2 = nullptr;  // the fighter driven
  Transform* root2 = nullptr;           // where the position loop looks (its root)
  int whatplayerwin = 0;                // side that won the last match ("Whowin")
  AudioSource* punchsource = nullptr;
  std::vector<AudioClip*> punchsounds;  // one is drawn per attack

  static constexpr int kSide = 2;
  static constexpr SparringControls kControls{&TovController::right2PressDown,   &TovController::right2PressUp,
                                              &TovController::left2PressDown,    &TovController::left2PressUp,
                                              &TovController::attackR2PressDown, &TovController::attackR2PressUp,
                                              &TovController::attackL2PressDown, &TovController::attackL2PressUp};
  TovController* fighter() const { return tovplayer2; }
  Transform* root() const { return root2; }
  int& winner() { return whatplayerwin; }
  AudioSource* source() const { return punchsource; }
  const std::vector<AudioClip*>& sounds() const { return punchsounds; }

  static void reflect(Reflect<menu_char_control2>& r);
};

}  // namespace rr
