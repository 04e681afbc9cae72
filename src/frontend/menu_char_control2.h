// The brain of the Blue sparring fighter of the main menu and the winner
// scene (DemoSparring): player 2's controls, under field names of its own.
// In the winner scene its punches are heard only when Blue won the match.
#pragma once

#include <vector>

#include "frontend/demo_sparring.h"

namespace rr {

class menu_char_control2 : public DemoSparring {
 public:
  menu_char_control2() : DemoSparring(2) {}

  TovController* tovplayer2 = nullptr;
  Transform* root2 = nullptr;
  int whatplayerwin = 0;
  AudioSource* punchsource = nullptr;
  std::vector<AudioClip*> punchsounds;

  static void reflect(Reflect<menu_char_control2>& r);

 protected:
  Links links() override { return {tovplayer2, root2, whatplayerwin, punchsource, punchsounds}; }
};

}  // namespace rr
