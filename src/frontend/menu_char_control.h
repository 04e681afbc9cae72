// The brain of the Red sparring fighter of the main menu and the winner
// scene: player 1's walk and attack controls, pressed by the loops of
// DemoSparring. In the winner scene its punches are heard only when Red
// won the match.
#pragma once

#include <vector>

#include "frontend/demo_sparring.h"

namespace rr {

class menu_char_control : public DemoSparring<menu_char_control> {
 public:
  TovController* tovplayer1 = nullptr;  // the fighter driven
  Transform* root1 = nullptr;           // where the position loop looks (its root)
  int whatplaerwin = 0;                 // side that won the last match ("Whowin")
  AudioSource* punchSource = nullptr;
  std::vector<AudioClip*> punchSounds;  // one is drawn per attack

  static constexpr int kSide = 1;
  static constexpr SparringControls kControls{&TovController::right1PressDown,   &TovController::right1PressUp,
                                              &TovController::left1PressDown,    &TovController::left1PressUp,
                                              &TovController::attackR1PressDown, &TovController::attackR1PressUp,
                                              &TovController::attackL1PressDown, &TovController::attackL1PressUp};
  TovController* fighter() const { return tovplayer1; }
  Transform* root() const { return root1; }
  int& winner() { return whatplaerwin; }
  AudioSource* source() const { return punchSource; }
  const std::vector<AudioClip*>& sounds() const { return punchSounds; }

  static void reflect(Reflect<menu_char_control>& r);
};

}  // namespace rr
