// Placeholder way into a match until the main menu is made: `play` clears
// the stored match counters, stores the mode and loads its fight scene
// ("3_singlePlayer" for 1, "2_twoPlayer" for 2), as the menu's play buttons
// will. A control calls `play`; `key`, when set, does the same.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class matchStarter : public Component {
 public:
  int mode = 2;     // 1 one player, 2 two players
  std::string key;  // a key that starts the match too ("" none)

  void onFrame() override;
  void play();
  static void reflect(Reflect<matchStarter>& r);
};

}  // namespace rr
