// The brain of the Red sparring fighter of the main menu and the winner
// scene (DemoSparring): player 1's controls. In the winner scene its
// punches are heard only when Red won the match.
#pragma once

#include <vector>

#include "frontend/demo_sparring.h"

namespace rr {

class menu_char_control : public DemoSparring {
 public:
  menu_char_control() : DemoSparring(1) {}

  TovController* tovplayer1 = nullptr;
  Transform* root1 = nullptr;
  int whatplaerwin = 0;
  AudioSource* punchSource = nullptr;
  std::vector<AudioClip*> punchSounds;

  static void reflect(Reflect<menu_char_control>& r);

 protected:
  Links links() override { return {tovplayer1, root1, whatplaerwin, punchSource, punchSounds}; }
};

}  // namespace rr
